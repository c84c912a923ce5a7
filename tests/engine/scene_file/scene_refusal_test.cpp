// Broken scene files are refused with one line per problem naming file, object path, field and
// what is wrong.
#include <gmock/gmock.h>

#include <string>

#include "engine/scene_file/scene_file_source.h"
#include "scene_dir.h"
#include "scene_test_components.h"

namespace br::engine::scene_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Checks what checkSceneFile says about scene files that must not load. Small helpers splice a
// JSON fragment into one fixed scene, so a case states just the faulty part and the line expected
// for it. A parameterised test writes each case to a temporary scene directory, runs the check on
// it and compares the whole result. A second fixture covers outcomes about the file as a whole:
// malformed JSON, several problems at once, no problem, and a file that is not there. Both
// fixtures register the test components first, because class, field and operation names are looked
// up among the registered ones.
constexpr const char* kFile = "scenes/s.scene.json";

// A scene whose object "A" has `components`, beside objects that references can name:
//   A   B (Other)   Levels (L1, L2)   Canvas (HUD)
std::string withA(const std::string& components) {
    // The fragment lands inside the components array as raw text, so it may hold several
    // components separated by commas. The messages depend on this layout: there are four roots,
    // numbered 0 to 3, so "#4" is the first index out of range, and Levels has two children, so
    // "Levels/#2" is out of range too. Adding a root or a child here changes the counts in those
    // messages.
    return R"({ "objects": [
      { "name": "A", "components": [ )" +
           components + R"( ] },
      { "name": "B", "components": [ { "type": "Other" } ] },
      { "name": "Levels", "children": [ { "name": "L1" }, { "name": "L2" } ] },
      { "name": "Canvas", "children": [ { "name": "HUD" } ] } ] })";
}

// The fragment is the inside of the fields object, without its braces. An empty string would give
// an Everything with no fields set.
std::string everything(const std::string& fields) {
    // The closing text ends first the fields object and then the component, while withA closes the
    // rest.
    return withA(R"({ "type": "Everything", "fields": { )" + fields + " } }");
}

// A gets an Everything beside the Button, so a binding that targets "A" finds operations such as
// Ping and SetCount. A binding that targets "B" finds just an Other, which describes none, and
// that yields the "no component has it" case.
std::string clicking(const std::string& binding) {
    return withA(R"({ "type": "Everything" }, { "type": "Button", "onClick": [ )" + binding + " ] }");
}

