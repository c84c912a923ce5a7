// A scene may take objects from other scene files, placed under a parent of its own: the objects keep
// the paths and the order a single file would give them, and a broken include is refused with the
// file and the key.
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/null/recording_log.h"
#include "engine/scene_file/scene_file_source.h"
#include "engine/world.h"
#include "scene_dir.h"
#include "scene_test_components.h"

namespace br::engine::scene_test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Two levels from files of their own under Levels, the hand-made Start before them and Canvas after.
constexpr const char* kGameplay = R"({
  "includes": [ { "file": "../levels/one.scene.json", "parent": "Levels" },
                { "file": "../levels/two.scene.json", "parent": "Levels" },
                { "file": "../levels/loose.scene.json" } ],
  "objects": [
    { "name": "Manager", "components": [ { "type": "Everything", "fields": { "buddy": "Levels/Level2/Stop" } } ] },
    { "name": "Levels", "children": [ { "name": "Start" } ] },
    { "name": "Canvas" } ] })";

// The reference to Manager has no target in this file; it resolves once the scene that has a
// Manager includes it. The Gate template is declared here and used here, and the scene itself does
// not know it.
constexpr const char* kLevelOne = R"({
  "templates": { "Gate": { "name": "Gate", "layer": 11 } },
  "objects": [ { "name": "Level1", "position": [1, 2, 3],
                 "children": [ { "template": "Gate" },
                               { "name": "Stop", "components": [ { "type": "Everything",
                                 "fields": { "count": 7, "buddy": "Manager" } } ] } ] } ] })";

// Level2's own file takes its props from another, found from its own folder.
constexpr const char* kLevelTwo = R"({
  "includes": [ { "file": "props/two_props.scene.json", "parent": "Levels/Level2" } ],
  "objects": [ { "name": "Level2", "active": false, "children": [ { "name": "Stop" } ] } ] })";

// Tree is a root in its own file. The include in kLevelTwo hangs it under Levels/Level2, so the
// scene knows it as Levels/Level2/Tree.
constexpr const char* kProps = R"({ "objects": [ { "name": "Tree" } ] })";
// The scene includes this without a parent, so Weather becomes a root and comes after the scene's
// own roots.
constexpr const char* kLoose = R"({ "objects": [ { "name": "Weather" } ] })";

// Gives each test a fresh content folder holding a valid scene with nested includes, and an empty
// world to load it into. Tests then overwrite single files to break or change it.
class SceneIncludeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerSceneTestComponents(); }
    void SetUp() override {
        // Content is a subfolder of the temporary one, which leaves room beside it for files that
        // lie outside the content folder but still belong to the test.
        content = dir.path() / "content";
        write("levels/one.scene.json", kLevelOne);
        write("levels/two.scene.json", kLevelTwo);
        write("levels/props/two_props.scene.json", kProps);
        write("levels/loose.scene.json", kLoose);
        write("scenes/gameplay.scene.json", kGameplay);
        // The list has one scene at build index 0, which is why the tests call loadSceneNow(0).
        dir.write("content/scenes.json",
                  R"({ "scenes": [ { "index": 0, "name": "Gameplay", "file": "scenes/gameplay.scene.json" } ] })");
    }
    // Paths are relative to the content folder. Writing a path that SetUp() already filled
    // replaces that file, and the tests rely on this to edit or break an include.
    void write(const std::string& relative, const std::string& text) { dir.write("content/" + relative, text); }

    // Every object's path in the order the world built it.
    std::vector<std::string> builtPaths() {
        std::vector<std::string> out;
        // A lambda cannot call itself by name, so it receives itself as the first argument. The
        // return type is spelled out because it could not be deduced while the body is already
        // calling it.
        const auto walk = [&](auto&& self, const SceneObject& o, const std::string& path) -> void {
            // The parent is recorded before its children, so the list is depth first: Levels,
            // Levels/Start, Levels/Level1, Levels/Level1/Gate.
            out.push_back(path);
            for (const auto& child : o.children()) self(self, *child, path + "/" + child->name());
        };
        for (const auto& root : world.roots()) walk(walk, *root, root->name());
        return out;
    }

    SceneDir dir;
    fs::path content;
    // Declared before the world, which is given its address: members are destroyed in reverse
    // order, so the log outlives the world.
    RecordingLog log;
    World world{Services{.log = &log}};
};

