// The checker holds every file that content names (scene files in the list, sound clips in scenes)
// to the rule the game opens them by, symbolic links included, and a refused scene is not loaded.
#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "engine/scene_file/scene_file_source.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "scene_dir.h"
#include "scene_test_components.h"

namespace br::engine::scene_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds a scene with one object, Speaker, whose audio source names the clip. The tests save such
// scenes in a content folder, beside a second folder that lies outside it, and use symbolic links
// to make clips or scene files lead from one to the other. The same content is then put to the
// checker and, in some tests, to a real load, which must agree on what is refused. The clip name
// is pasted in unescaped, so it must not contain quotes or backslashes.
std::string speakerPlaying(const std::string& clip) {
    return R"({ "objects": [ { "name": "Speaker", "components": [
        { "type": "AudioSource", "fields": { "clip": ")" +
           clip + R"(" } } ] } ] })";
}

class SceneContentFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerSceneTestComponents(); }
    void SetUp() override {
        // Both folders sit side by side in the temporary directory: outside is beyond the content
        // folder, yet is removed with it afterwards.
        content = dir.path() / "content";
        outside = dir.path() / "outside";
        fs::create_directories(outside);
        write("outside/secret.wav", "RIFF");
        write("outside/elsewhere.scene.json", R"({ "objects": [] })");
    }
    void write(const std::string& relative, const std::string& text) { dir.write(relative, text); }
    // Like SceneDir::writeList, but for the content subfolder. For a single file scenes/a.json it
    // writes one entry with index 0 and name S0. File names are not escaped.
    void sceneList(const std::vector<std::string>& files) {
        std::string text = "{ \"scenes\": [";
        for (size_t i = 0; i < files.size(); ++i)
            text += std::string(i ? ", " : " ") + "{ \"index\": " + std::to_string(i) + ", \"name\": \"S" +
                    std::to_string(i) + "\", \"file\": \"" + files[i] + "\" }";
        write("content/scenes.json", text + " ] }");
    }

    SceneDir dir;
    fs::path content, outside;
};

// No sounds folder is created here, so the refusal rests on the text of the path and not on what
// is on disk.
TEST_F(SceneContentFilesTest, AClipNameThatClimbsOutIsAProblemOfTheCheck) {
    write("content/scenes/a.json", speakerPlaying("../../../../etc/passwd"));
    sceneList({"scenes/a.json"});
    EXPECT_THAT(checkContent(content),
                ElementsAre("scenes/a.json: Speaker [AudioSource.clip]: content path \"../../../../etc/passwd\" "
                            "leaves the sounds folder"));
    // Checked by its text alone when no content folder is known.
    EXPECT_THAT(checkSceneFile(content / "scenes/a.json", "scenes/a.json"),
                ElementsAre("scenes/a.json: Speaker [AudioSource.clip]: content path \"../../../../etc/passwd\" "
                            "leaves the sounds folder"));
}

TEST_F(SceneContentFilesTest, AClipLinkedToAFileOutsideIsRefusedAndItsSceneNotLoaded) {
    write("content/scenes/a.json", speakerPlaying("coin"));
    sceneList({"scenes/a.json"});
    fs::create_directories(content / "sounds");
    // The clip name coin stands for sounds/coin.wav. The name itself is harmless; the link behind
    // it is what leads out.
    fs::create_symlink(outside / "secret.wav", content / "sounds" / "coin.wav");
    const std::string problem =
        "scenes/a.json: Speaker [AudioSource.clip]: content path \"coin\" leads outside "
        "the content folder, to " +
        fs::canonical(outside / "secret.wav").string();
    EXPECT_THAT(checkContent(content), ElementsAre(problem));

    RecordingLog log;
    World world{Services{.log = &log}};
    SceneFileSource source(content);
    world.setSceneSource(&source);
    EXPECT_FALSE(world.loadSceneNow(0));
    EXPECT_EQ(world.findObject("Speaker"), nullptr);
    // The log line may carry more text around the problem, so a substring is looked for.
    EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr(problem)));
}

// Two accepted cases: coin has no file at all, and ui/click passes through a link that ends in
// content/recordings. Leaving the sounds folder by a link is allowed as long as the target stays
// inside the content folder.
TEST_F(SceneContentFilesTest, ClipsWithoutARecordingAndLinksInsideAreFine) {
    write("content/scenes/a.json", speakerPlaying("coin"));
    write("content/scenes/b.json", speakerPlaying("ui/click"));
    write("content/recordings/click.wav", "RIFF");
    fs::create_directories(content / "sounds");
    fs::create_directory_symlink(content / "recordings", content / "sounds" / "ui");
    sceneList({"scenes/a.json", "scenes/b.json"});
    EXPECT_THAT(checkContent(content), IsEmpty());
}

TEST_F(SceneContentFilesTest, AClipReplacedByALinkOutsideIsRefusedAtTheNextLoad) {
    write("content/scenes/a.json", R"({ "objects": [
        { "name": "Speaker", "components": [ { "type": "AudioSource", "fields": { "clip": "coin" } } ] },
        { "name": "Echo", "components": [ { "type": "AudioSource", "fields": { "clip": "coin" } } ] } ] })");
    write("content/sounds/coin.wav", "RIFF");
    sceneList({"scenes/a.json"});
    RecordingLog log;
    World world{Services{.log = &log}};
    SceneFileSource source(content);
    world.setSceneSource(&source);
    // The first load succeeds, so the source has already accepted this scene once when the clip is
    // swapped.
    ASSERT_TRUE(world.loadSceneNow(0));
    ASSERT_THAT(checkContent(content), IsEmpty());

    // The file has to go first, because create_symlink fails if the path exists.
    fs::remove(content / "sounds" / "coin.wav");
    fs::create_symlink(outside / "secret.wav", content / "sounds" / "coin.wav");
    const std::string leads =
        "content path \"coin\" leads outside the content folder, to " + fs::canonical(outside / "secret.wav").string();
    // Both objects that name the clip are reported, though the disk was looked at once.
    EXPECT_THAT(checkContent(content), ElementsAre("scenes/a.json: Speaker [AudioSource.clip]: " + leads,
                                                   "scenes/a.json: Echo [AudioSource.clip]: " + leads));
    // The scene file has not been touched since the first load. Its clips must therefore be
    // checked again on a reload, even where the scene's own size and time are unchanged.
    EXPECT_FALSE(world.loadSceneNow(0));
    EXPECT_THAT(log.lines(), ::testing::Contains(::testing::HasSubstr(leads)));
}

TEST_F(SceneContentFilesTest, ASceneFileLinkedOutsideIsLeftOutOfTheList) {
    write("content/scenes/a.json", R"({ "objects": [] })");
    // The target is a valid, empty scene, so its location is the one reason to refuse it.
    fs::create_symlink(outside / "elsewhere.scene.json", content / "scenes" / "b.json");
    sceneList({"scenes/a.json", "scenes/b.json"});
    const SceneList list = readSceneList(content);
    EXPECT_THAT(list.problems,
                ElementsAre("scenes.json: scenes[1] (\"S1\"): file \"scenes/b.json\" leads outside the content "
                            "folder, to " +
                            fs::canonical(outside / "elsewhere.scene.json").string()));
    // The bad entry is dropped alone; the other scene keeps its index.
    EXPECT_NE(list.find(0), nullptr);
    EXPECT_EQ(list.find(1), nullptr);
}

}  // namespace
}  // namespace br::engine::scene_test
