// A number a describe() gives a rule for is refused outside it, with the file, the object path, the
// field and the values allowed; a number inside it loads as written.
#include <gmock/gmock.h>

#include <string>

#include "engine/component_registry.h"
#include "engine/scene_file/scene_file_source.h"
#include "scene_dir.h"

namespace br::engine::scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Writes small scene files that set the fields of one test component and compares what
// checkSceneFile() reports with exact lines. describe() gives each field a rule, ruled() wraps
// field text in a scene, and the parameterised test takes one case after another through both. A
// separate test puts several bad values in one file, and the last one reads the rules straight
// from the class table. The component must be in the global registry, which the whole process
// shares, before a file naming its type is checked, so the fixture adds it ahead of its tests.
class Ruled final : public Component {
public:
    BR_COMPONENT_TYPE("Ruled")
    void describe(Describer& d) override {
        d.field("wheels", wheels, FieldRule::oneOf({4, 6}));
        d.field("position", position, FieldRule::between(0, 6).about("a corner of the screen"));
        // Both ends belong to the range, and a float is compared without rounding: 1 loads, 1.0001
        // is refused.
        d.field("volume", volume, FieldRule::between(0, 1));
        d.field("count", count, FieldRule::atLeast(0));
        d.field("indexes", indexes, FieldRule::atLeast(-1));
        d.field("name", name, FieldRule::note("says what it is; limits no value"));
        d.field("wheels", shadow, FieldRule::oneOf({1}));  // a second "wheels" keeps the first one's rule
    }
    int wheels = 4, position = 0, count = 0, shadow = 1;
    float volume = 1;
    std::vector<int> indexes;
    std::string name;
};

constexpr const char* kFile = "scenes/s.scene.json";

// The fields go in as raw JSON text, so a case can write any type or number form. The component
// sits on a child object, which is why the messages expect the path Bus/Body.
std::string ruled(const std::string& fields) {
    return R"({ "objects": [ { "name": "Bus", "children": [ { "name": "Body", "components": [
      { "type": "Ruled", "fields": { )" +
           fields + " } } ] } ] } ] }";
}

struct RuleCase {
    const char* name;
    std::string fields;
    std::string problem;  // the one line expected after "scenes/s.scene.json: "; empty: accepted
    friend void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }
};

class SceneFieldRuleTest : public ::testing::TestWithParam<RuleCase> {
protected:
    // googletest runs this once for each suite on the fixture. The instantiated cases and the
    // TEST_F below are two suites, so one process can add Ruled twice.
    static void SetUpTestSuite() { ComponentRegistry::global().add<Ruled>(); }
    SceneDir dir;
};

TEST_P(SceneFieldRuleTest, RefusesOnlyValuesOutsideTheRule) {
    const RuleCase& c = GetParam();
    const auto path = dir.write(kFile, ruled(c.fields));
    if (c.problem.empty())
        EXPECT_THAT(checkSceneFile(path, kFile), IsEmpty());
    else
        EXPECT_THAT(checkSceneFile(path, kFile), ElementsAre(std::string(kFile) + ": " + c.problem));
}

const RuleCase kCases[] = {
    {"ChoiceBetweenTheChoices", R"("wheels": 5)", "Bus/Body [Ruled.wheels]: out of range: allowed 4 or 6, got 5"},
    {"ChoiceWrittenAsAFloat", R"("wheels": 5.0)", "Bus/Body [Ruled.wheels]: out of range: allowed 4 or 6, got 5"},
    {"EachChoiceAccepted", R"("wheels": 6)", ""},
    {"OnePastTheTop", R"("position": 7)", "Bus/Body [Ruled.position]: out of range: allowed 0 to 6, got 7"},
    {"OneBelowTheBottom", R"("position": -1)", "Bus/Body [Ruled.position]: out of range: allowed 0 to 6, got -1"},
    {"BothEndsAccepted", R"("position": 0, "volume": 1)", ""},
    {"FloatAboveItsRange", R"("volume": 1.25)", "Bus/Body [Ruled.volume]: out of range: allowed 0 to 1, got 1.25"},
    {"FloatJustAboveItsRange", R"("volume": 1.0001)",
     "Bus/Body [Ruled.volume]: out of range: allowed 0 to 1, got 1.0001"},
    {"FloatInside", R"("volume": 0.35)", ""},
    {"BelowALowestOnly", R"("count": -3)", "Bus/Body [Ruled.count]: out of range: allowed 0 or more, got -3"},
    {"FarAboveALowestOnly", R"("count": 2000000000)", ""},
    {"ListElementNamed", R"("indexes": [0, -2, 5])",
     "Bus/Body [Ruled.indexes[1]]: out of range: allowed -1 or more, got -2"},
    {"ListInside", R"("indexes": [-1, 0, 3])", ""},
    {"ADescriptionAloneLimitsNothing", R"("name": "anything")", ""},
    // The wrong type is the problem; the rule is not asked.
    {"WrongTypeBeforeRange", R"("wheels": "five")",
     "Bus/Body [Ruled.wheels]: wrong type: expected an int, got a string"},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SceneFieldRuleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFieldRuleTest, EveryBadListElementIsALineOfItsOwn) {
    // The file gives indexes before wheels, the reverse of describe(), and the expected lines
    // follow the file.
    const auto path = dir.write(kFile, ruled(R"("indexes": [0, -2, 5, -7], "wheels": 3)"));
    EXPECT_THAT(
        checkSceneFile(path, kFile),
        ElementsAre(std::string(kFile) + ": Bus/Body [Ruled.indexes[1]]: out of range: allowed -1 or more, got -2",
                    std::string(kFile) + ": Bus/Body [Ruled.indexes[3]]: out of range: allowed -1 or more, got -7",
                    std::string(kFile) + ": Bus/Body [Ruled.wheels]: out of range: allowed 4 or 6, got 3"));
}

TEST(FieldRuleTable, TheClassTableKeepsTheFirstRuleOfEachField) {
    const ClassTable& table = ComponentRegistry::global().tableOf<Ruled>();
    ASSERT_NE(table.field("wheels"), nullptr);
    // The assertion stops the test here if there is no rule, before the lines below dereference
    // it.
    ASSERT_TRUE(table.field("wheels")->rule);
    EXPECT_TRUE(table.field("wheels")->rule->allows(6));
    EXPECT_FALSE(table.field("wheels")->rule->allows(1));
    ASSERT_TRUE(table.field("name")->rule);
    // A note still makes a rule object, so the text can be read from it; limits() tells it apart
    // from a rule that refuses values.
    EXPECT_FALSE(table.field("name")->rule->limits());
    EXPECT_STREQ(table.field("position")->rule->description(), "a corner of the screen");
}

}  // namespace
}  // namespace br::engine::scene_test