TEST_F(SceneIncludeTest, IncludedObjectsKeepTheirPathsAndTheOrderOfOneFile) {
    // Checking first makes a broken fixture show its problems as text, before the load can only
    // answer true or false.
    ASSERT_THAT(checkContent(content), IsEmpty());
    SceneFileSource source(content);
    world.setSceneSource(&source);
    ASSERT_TRUE(world.loadSceneNow(0)) << ::testing::PrintToString(log.lines());
    // An object's own children come before included ones, so Start precedes Level1, and Tree
    // follows Level2's own Stop. Includes with the same parent keep their order in the list.
    // Weather, included without a parent, comes after Canvas.
    EXPECT_THAT(builtPaths(), ElementsAre("Manager", "Levels", "Levels/Start", "Levels/Level1", "Levels/Level1/Gate",
                                          "Levels/Level1/Stop", "Levels/Level2", "Levels/Level2/Stop",
                                          "Levels/Level2/Tree", "Canvas", "Weather"));

    SceneObject* level1 = world.findObject("Levels/Level1");
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(level1->localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(world.findObject("Levels/Level1/Gate")->layer(), 11);  // the included file's own template
    EXPECT_FALSE(world.findObject("Levels/Level2")->activeSelf());
    // References cross the files both ways, by the scene's paths.
    auto* stop = world.findObject("Levels/Level1/Stop")->GetComponent<Everything>();
    // The component is dereferenced below, so a missing one has to end the test here.
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->count, 7);
    EXPECT_EQ(stop->buddy.get(), world.findObject("Manager"));
    // Manager is built before Level2/Stop, so this reference points forward to an object from a
    // later file, while the one from Level1/Stop points back. Both are compared by address, so an
    // equal name elsewhere would not pass.
    EXPECT_EQ(world.findObject("Manager")->GetComponent<Everything>()->buddy.get(),
              world.findObject("Levels/Level2/Stop"));
}

TEST_F(SceneIncludeTest, AnEditedIncludeTakesEffectOnTheNextLoad) {
    SceneFileSource source(content);
    world.setSceneSource(&source);
    ASSERT_TRUE(world.loadSceneNow(0));
    // The same source object serves every load in this test, so the new text has to be noticed by
    // the source itself; nothing tells it that the file changed.
    write("levels/loose.scene.json", R"({ "objects": [ { "name": "Weather" }, { "name": "Rain" } ] })");
    ASSERT_TRUE(world.loadSceneNow(0));
    EXPECT_NE(world.findObject("Rain"), nullptr);
    // Layer 40 is above the highest layer, 31, so the whole scene is refused although the fault
    // lies in an included file.
    write("levels/loose.scene.json", R"({ "objects": [ { "name": "Weather", "layer": 40 } ] })");
    EXPECT_FALSE(world.loadSceneNow(0));
    // The log may hold other lines, so one matching line is enough. Include positions count from
    // 0: includes[2] is the third entry of kGameplay, loose.scene.json.
    EXPECT_THAT(
        log.lines(),
        testing::Contains(HasSubstr(
            "levels/loose.scene.json (included by scenes/gameplay.scene.json includes[2]): Weather [layer]: out of "
            "range: layers run from 0 to 31")));
}

// What happens to an included file between two loads of the scene, and what the second load must
// then build: a kept model holds only while every include is the file it was, where it was.
struct IncludeChange {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture; they get the two
    // folders as arguments when the test runs, since each test has folders of its own.
    void (*change)(const fs::path& content, const fs::path& outside);
    const char* builtObject;  // under Levels/Level2; null when the second load must be refused
};

// googletest finds this overload by the argument's type and prints the case's words on a failure
// instead of its raw bytes.
void PrintTo(const IncludeChange& c, std::ostream* out) { *out << c.what; }

