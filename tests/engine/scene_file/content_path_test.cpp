// The one rule every path that content names follows, by its text and on disk.
#include "engine/scene_file/content_path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace br::engine {
namespace {

namespace fs = std::filesystem;

// Checks the path rule in two stages: first by the text of the path alone, then on disk, where
// symbolic links are followed too. In both, a missing problem means that the path is accepted. The
// disk tests build a new temporary folder with one clip inside the content folder and one file
// beside it, so that links can lead either way. The two classes that keep earlier answers,
// ContentFileChecker and ResolvedPaths, are held against the same question asked without anything
// kept.
struct PathCase {
    std::string path;
    std::optional<std::string> problem;  // for a clip under sounds/
};

TEST(ContentPathRule, RefusesWhatLeavesItsFolderByTextAlone) {
    // Dots count only as a whole segment, so "a..b" and "..x" are plain names. A path may step
    // back as long as it never goes above its folder: "ui/../coin" goes 1, 0, 1 levels deep, while
    // "ui/../../scenes/x" goes 1, 0, -1 and is refused. The path with the NUL also climbs out, but
    // the NUL is what gets reported. Its length is given because a string made from the literal
    // alone would end at the NUL.
    const PathCase cases[] = {
        {"coin", std::nullopt},
        {"ui/click", std::nullopt},
        {"a..b", std::nullopt},
        {"..x", std::nullopt},
        {"./coin", std::nullopt},
        {"ui/../coin", std::nullopt},  // steps back, but stays in the folder
        {"../../../../etc/passwd", "leaves the sounds folder"},
        {"ui/../../scenes/x", "leaves the sounds folder"},
        {"..", "leaves the sounds folder"},
        {"/etc/passwd", "is an absolute path; give it relative to the sounds folder"},
        {"", "names no file"},
        {"ui/..", "names no file"},
        {"ui/", "names no file"},
        {std::string("coin\0/../../x", 12), "holds a NUL character"},
    };
    for (const PathCase& c : cases) EXPECT_EQ(contentPathProblem(c.path, kSoundClips), c.problem) << c.path;
    // The folder in the message comes from the folder asked about, not from a fixed text.
    EXPECT_EQ(contentPathProblem("../x.json", kContentRoot), "leaves the content folder");
}

TEST(ContentPathRule, ClipNamesMayNameSubfoldersButNeverLeaveTheSoundsFolder) {
    for (const char* name : {"coin", "ui/click", "a..b", "..x", "level.1"})
        EXPECT_FALSE(contentPathProblem(name, kSoundClips)) << name;
    for (const char* name : {"", "/etc/passwd", "..", "../secret", "ui/../../x", "ui/.."})
        EXPECT_TRUE(contentPathProblem(name, kSoundClips)) << name;
    // The length of 6 keeps the NUL and the x in the view. Without it the view would end after
    // "coin", which is a valid name.
    EXPECT_TRUE(contentPathProblem(std::string_view("coin\0x", 6), kSoundClips));
}

class ContentFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder "outside" lies next to the content folder, not in it, so a link to it leaves
        // the content folder.
        content = dir.path() / "content";
        dir.write("content/sounds/coin.wav", "RIFF");
        dir.write("outside/secret.wav", "RIFF");
    }
    br::test::TempDir dir;
    fs::path content;
};

TEST_F(ContentFileOnDisk, AFileInsideIsFoundWithItsExtension) {
    const ContentFile found = resolveContentFile(content, kSoundClips, "coin");
    EXPECT_EQ(found.problem, std::nullopt);
    // The caller names just the clip; the subfolder and the extension come from kSoundClips.
    EXPECT_EQ(found.file, content / "sounds" / "coin.wav");
    // A missing file is for its caller to judge.
    EXPECT_EQ(resolveContentFile(content, kSoundClips, "not-recorded-yet").problem, std::nullopt);
}

TEST_F(ContentFileOnDisk, SymbolicLinksThatLeadOutsideAreRefused) {
    // One link is the file itself, the other a folder on the way to it. By text both names stay
    // inside the sounds folder, so only following the links on disk can refuse them.
    fs::create_symlink(dir.path() / "outside" / "secret.wav", content / "sounds" / "linked.wav");
    fs::create_directory_symlink(dir.path() / "outside", content / "sounds" / "away");
    // The temporary folder may itself be reached through a link, and the message names the place
    // finally reached, so the expected path has to be resolved as well.
    const std::string outside = fs::canonical(dir.path() / "outside" / "secret.wav").string();
    EXPECT_EQ(resolveContentFile(content, kSoundClips, "linked").problem,
              "leads outside the content folder, to " + outside);
    EXPECT_EQ(resolveContentFile(content, kSoundClips, "away/secret").problem,
              "leads outside the content folder, to " + outside);
}

