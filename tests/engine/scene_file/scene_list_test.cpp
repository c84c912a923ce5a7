// The scene list: build indices from 0 without gaps or repeats, files inside the content folder.
#include <gmock/gmock.h>

#include "engine/scene_file/scene_file_source.h"
#include "engine/scene_file/scene_list.h"
#include "scene_dir.h"

namespace br::engine::scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Writes scene lists into a temporary content folder and compares what readSceneList() makes of
// them, both the scenes found and the exact problems. entry() builds one well-formed entry, and
// listOf() joins entries into scenes.json and reads it back; entries are plain text, so a case can
// also pass malformed ones. SetUp() creates three valid scene files first, so a problem comes from
// the list and not from a missing file unless a test wants that. The last tests go through
// SceneFileSource and checkContent() to see the same problems from there.
std::string entry(int index, const std::string& file) {
    return "{ \"index\": " + std::to_string(index) + ", \"name\": \"S" + std::to_string(index) + "\", \"file\": \"" +
           file + "\" }";
}

class SceneListTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("scenes/a.json", "{ \"objects\": [] }");
        dir.write("scenes/b.json", "{ \"objects\": [] }");
        dir.write("scenes/c.json", "{ \"objects\": [] }");
    }
    SceneList listOf(const std::vector<std::string>& entries) {
        std::string text = "{ \"scenes\": [";
        // The comma goes before every entry but the first, so no trailing comma is left, and an
        // empty vector still gives a valid empty list.
        for (size_t i = 0; i < entries.size(); ++i) text += (i ? ", " : " ") + entries[i];
        dir.write("scenes.json", text + " ] }");
        return readSceneList(dir.path());
    }
    SceneDir dir;
};

TEST_F(SceneListTest, AGoodListGivesEveryIndex) {
    // The entries are out of order on purpose: find() goes by build index, not by position. The
    // third path starts with ./ and is expected below without it.
    const SceneList list = listOf({entry(1, "scenes/b.json"), entry(0, "scenes/a.json"), entry(2, "./scenes/c.json")});
    EXPECT_THAT(list.problems, IsEmpty());
    ASSERT_EQ(list.scenes.size(), 3u);
    EXPECT_EQ(list.find(0)->file, "scenes/a.json");
    EXPECT_EQ(list.find(0)->name, "S0");
    EXPECT_EQ(list.find(2)->path, dir.path() / "scenes/c.json");
    EXPECT_EQ(list.find(3), nullptr);
}

struct ListCase {
    const char* name;
    std::vector<std::string> entries;
    std::vector<std::string> problems;  // after "scenes.json: "
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class SceneListRefusalTest : public SceneListTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(SceneListRefusalTest, NamesEveryProblem) {
    std::vector<std::string> expected;
    for (const auto& p : GetParam().problems) expected.push_back("scenes.json: " + p);
    // Compares the whole list, so an extra problem, a missing one or another order fails too.
    EXPECT_EQ(listOf(GetParam().entries).problems, expected);
}

// Each case expects its one problem and nothing that follows from it: an entry with index -1 is
// reported as out of range, without a second line saying that index 0 is missing.
const ListCase kListCases[] = {
    {"Gap",
     {entry(0, "scenes/a.json"), entry(2, "scenes/b.json")},
     {"build index 1 is missing; indices run from 0 without gaps"}},
    {"GapOfSeveral",
     {entry(0, "scenes/a.json"), entry(4, "scenes/b.json")},
     {"build indices 1 to 3 are missing; indices run from 0 without gaps"}},
    {"NoZero", {entry(1, "scenes/a.json")}, {"build index 0 is missing; indices run from 0 without gaps"}},
    {"Repeat",
     {entry(0, "scenes/a.json"), entry(1, "scenes/b.json"), entry(1, "scenes/c.json")},
     {"scenes[2] (\"S1\"): build index 1 is repeated (first in scenes[1])"}},
    {"EscapingPath",
     {entry(0, "../outside.json")},
     {"scenes[0] (\"S0\"): file \"../outside.json\" leaves the content folder"}},
    {"EscapingPathThroughAFolder",
     {entry(0, "scenes/../../outside.json")},
     {"scenes[0] (\"S0\"): file \"scenes/../../outside.json\" leaves the content folder"}},
    {"AbsolutePath",
     {entry(0, "/etc/hostname")},
     {"scenes[0] (\"S0\"): file \"/etc/hostname\" is an absolute path; give it relative to the content folder"}},
    {"MissingFile", {entry(0, "scenes/none.json")}, {"scenes[0] (\"S0\"): file \"scenes/none.json\" does not exist"}},
    {"NegativeIndex",
     {entry(-1, "scenes/a.json")},
     {"scenes[0] (\"S-1\"): index -1 is out of range; build indices run from 0"}},
    {"FractionalIndex",
     {R"({ "index": 0.5, "name": "A", "file": "scenes/a.json" })"},
     {"scenes[0] (\"A\"): \"index\" must be an integer"}},
    {"UnknownKey",
     {R"({ "index": 0, "name": "A", "file": "scenes/a.json", "fiel": 1 })"},
     {"scenes[0] (\"A\"): unknown key \"fiel\""}},
};

INSTANTIATE_TEST_SUITE_P(Cases, SceneListRefusalTest, ::testing::ValuesIn(kListCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneListTest, ARepeatedIndexIsLeftOutAltogether) {
    // Neither of the two entries for index 0 wins, not even the first. Index 1 can still be found,
    // so a problem with one index does not empty the list.
    const SceneList list = listOf({entry(0, "scenes/a.json"), entry(0, "scenes/b.json"), entry(1, "scenes/c.json")});
    EXPECT_EQ(list.find(0), nullptr);
    EXPECT_NE(list.find(1), nullptr);
}

TEST_F(SceneListTest, BadJsonNamesLineAndColumn) {
    // Lines and columns count from 1. On the second line the 0 is at column 14 and the quote that
    // should have been a comma at column 16.
    dir.write("scenes.json", "{ \"scenes\": [\n  { \"index\": 0 \"name\": \"A\" } ] }");
    EXPECT_THAT(readSceneList(dir.path()).problems,
                ElementsAre("scenes.json: bad JSON at line 2, column 16: expected ',' or '}' after an object member, "
                            "got '\"'"));
}

TEST_F(SceneListTest, AMissingListIsReported) {
    // The folder is never created. Constructing the source must not throw; the failure shows in
    // ok() and problems().
    SceneFileSource source(dir.path() / "nowhere");
    EXPECT_FALSE(source.ok());
    EXPECT_THAT(source.problems(), ElementsAre(StartsWith("scenes.json: cannot be read in the content folder ")));
    EXPECT_FALSE(source.has(0));
}

TEST_F(SceneListTest, CheckingContentCoversTheListAndEveryScene) {
    dir.write("scenes/b.json", R"({ "objects": [ { "name": "" } ] })");
    // Called for the scenes.json it writes; the list it returns is not needed. Indices 0, 1 and 3
    // leave a gap at 2.
    listOf({entry(0, "scenes/a.json"), entry(1, "scenes/b.json"), entry(3, "scenes/c.json")});
    // Problems of the list come first, then those of the scenes, which are checked although the
    // list has a gap. An object without a name is given by its position, #0.
    EXPECT_THAT(checkContent(dir.path()),
                ElementsAre("scenes.json: build index 2 is missing; indices run from 0 without gaps",
                            "scenes/b.json: #0: object name is empty"));
}

}  // namespace
}  // namespace br::engine::scene_test