// The base fixture is already a googletest Test, so the parameter comes in through the interface
// class; TestWithParam would bring in a second Test base.
class SceneIncludeChangeTest : public SceneIncludeTest, public ::testing::WithParamInterface<IncludeChange> {};

TEST_P(SceneIncludeChangeTest, TheNextLoadSeesTheIncludeAsItIsNow) {
    const IncludeChange& c = GetParam();
    SceneFileSource source(content);
    world.setSceneSource(&source);
    ASSERT_TRUE(world.loadSceneNow(0));
    // Tree must be there after the first load, or its absence at the end would prove nothing about
    // the change.
    ASSERT_NE(world.findObject("Levels/Level2/Tree"), nullptr);
    fs::create_directories(dir.path() / "outside");
    // The change falls between two loads through one source, so a model kept from the first load
    // is put to the test.
    c.change(content, dir.path() / "outside");
    // A null builtObject marks the changes after which the include may no longer be used: it is
    // gone, or it now leads out of the content folder.
    if (!c.builtObject) {
        EXPECT_FALSE(world.loadSceneNow(0));
        EXPECT_NE(world.findObject("Levels/Level2/Tree"), nullptr) << "the refused load keeps the old scene";
        return;
    }
    ASSERT_TRUE(world.loadSceneNow(0)) << ::testing::PrintToString(log.lines());
    EXPECT_NE(world.findObject(std::string("Levels/Level2/") + c.builtObject), nullptr);
    // Finding the new object is not enough: Tree must be gone too, which shows that the new
    // content replaced the old and was not added to it.
    EXPECT_EQ(world.findObject("Levels/Level2/Tree"), nullptr);
}

// Relative to the content folder. The scene reaches this file through two.scene.json, so the
// changes below happen two includes deep, not in a file the scene names itself.
const fs::path kPropsFile = "levels/props/two_props.scene.json";

// The same size and time of change: only where the path now leads tells the copy apart.
void copyWithItsTime(const fs::path& from, const fs::path& to) {
    // copy_file() throws if the target exists, so the target must be new. The copy gets a time of
    // its own, so the old one is put on it afterwards.
    fs::copy_file(from, to);
    fs::last_write_time(to, fs::last_write_time(from));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SceneIncludeChangeTest,
    ::testing::Values(IncludeChange{"rewritten at the same length",
                                    [](const fs::path& content, const fs::path&) {
                                        // Read before the file is rewritten, because writing
                                        // changes it.
                                        const auto before = fs::last_write_time(content / kPropsFile);
                                        // Bush has as many letters as Tree, so the size stays the
                                        // same and the time of change has to give the edit away.
                                        // The stream is a temporary: it is closed at the end of
                                        // this statement, before the time is set below, so no late
                                        // write can move the time again.
                                        std::ofstream(content / kPropsFile)
                                            << R"({ "objects": [ { "name": "Bush" } ] })";
                                        // Two seconds are enough to differ even where file times
                                        // are coarse; a rewrite straight after the first load
                                        // might otherwise carry the same time.
                                        fs::last_write_time(content / kPropsFile, before + std::chrono::seconds(2));
                                    },
                                    "Bush"},
                      IncludeChange{"replaced by a link to another file inside",
                                    [](const fs::path& content, const fs::path&) {
                                        std::ofstream(content / "levels/props/rocks.scene.json")
                                            << R"({ "objects": [ { "name": "Rock" }, { "name": "Stone" } ] })";
                                        // create_symlink() fails on a path that exists, so the
                                        // file has to go first.
                                        fs::remove(content / kPropsFile);
                                        // A relative target counts from the link's own folder, so
                                        // this leads to levels/props/rocks.scene.json, still
                                        // inside the content folder, and must load.
                                        fs::create_symlink("rocks.scene.json", content / kPropsFile);
                                    },
                                    "Stone"},
                      IncludeChange{"replaced by a link outside the content folder",
                                    [](const fs::path& content, const fs::path& outside) {
                                        // The copy comes first, while the original is still there
                                        // to be read.
                                        copyWithItsTime(content / kPropsFile, outside / "two_props.scene.json");
                                        fs::remove(content / kPropsFile);
                                        fs::create_symlink(outside / "two_props.scene.json", content / kPropsFile);
                                    },
                                    nullptr},
                      IncludeChange{"its folder replaced by a link outside the content folder",
                                    [](const fs::path& content, const fs::path& outside) {
                                        // The test body has already created the outside folder
                                        // itself; create_directory() makes just the last level.
                                        fs::create_directory(outside / "props");
                                        copyWithItsTime(content / kPropsFile, outside / "props/two_props.scene.json");
                                        fs::remove_all(content / "levels/props");
                                        // The included file is an ordinary file here and a folder
                                        // above it is the link, so looking at the last part of the
                                        // path alone would miss that it leads outside.
                                        fs::create_directory_symlink(outside / "props", content / "levels/props");
                                    },
                                    nullptr},
                      IncludeChange{"removed",
                                    [](const fs::path& content, const fs::path&) { fs::remove(content / kPropsFile); },
                                    nullptr}));