// One broken scene with the single line it must produce. The name doubles as the test's suffix, so
// it has to be unique in the table and made of letters, digits or underscores.
struct RefusalCase {
    const char* name;
    // Holds the complete JSON text, not a fragment, so a case can bypass withA when the fault lies
    // in the templates or in the object list itself.
    std::string scene;
    std::string problem;  // the one line expected, after "scenes/s.scene.json: "
    // GoogleTest finds this by argument-dependent lookup and prints the name for the parameter.
    // Without it a failure would dump the raw bytes of the struct.
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class SceneRefusalTest : public ::testing::TestWithParam<RefusalCase> {
protected:
    // Runs once before the first case of the suite. SceneCheckTest does the same, so in a full run
    // the registration happens twice in one process and has to tolerate that.
    static void SetUpTestSuite() { registerSceneTestComponents(); }
    SceneDir dir;
};

// Each case writes its scene to disk and reads it back through the public check, so parsing is
// covered along with the rules on content.
TEST_P(SceneRefusalTest, RefusesWithOneLineNamingTheProblem) {
    const RefusalCase& c = GetParam();
    // The path returned here is where the file really lies. The check gets kFile separately as the
    // name to print, which keeps the temporary directory out of the expected text.
    const auto path = dir.write(kFile, c.scene);
    // ElementsAre with one element demands exactly one line. A case therefore also fails if its
    // fault sets off a follow-up message, for example if an unknown component led to complaints
    // about its fields as well.
    EXPECT_THAT(checkSceneFile(path, kFile), ElementsAre(std::string(kFile) + ": " + c.problem));
}

// Positions in the messages count from zero: in [1, 2, 3.25] the fraction is reported at
// counts[2]. An object that cannot be named is shown by its index, so the child "b/c" of A appears
// as "A/#0" and the nameless second root as "#1". 3000000000 is a whole number, but above the
// 2147483647 a 32-bit int can hold, so it counts as out of range and not as a wrong type. The
// strings are built during static initialisation, before any component is registered, so nothing
// here may consult the registry.
const RefusalCase kCases[] = {
    {"UnknownComponent", withA(R"({ "type": "Nope" })"), R"(A: unknown component "Nope")"},
    {"UnknownComponentSuggestsTheClosest", withA(R"({ "type": "Buton" })"),
     R"(A: unknown component "Buton" (did you mean "Button"?))"},
    {"UnknownField", everything(R"("colour": [1, 1, 1])"), R"(A [Everything.colour]: unknown field "colour")"},
    {"UnknownFieldSuggestsTheClosest", everything(R"("Count": 1)"),
     R"(A [Everything.Count]: unknown field "Count" (did you mean "count"?))"},
    {"BoolGivenANumber", everything(R"("flag": 1)"),
     "A [Everything.flag]: wrong type: expected true or false, got an integer"},
    {"StringGivenANumber", everything(R"("label": 5)"),
     "A [Everything.label]: wrong type: expected a string, got an integer"},
    {"VectorOfTwo", everything(R"("offset": [1, 2])"),
     "A [Everything.offset]: wrong type: expected a vector [x, y, z], got an array"},
    {"FloatGivenAString", everything(R"("speed": "fast")"),
     "A [Everything.speed]: wrong type: expected a number, got a string"},
    {"FractionForAnInt", everything(R"("count": 2.5)"),
     "A [Everything.count]: wrong type: expected an int, got 2.5 (a number with a fraction)"},
    {"IntOutOfRange", everything(R"("count": 3000000000)"),
     "A [Everything.count]: out of range: 3000000000 does not fit an int"},
    {"FractionInAnIntList", everything(R"("counts": [1, 2, 3.25])"),
     "A [Everything.counts[2]]: wrong type: expected an int, got 3.25 (a number with a fraction)"},
    {"ListGivenAScalar", everything(R"("labels": "one")"),
     "A [Everything.labels]: wrong type: expected a list of strings, got a string"},
    {"ColourOutOfRange", everything(R"("tint": [1, 2, 0])"),
     "A [Everything.tint]: out of range: colour components run from 0 to 1, got [1,2,0]"},
    {"DanglingReference", everything(R"("buddy": "Canvas/HUD/Money")"),
     R"(A [Everything.buddy]: dangling reference "Canvas/HUD/Money": no such object)"},
    {"DanglingRelativeReference", everything(R"("buddy": "./Arrow")"),
     R"(A [Everything.buddy]: dangling reference "./Arrow": no such object)"},
    {"ReferenceAboveTheRoots", everything(R"("buddy": "../../B")"),
     R"(A [Everything.buddy]: dangling reference "../../B": ".." goes above the scene's roots)"},
    {"DanglingReferenceInAList", everything(R"("buddies": ["B", "C"])"),
     R"(A [Everything.buddies[1]]: dangling reference "C": no such object)"},
    {"ChildIndexOutOfRange", everything(R"("buddy": "Levels/#2")"),
     R"(A [Everything.buddy]: index out of range in "Levels/#2": Levels has 2 children)"},
    {"RootIndexOutOfRange", everything(R"("buddy": "#4")"),
     R"(A [Everything.buddy]: index out of range in "#4": the scene has 4 roots)"},
    {"ComponentReferenceToAnObjectWithout", everything(R"("target": "B")"),
     R"(A [Everything.target]: dangling reference "B": it has no Target component)"},
    {"ComponentReferenceNamingAnotherType", everything(R"("target": { "object": "B", "component": "Other" })"),
     R"(A [Everything.target]: wrong type: the Other component at "B" is not a Target)"},
    {"ComponentReferenceNamingAnUnknownType", everything(R"("target": { "object": "B", "component": "Ghost" })"),
     R"(A [Everything.target]: unknown component "Ghost")"},
    {"UnknownTemplate", R"({ "objects": [ { "template": "Coin", "name": "Coin1" } ] })",
     R"(Coin1: unknown template "Coin")"},
    {"TemplateUsingATemplate",
     R"({ "templates": { "Base": { "name": "Base" }, "Coin": { "template": "Base" } },
          "objects": [ { "template": "Coin", "name": "Coin1" } ] })",
     R"(template "Coin": templates may not use templates)"},
    {"TemplateChildUsingATemplate",
     R"({ "templates": { "Base": { "name": "Base" },
                         "Coin": { "children": [ { "name": "Inner", "template": "Coin" } ] } },
          "objects": [ { "template": "Coin", "name": "Coin1" } ] })",
     R"(template "Coin": templates may not use templates)"},
    {"UnknownOperationOnANamedComponent",
     clicking(R"({ "target": "A", "component": "Everything", "operation": "Pnig" })"),
     R"(A [Button.onClick[0]]: unknown operation "Pnig" on Everything (did you mean "Ping"?))"},
    {"UnknownOperationOnAnyComponent", clicking(R"({ "target": "B", "operation": "Ping" })"),
     R"(A [Button.onClick[0]]: unknown operation "Ping": no component on "B" has it)"},
    {"BindingToAComponentTheTargetLacks",
     clicking(R"({ "target": "B", "component": "Everything", "operation": "Ping" })"),
     R"(A [Button.onClick[0]]: dangling reference "B": it has no Everything component)"},
    {"BindingTargetDangling", clicking(R"({ "target": "Canvas/Panel", "operation": "SetActive", "argument": true })"),
     R"(A [Button.onClick[0]]: dangling reference "Canvas/Panel": no such object)"},
    {"ArgumentForAnOperationTakingNone", clicking(R"({ "target": "A", "operation": "Ping", "argument": true })"),
     "A [Button.onClick[0]]: argument of the wrong kind: Everything.Ping takes no argument, got true"},
    {"StringForABoolOperation", clicking(R"({ "target": "A", "operation": "Toggle", "argument": "yes" })"),
     "A [Button.onClick[0]]: argument of the wrong kind: Everything.Toggle takes a bool, got a string"},
    {"FractionForAnIntOperation", clicking(R"({ "target": "A", "operation": "SetCount", "argument": 1.5 })"),
     "A [Button.onClick[0]]: argument of the wrong kind: Everything.SetCount takes an int, got 1.5 (a number "
     "with a fraction)"},
    {"FloatOperationWithoutAnArgumentOnAButton", clicking(R"({ "target": "A", "operation": "SetSpeed" })"),
     "A [Button.onClick[0]]: argument of the wrong kind: Everything.SetSpeed takes a float, got none"},
    {"ObjectSetActiveWithoutABool", clicking(R"({ "target": "B", "operation": "SetActive" })"),
     "A [Button.onClick[0]]: argument of the wrong kind: GameObject.SetActive takes a bool, got none"},
    {"UnknownEventKey", withA(R"({ "type": "Button", "onClik": [] })"),
     R"(A [Button]: unknown key "onClik" (did you mean "onClick"?))"},
    {"UnknownObjectKey", R"({ "objects": [ { "name": "A", "positon": [0, 0, 0] } ] })",
     R"(A: unknown key "positon" (did you mean "position"?))"},
    {"LayerOutOfRange", R"({ "objects": [ { "name": "A", "layer": 32 } ] })",
     "A [layer]: out of range: layers run from 0 to 31, got 32"},
    {"NameWithASlash", R"({ "objects": [ { "name": "A", "children": [ { "name": "b/c" } ] } ] })",
     R"(A/#0: object name "b/c" may not contain "/")"},
    {"ObjectWithoutAName", R"({ "objects": [ { "name": "A" }, { "active": false } ] })", R"(#1: object has no "name")"},
    {"ComponentEnabledNotABool", withA(R"({ "type": "Other", "enabled": "no" })"),
     "A [Other.enabled]: wrong type: expected true or false, got a string"},
    {"NoObjects", R"({ "templates": {} })", R"("objects" must be an array of objects)"},
};