TEST_F(ContentFileOnDisk, LinksThatStayInsideAndALinkedContentFolderAreFine) {
    fs::create_symlink(content / "sounds" / "coin.wav", content / "sounds" / "also-coin.wav");
    EXPECT_EQ(resolveContentFile(content, kSoundClips, "also-coin").problem, std::nullopt);
    // The content folder itself may be a link (a checkout elsewhere): containment is judged after it.
    fs::create_directory_symlink(content, dir.path() / "content-link");
    EXPECT_EQ(resolveContentFile(dir.path() / "content-link", kSoundClips, "coin").problem, std::nullopt);
}

TEST_F(ContentFileOnDisk, ACheckerKeepsEachFoldersAnswerApart) {
    fs::create_symlink(dir.path() / "outside" / "secret.wav", content / "sounds" / "linked.wav");
    struct Asked {
        ContentFolder folder;
        std::string path;
    };
    // The same text in two folders names two files (or two problems); asked again, the same answer.
    const Asked asked[] = {
        {kSoundClips, "coin"},
        {kContentRoot, "coin"},
        {kSoundClips, "../scenes/x"},
        {kContentRoot, "../scenes/x"},
        {kSoundClips, "linked"},
        {kContentRoot, "sounds/linked.wav"},
        {kContentRoot, "sounds/coin.wav"},
        {kSoundClips, "coin"},
        {kSoundClips, "linked"},
    };
    // One checker for the whole list; a new one for each question would have nothing kept to mix
    // up.
    ContentFileChecker checker(content);
    for (const Asked& a : asked) {
        const ContentFile expected = resolveContentFile(content, a.folder, a.path);
        const ContentFile& got = checker.resolve(a.folder, a.path);
        EXPECT_EQ(got.problem, expected.problem) << a.folder.folder << " " << a.path;
        EXPECT_EQ(got.file, expected.file) << a.folder.folder << " " << a.path;
    }
}

// The folder-at-a-time resolution gives what resolving each path in full gives: through links to
// files and to folders, for missing files and folders, and beside a file where a folder is expected.
TEST_F(ContentFileOnDisk, ResolvedPathsLeadWhereFullResolutionLeads) {
    fs::create_symlink(dir.path() / "outside" / "secret.wav", content / "sounds" / "linked.wav");
    fs::create_directory_symlink(dir.path() / "outside", content / "sounds" / "away");
    // The link exists but its target does not, which is a different case from a file that is
    // simply missing.
    fs::create_symlink(content / "sounds" / "gone.wav", content / "sounds" / "dangling.wav");
    const fs::path paths[] = {
        content / "sounds" / "coin.wav",
        content / "sounds" / "linked.wav",
        content / "sounds" / "away" / "secret.wav",
        content / "sounds" / "away" / "missing.wav",
        content / "sounds" / "dangling.wav",
        content / "sounds" / "not-recorded-yet.wav",
        content / "no-such-folder" / "deeper" / "x.wav",
        content / "sounds" / "coin.wav" / "under-a-file.wav",
        content / "sounds" / "away",
        content / "sounds" / ".." / "sounds" / "coin.wav",
    };
    // Shared by both rounds, so that the second one meets the folders resolved in the first.
    ResolvedPaths resolved;
    for (int round = 0; round < 2; ++round)  // the second round answers from the folders kept
        for (const fs::path& p : paths) {
            std::error_code expectedError, gotError;
            const fs::path expected = fs::weakly_canonical(p, expectedError);
            const fs::path got = resolved.of(p, gotError);
            // Only whether each side failed is compared, not the error code. A path below a file
            // may fail, and then both must.
            EXPECT_EQ(static_cast<bool>(gotError), static_cast<bool>(expectedError)) << p;
            // The paths are compared only when full resolution succeeded, since a failed one has
            // no result to hold the other against.
            if (!expectedError) {
                EXPECT_EQ(got, expected) << p;
            }
        }
}

}  // namespace
}  // namespace br::engine