struct BrokenInclude {
    const char* what;
    // Pasted unquoted behind the key, so a case can also give something that is not a list.
    std::string includes;                                    // the gameplay scene's "includes" value
    // Written after SetUp() has run, so an entry may replace a fixture file, as the last case does
    // with levels/one.scene.json.
    std::vector<std::pair<std::string, std::string>> files;  // more files of content/
    // Compared with the first problem alone; a case may cause more of them.
    std::string problem;                                     // the first problem, in part
};

void PrintTo(const BrokenInclude& c, std::ostream* out) { *out << c.what; }

class SceneIncludeRefusalTest : public SceneIncludeTest, public ::testing::WithParamInterface<BrokenInclude> {};

TEST_P(SceneIncludeRefusalTest, IsRefusedWithTheFileAndTheKey) {
    const BrokenInclude& c = GetParam();
    for (const auto& [file, text] : c.files) write(file, text);
    // Replaces the fixture's scene with one whose single object of its own is Levels. Manager is
    // gone, so a reference to it from kLevelOne has no target in these cases.
    write("scenes/gameplay.scene.json",
          R"({ "includes": )" + c.includes + R"(, "objects": [ { "name": "Levels" } ] })");
    // The limit is low enough for the oversized case to stay small: its 17 characters of JSON and
    // 5000 spaces make 5017 bytes, above 4096.
    const std::vector<std::string> problems = checkContent(content, SceneFileLimits{.maxFileBytes = 4096});
    ASSERT_THAT(problems, testing::Not(IsEmpty())) << c.what;
    EXPECT_THAT(problems.front(), HasSubstr(c.problem)) << c.what;

    // The source needs the same limit as the check. The oversized file is well-formed JSON apart
    // from its size, so the default limit would not stop it.
    SceneFileSource source(content, SceneFileLimits{.maxFileBytes = 4096});
    world.setSceneSource(&source);
    EXPECT_FALSE(world.loadSceneNow(0)) << c.what;
    // Nothing was loaded before, so a refused scene must leave the world without a single root,
    // not with the part that was read before the problem.
    EXPECT_THAT(world.roots(), IsEmpty()) << c.what;
}