// The generator turns the case name into the test name, as in
// Cases/SceneRefusalTest.RefusesWithOneLineNamingTheProblem/VectorOfTwo, so one case can be picked
// with a filter. Without it the cases would be numbered, and inserting one would rename those
// after it.
INSTANTIATE_TEST_SUITE_P(Cases, SceneRefusalTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For checks that do not fit the pattern of one scene and one line: they expect several lines,
// none, or a message without an object path.
class SceneCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerSceneTestComponents(); }
    SceneDir dir;
};

// Lines and columns count from one. On the third line, four spaces and the object with its closing
// brace take up 19 columns, the valid comma is column 20, and the second comma, where a value
// should start, is column 21.
TEST_F(SceneCheckTest, BadJsonNamesLineAndColumn) {
    const auto path = dir.write(kFile, "{\n  \"objects\": [\n    { \"name\": \"A\" },,\n  ]\n}\n");
    EXPECT_THAT(checkSceneFile(path, kFile),
                ElementsAre(std::string(kFile) + ": bad JSON at line 3, column 21: expected a value, got ','"));
}

TEST_F(SceneCheckTest, EveryProblemIsReportedInFileOrder) {
    // A has two bad fields, B an unknown class, and B's child C a reference that is resolved among
    // B's children, where there is no Missing.
    const auto path = dir.write(kFile, R"({ "objects": [
        { "name": "A", "components": [ { "type": "Everything", "fields": { "count": "x", "nope": 1 } } ] },
        { "name": "B", "components": [ { "type": "Nope" } ],
          "children": [ { "name": "C", "components": [ { "type": "Everything",
                                                         "fields": { "buddy": "../Missing" } } ] } ] } ] })");
    // The unknown class on B comes first although A stands before B in the file. The field
    // problems follow, and those do keep file order: both of A's, then the one on B/C. A bad field
    // does not stop the check of the fields after it.
    EXPECT_THAT(checkSceneFile(path, kFile),
                ElementsAre(std::string(kFile) + ": B: unknown component \"Nope\"",
                            std::string(kFile) + ": A [Everything.count]: wrong type: expected an int, got a string",
                            std::string(kFile) + ": A [Everything.nope]: unknown field \"nope\"",
                            std::string(kFile) +
                                ": B/C [Everything.buddy]: dangling reference \"../Missing\": no such object"));
}

TEST_F(SceneCheckTest, AGoodFileHasNoProblems) {
    // Accepted forms that lie close to refused ones: "Levels/#1" is the last valid index and means
    // L2, null is allowed for a component reference, and 2.0 passes as an int because it has no
    // fraction, unlike the 3.25 in the refusal table.
    const auto path = dir.write(kFile, everything(R"("buddy": "Levels/#1", "target": null, "counts": [1, 2.0])"));
    EXPECT_THAT(checkSceneFile(path, kFile), IsEmpty());
}

TEST_F(SceneCheckTest, AMissingFileCannotBeRead) {
    // Nothing was written under this path. The message carries the second argument, not the path
    // that was tried.
    EXPECT_THAT(checkSceneFile(dir.path() / "absent.json", "scenes/absent.json"),
                ElementsAre("scenes/absent.json: cannot be read"));
}

}  // namespace
}  // namespace br::engine::scene_test