// In the cycle case the second file names the first as ./a.scene.json, and the chain shows
// levels/a.scene.json, so the spelling of a path does not hide a repeat. The bad JSON is the comma
// right after the bracket and a space, at column 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneIncludeRefusalTest,
    ::testing::Values(
        BrokenInclude{"missing",
                      R"([ { "file": "../levels/three.scene.json", "parent": "Levels" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: file \"../levels/three.scene.json\" does not exist"},
        BrokenInclude{"a folder",
                      R"([ { "file": "../levels" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: file \"../levels\" cannot be read"},
        BrokenInclude{"oversized",
                      R"([ { "file": "../levels/big.scene.json" } ])",
                      {{"levels/big.scene.json", R"({ "objects": [] })" + std::string(5000, ' ')}},
                      "scenes/gameplay.scene.json: includes[0]: file \"../levels/big.scene.json\" is 5017 bytes"},
        BrokenInclude{"out of content",
                      R"([ { "file": "../../outside.scene.json" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: file \"../../outside.scene.json\" leaves the "
                      "content folder"},
        BrokenInclude{"absolute",
                      R"([ { "file": "/etc/passwd" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: file \"/etc/passwd\" is an absolute path"},
        BrokenInclude{"itself",
                      R"([ { "file": "gameplay.scene.json", "parent": "Levels" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: file \"gameplay.scene.json\" includes itself "
                      "again: scenes/gameplay.scene.json -> scenes/gameplay.scene.json"},
        BrokenInclude{"a cycle of two",
                      R"([ { "file": "../levels/a.scene.json", "parent": "Levels" } ])",
                      {{"levels/a.scene.json", R"({ "includes": [ { "file": "b.scene.json" } ], "objects": [] })"},
                       {"levels/b.scene.json", R"({ "includes": [ { "file": "./a.scene.json" } ], "objects": [] })"}},
                      "levels/b.scene.json (included by levels/a.scene.json includes[0], in turn by "
                      "scenes/gameplay.scene.json includes[0]): includes[0]: file \"./a.scene.json\" includes "
                      "itself again: "
                      "scenes/gameplay.scene.json -> levels/a.scene.json -> levels/b.scene.json -> "
                      "levels/a.scene.json"},
        BrokenInclude{"no such parent",
                      R"([ { "file": "../levels/one.scene.json", "parent": "Levelz" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: parent \"Levelz\" names no object of the scene"},
        BrokenInclude{"no file",
                      R"([ { "parent": "Levels" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: an include needs a \"file\""},
        BrokenInclude{"misspelt key",
                      R"([ { "file": "../levels/one.scene.json", "parnet": "Levels" } ])",
                      {},
                      "scenes/gameplay.scene.json: includes[0]: unknown key \"parnet\" (did you mean \"parent\"?)"},
        BrokenInclude{"not a list",
                      R"({ "file": "../levels/one.scene.json" })",
                      {},
                      "scenes/gameplay.scene.json: includes: wrong type: expected a list"},
        BrokenInclude{
            "bad JSON inside",
            R"([ { "file": "../levels/bad.scene.json" } ])",
            {{"levels/bad.scene.json", R"({ "objects": [ , ] })"}},
            "levels/bad.scene.json (included by scenes/gameplay.scene.json includes[0]): bad JSON at line 1, column "
            "16"},
        BrokenInclude{"a problem inside names its own file",
                      R"([ { "file": "../levels/one.scene.json", "parent": "Levels" } ])",
                      {{"levels/one.scene.json",
                        R"({ "objects": [ { "name": "Level1", "components": [ { "type": "Everything",
                             "fields": { "buddy": "Levels/Level9" } } ] } ] })"}},
                      "levels/one.scene.json (included by scenes/gameplay.scene.json includes[0]): Levels/Level1 "
                      "[Everything.buddy]: dangling reference "
                      "\"Levels/Level9\": no such object"}),
    [](const ::testing::TestParamInfo<BrokenInclude>& info) {
        // Test names may hold only letters, digits and underscores, so "a cycle of two" becomes
        // a_cycle_of_two. The descriptions must still differ after this.
        std::string name;
        // isalnum() is undefined for negative values, which a plain char can hold, hence the cast
        // in the loop.
        for (const char ch : std::string(info.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

// An include whose parent is an object of an included file is placed while that file is read, but
// it is still the including scene's own: its file is found from the scene's folder, and a problem
// inside it names the scene's entry.
TEST_F(SceneIncludeTest, AnIncludeUnderAnIncludedObjectIsFoundFromItsOwnFile) {
    // The file lies in scenes/, beside the scene, and no file of that name is in levels/. A search
    // from the folder of one.scene.json, which supplies the parent, would not find it.
    write("scenes/signs.scene.json", R"({ "objects": [ { "name": "Sign", "layer": 3 } ] })");
    // The second entry's parent, Levels/Level1, exists once the first entry is placed. Manager is
    // among the objects because one.scene.json refers to it.
    write("scenes/gameplay.scene.json",
          R"({ "includes": [ { "file": "../levels/one.scene.json", "parent": "Levels" },
                             { "file": "signs.scene.json", "parent": "Levels/Level1" } ],
               "objects": [ { "name": "Manager" }, { "name": "Levels" } ] })");
    ASSERT_THAT(checkContent(content), IsEmpty());
    SceneFileSource source(content);
    world.setSceneSource(&source);
    ASSERT_TRUE(world.loadSceneNow(0)) << ::testing::PrintToString(log.lines());
    ASSERT_NE(world.findObject("Levels/Level1/Sign"), nullptr);
    EXPECT_EQ(world.findObject("Levels/Level1/Sign")->layer(), 3);

    write("scenes/signs.scene.json", R"({ "objects": [ { "name": "Sign", "layer": 40 } ] })");
    // The message blames includes[1] of the scene, the entry that names the file, and does not
    // mention one.scene.json, which merely holds the parent. The object is still given by its full
    // path in the scene.
    EXPECT_THAT(checkContent(content),
                ElementsAre("scenes/signs.scene.json (included by scenes/gameplay.scene.json includes[1]): "
                            "Levels/Level1/Sign [layer]: out of range: layers run from 0 to 31, got 40"));
}

TEST_F(SceneIncludeTest, AnIncludeLinkedOutOfContentIsRefused) {
    // The file is a valid scene, so its place is the one thing left to refuse.
    dir.write("outside/elsewhere.scene.json", R"({ "objects": [ { "name": "Secret" } ] })");
    // The link's own path stays inside the content folder, so the text of the path shows nothing
    // wrong; the link has to be followed to see where it ends.
    fs::create_symlink(dir.path() / "outside/elsewhere.scene.json", content / "levels/linked.scene.json");
    write("scenes/gameplay.scene.json",
          R"({ "includes": [ { "file": "../levels/linked.scene.json" } ], "objects": [] })");
    // The message goes on with the place the link leads to, which depends on the temporary folder,
    // so the comparison stops before it.
    EXPECT_THAT(checkContent(content),
                ElementsAre(HasSubstr("scenes/gameplay.scene.json: includes[0]: file \"../levels/linked.scene.json\" "
                                      "leads outside the content folder, to ")));
}

TEST_F(SceneIncludeTest, AFileIncludedOverAndOverIsStoppedAtTheLimit) {
    // Each file includes the next twice: without a limit, 2^20 copies.
    for (int i = 0; i < 20; ++i)
        write("levels/d" + std::to_string(i) + ".scene.json",
              R"({ "includes": [ { "file": "d)" + std::to_string(i + 1) + R"(.scene.json" }, { "file": "d)" +
                  std::to_string(i + 1) + R"(.scene.json" } ], "objects": [] })");
    // The end of the chain includes nothing. All files from d0 to d20 are different, so this is no
    // cycle, and the refusal has to come from the depth.
    write("levels/d20.scene.json", R"({ "objects": [ { "name": "Leaf" } ] })");
    write("scenes/gameplay.scene.json", R"({ "includes": [ { "file": "../levels/d0.scene.json" } ], "objects": [] })");
    const std::vector<std::string> problems = checkContent(content);
    ASSERT_THAT(problems, testing::Not(IsEmpty()));
    EXPECT_THAT(problems.front(), HasSubstr("files deep"));
}

TEST_F(SceneIncludeTest, AFileCheckedAloneFindsItsIncludesBesideIt) {
    // The second argument is the name shown in messages. Alone, this file has Level2 as a root, so
    // the parent Levels/Level2, written for the whole scene, matches nothing.
    EXPECT_THAT(checkSceneFile(content / "levels/two.scene.json", "two.scene.json"),
                ElementsAre("two.scene.json: includes[0]: parent \"Levels/Level2\" names no object of the scene"));
    // Here the parent is a root of the file itself, so the file is complete without a scene around
    // it. The include is found from levels/, the folder of the file being checked.
    write("levels/alone.scene.json",
          R"({ "includes": [ { "file": "props/two_props.scene.json", "parent": "Level" } ],
               "objects": [ { "name": "Level" } ] })");
    EXPECT_THAT(checkSceneFile(content / "levels/alone.scene.json", "alone.scene.json"), IsEmpty());
}

}  // namespace
}  // namespace br::engine::scene_test
