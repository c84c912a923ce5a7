// A good scene file builds every object, component, field, reference, template and binding it
// describes; a refused one leaves the world exactly as it was.
#include <gmock/gmock.h>

#include "engine/scene_file/scene_file_source.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "scene_dir.h"
#include "scene_test_components.h"

namespace br::engine::scene_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Writes scene files into a temporary folder, loads them into a World through a SceneFileSource,
// and inspects the objects that result. Three scenes serve most tests: one that loads, one refused
// by the checks, and one that passes them but fails while being built. Their build indices are 0,
// 1 and 2, from the order in which the fixture lists them. Test components write to a shared
// journal, which shows what ran and in which order, while the recording log holds the diagnostics.
// The last tests rewrite files between loads to pin down when a file is read again.
constexpr const char* kGoodScene = R"({
  "templates": {
    "Coin": { "layer": 13, "tag": "Coin",
              "components": [ { "type": "BoxCollider", "fields": { "isTrigger": true } },
                              { "type": "Everything", "fields": { "count": 1, "label": "coin" } } ],
              "children": [ { "name": "Sparkle" } ] } },
  "objects": [
    { "name": "Manager", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2], "layer": 5,
      "tag": "GameController",
      "components": [ { "type": "Everything", "fields": {
          "count": 7, "speed": 2.5, "flag": true, "label": "hello", "offset": [1, 2, 3], "tint": [0.5, 0.25, 0],
          "buddy": "Levels/#1", "counts": [1, 2, 3.0], "speeds": [0.5, 1], "labels": ["a", "b"],
          "buddies": [".", "./Arrow", "Levels/L1"],
          "target": "Levels/L1",
          "targets": ["Levels/L2", { "object": "Levels/L1", "component": "Target" }, null] } } ],
      "children": [ { "name": "Arrow", "components": [ { "type": "Everything",
                        "fields": { "buddy": "..", "target": "../../Levels/L2" } } ] } ] },
    { "name": "Levels", "children": [
        { "name": "L1", "components": [ { "type": "Target", "fields": { "id": 1 } } ] },
        { "name": "L2", "active": false,
          "components": [ { "type": "Other" }, { "type": "SpecialTarget", "fields": { "id": 2 } } ] } ] },
    { "template": "Coin", "name": "Coin1", "position": [3, 0.5, 40],
      "components": [ { "type": "Everything", "fields": { "count": 5 } }, { "type": "Other", "enabled": false } ],
      "children": [ { "name": "Shadow" } ] },
    { "template": "Coin" },
    { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Panel" },
        { "name": "Play", "components": [ { "type": "Button", "fields": { "label": "Play" }, "onClick": [
            { "target": "Manager", "component": "Everything", "operation": "Ping" },
            { "target": "Manager", "operation": "Toggle", "argument": true },
            { "target": "Manager", "operation": "SetCount", "argument": 3 },
            { "target": "Manager", "operation": "SetSpeed", "argument": 2 },
            { "target": "Manager", "operation": "Say", "argument": "hi" },
            { "target": "../Panel", "operation": "SetActive", "argument": false } ] } ] },
        { "name": "Volume", "components": [ { "type": "Slider", "onValueChanged": [
            { "target": "Manager", "operation": "SetSpeed" } ] } ] } ] }
  ] })";

// Wholly good but for one field, so it is refused whole.
constexpr const char* kBrokenScene = R"({ "objects": [
    { "name": "Fine", "components": [ { "type": "Everything", "fields": { "count": 1 } } ] },
    { "name": "Bad", "components": [ { "type": "Everything", "fields": { "count": 1.5 } } ] } ] })";

// Passes every check, then fails while being built.
constexpr const char* kFragileScene = R"({ "objects": [
    { "name": "First", "components": [ { "type": "Everything", "fields": { "count": 1 } } ],
      "children": [ { "name": "Child" } ] },
    { "name": "Breaks", "components": [ { "type": "Fragile", "fields": { "value": 1 } } ] } ] })";

// Gives each test its own folder, log, world and source, with nothing loaded yet. The journal is
// the exception: it is shared by all tests, so SetUp empties it.
class SceneFileBuildTest : public ::testing::Test {
protected:
    // Runs once, before the first SetUp of the suite, so the component types that the scenes name
    // are registered before a source or a load needs them.
    static void SetUpTestSuite() { registerSceneTestComponents(); }
    void SetUp() override {
        sceneJournal().clear();
        dir.write("scenes/good.scene.json", kGoodScene);
        dir.write("scenes/broken.scene.json", kBrokenScene);
        dir.write("scenes/fragile.scene.json", kFragileScene);
        // The position in this list is the build index that the tests pass to loadSceneNow: 0 is
        // good, 1 is broken, 2 is fragile. Reordering it changes which scene they load.
        dir.writeList({"scenes/good.scene.json", "scenes/broken.scene.json", "scenes/fragile.scene.json"});
        source = std::make_unique<SceneFileSource>(dir.path());
        // The world gets a plain pointer and the fixture keeps ownership, so a test that replaces
        // the source must hand the new one over before the next load.
        world.setSceneSource(source.get());
    }

    // Returns a reference, so a missing object has to throw. GoogleTest reports the exception as a
    // failure of the running test, and the message names the path that was not found.
    SceneObject& at(std::string_view path) {
        SceneObject* o = world.findObject(path);
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    template <class T>
    T& component(std::string_view path) {
        // Takes the first component that is a T, classes derived from T included. An object with
        // several matches yields the earliest one.
        T* c = at(path).GetComponent<T>();
        if (!c) throw std::runtime_error("no component on " + std::string(path));
        return *c;
    }
    // Gives names in root order, enough to tell scenes apart. It can't tell an object from a
    // rebuilt one of the same name; where that matters, compare pointers.
    std::vector<std::string> rootNames() const {
        std::vector<std::string> names;
        for (const auto& r : world.roots()) names.push_back(r->name());
        return names;
    }

    SceneDir dir;
    RecordingLog log;
    // Declared after the log it points to, so it is destroyed first and the log is still there
    // while the world is torn down.
    World world{Services{.log = &log}};
    std::unique_ptr<SceneFileSource> source;
};

TEST_F(SceneFileBuildTest, BuildsObjectsWithTheirPoseInFileOrder) {
    ASSERT_TRUE(source->ok());
    ASSERT_TRUE(world.loadSceneNow(0)) << ::testing::PrintToString(log.lines());
    // The second Coin instance has no name of its own and appears under the template's name, in
    // its place in the file.
    EXPECT_THAT(rootNames(), ElementsAre("Manager", "Levels", "Coin1", "Coin", "Canvas"));
    SceneObject& m = at("Manager");
    EXPECT_EQ(m.localPosition(), (Vec3{1, 2, 3}));
    EXPECT_EQ(m.localRotation(), Quat::fromEulerDegrees({0, 90, 0}));
    EXPECT_EQ(m.localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(m.layer(), 5);
    EXPECT_EQ(m.tag(), "GameController");
    // The path lookup finds L2 although it is inactive.
    EXPECT_FALSE(at("Levels/L2").activeSelf());
    // The scene gives Canvas no tag, so this is the default.
    EXPECT_EQ(at("Canvas").tag(), "Untagged");
    // Creation steps ran parents before children, in file order.
    EXPECT_THAT(sceneJournal(), ElementsAre("Manager:Awake", "Arrow:Awake", "Coin1:Awake", "Coin:Awake"));
}

TEST_F(SceneFileBuildTest, SetsFieldsOfEveryKind) {
    ASSERT_TRUE(world.loadSceneNow(0));
    auto& e = component<Everything>("Manager");
    EXPECT_EQ(e.count, 7);
    EXPECT_FLOAT_EQ(e.speed, 2.5f);
    EXPECT_TRUE(e.flag);
    EXPECT_EQ(e.label, "hello");
    EXPECT_EQ(e.offset, (Vec3{1, 2, 3}));
    // The file gives three numbers for the tint; the missing alpha becomes 1.
    EXPECT_EQ(e.tint, (Color{0.5f, 0.25f, 0, 1}));
    // The 3.0 in the file is accepted as an int because it has no fraction. The 1.5 in
    // kBrokenScene has one and is refused.
    EXPECT_THAT(e.counts, ElementsAre(1, 2, 3));
    // The reverse also holds: the integer 1 is accepted for a float.
    EXPECT_THAT(e.speeds, ElementsAre(0.5f, 1.0f));
    EXPECT_THAT(e.labels, ElementsAre("a", "b"));
}

TEST_F(SceneFileBuildTest, ResolvesObjectAndComponentReferences) {
    ASSERT_TRUE(world.loadSceneNow(0));
    auto& e = component<Everything>("Manager");
    // A # step picks a child by position, counted from 0, so #1 under Levels is L2. Levels stands
    // after Manager in the file, so a reference may point to an object further down.
    EXPECT_EQ(e.buddy.get(), &at("Levels/L2"));  // "#1"
    ASSERT_EQ(e.buddies.size(), 3u);
    EXPECT_EQ(e.buddies[0].get(), &at("Manager"));  // "."
    EXPECT_EQ(e.buddies[1].get(), &at("Manager/Arrow"));
    EXPECT_EQ(e.buddies[2].get(), &at("Levels/L1"));
    EXPECT_EQ(e.target.get(), &component<Target>("Levels/L1"));
    ASSERT_EQ(e.targets.size(), 3u);
    // A derived class is a Target too; the path names the first component of the field's type.
    EXPECT_EQ(e.targets[0].get(), &component<SpecialTarget>("Levels/L2"));
    // The long form of a reference, which names the component type beside the object path.
    EXPECT_EQ(e.targets[1].get(), &component<Target>("Levels/L1"));
    // A null in the list keeps its place as an empty reference, which is why the size above is 3
    // and not 2.
    EXPECT_FALSE(e.targets[2]);

    auto& arrow = component<Everything>("Manager/Arrow");
    EXPECT_EQ(arrow.buddy.get(), &at("Manager"));  // ".."
    // The path starts at Arrow: the first .. leads to Manager, the second to the top level of the
    // scene, and from there it goes down to Levels/L2.
    EXPECT_EQ(arrow.target.get(), &component<SpecialTarget>("Levels/L2"));
}

TEST_F(SceneFileBuildTest, TemplatesAreCopiedAndOverridden) {
    ASSERT_TRUE(world.loadSceneNow(0));
    SceneObject& coin1 = at("Coin1");
    EXPECT_EQ(coin1.layer(), 13);
    EXPECT_EQ(coin1.tag(), "Coin");
    EXPECT_EQ(coin1.localPosition(), (Vec3{3, 0.5f, 40}));
    // Two components come from the template and one from the instance. The instance's Everything
    // is merged into the template's, not added beside it; otherwise there would be four.
    ASSERT_EQ(coin1.componentCount(), 3);
    EXPECT_STREQ(coin1.component(0)->typeName(), "BoxCollider");
    EXPECT_TRUE(component<BoxColliderComponent>("Coin1").isTrigger());
    auto& e = component<Everything>("Coin1");
    EXPECT_EQ(e.count, 5);                      // the instance's field
    EXPECT_EQ(e.label, "coin");                 // the template's, merged
    auto* other = coin1.GetComponent<Other>();  // added by the instance, disabled
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->enabled());
    EXPECT_TRUE(e.enabled());
    // Children are not merged away: the template's come first, then the instance's own.
    ASSERT_EQ(coin1.childCount(), 2);
    EXPECT_EQ(coin1.child(0)->name(), "Sparkle");
    EXPECT_EQ(coin1.child(1)->name(), "Shadow");

    // An instance without a name of its own takes the template's; it is untouched by Coin1.
    SceneObject& coin = at("Coin");
    EXPECT_EQ(coin.localPosition(), (Vec3{0, 0, 0}));
    // Coin1 set its count to 5. Reading 1 here shows that the override went into that instance's
    // copy and left the template alone.
    EXPECT_EQ(component<Everything>("Coin").count, 1);
    EXPECT_EQ(coin.componentCount(), 2);
    EXPECT_EQ(coin.childCount(), 1);
}

TEST_F(SceneFileBuildTest, BindingsRunOnClick) {
    ASSERT_TRUE(world.loadSceneNow(0));
    // The load has already written four Awake lines; without this the exact match below would
    // fail.
    sceneJournal().clear();
    ASSERT_TRUE(at("Canvas/Panel").activeSelf());
    // The click runs the six bindings in file order. Five reach Manager and are journaled, also
    // those that leave out the component type. The sixth goes to ../Panel, a sibling of Play, and
    // shows up only in the Panel's active state.
    component<ButtonWidget>("Canvas/Play").click();
    EXPECT_THAT(sceneJournal(), ElementsAre("Manager:Ping", "Manager:Toggle(true)", "Manager:SetCount(3)",
                                            "Manager:SetSpeed(2.000000)", "Manager:Say(hi)"));
    EXPECT_FALSE(at("Canvas/Panel").activeSelf());
}

TEST_F(SceneFileBuildTest, AFloatBindingWithoutArgumentGetsTheSliderValue) {
    ASSERT_TRUE(world.loadSceneNow(0));
    sceneJournal().clear();
    component<SliderWidget>("Canvas/Volume").setValue(0.75f);
    // The binding has no argument in the file, so the slider's new value is passed on. A fixed
    // argument, as in the SetSpeed binding of Play, is passed as written.
    EXPECT_THAT(sceneJournal(), ElementsAre("Manager:SetSpeed(0.750000)"));
}

TEST_F(SceneFileBuildTest, ARefusedSceneLeavesTheWorldAsItWas) {
    ASSERT_TRUE(world.loadSceneNow(0));
    std::vector<const SceneObject*> before;
    // Pointers, not names, are kept, so a world that was torn down and rebuilt with equal names
    // would not pass as unchanged.
    for (const auto& r : world.roots()) before.push_back(r.get());
    sceneJournal().clear();
    log.clear();

    EXPECT_FALSE(world.loadSceneNow(1));

    std::vector<const SceneObject*> after;
    for (const auto& r : world.roots()) after.push_back(r.get());
    EXPECT_EQ(after, before);
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    EXPECT_THAT(sceneJournal(), IsEmpty());  // nothing of the refused scene was awakened
    // Fine has no error of its own, yet it is missing too: one bad field refuses the whole scene.
    EXPECT_EQ(world.findObject("Fine"), nullptr);
    EXPECT_THAT(log.lines(),
                Contains(std::string(kDiagnosticPrefix) +
                         "scenes/broken.scene.json: Bad [Everything.count]: wrong type: expected an int, got 1.5 (a "
                         "number with a fraction)"));
    // Two lines are expected: the one above names the object and field, and this one reports that
    // the scene was refused.
    EXPECT_THAT(log.lines(), Contains(HasSubstr("was refused")));
}

TEST_F(SceneFileBuildTest, ASceneThatFailsWhileBuildingIsDiscardedWhole) {
    ASSERT_TRUE(world.loadSceneNow(0));
    const std::vector<std::string> before = rootNames();
    sceneJournal().clear();
    log.clear();
    // This member is static and outlives a test, so it is set to a known value right before the
    // load that builds a Fragile.
    Fragile::describes = 0;

    EXPECT_FALSE(world.loadSceneNow(2));

    EXPECT_EQ(rootNames(), before);
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    // First and its child come before Breaks in the file, and First carries a component that
    // journals its Awake. An empty journal shows that no awakening ran before the failure.
    EXPECT_THAT(sceneJournal(), IsEmpty());
    EXPECT_THAT(log.lines(), Contains(std::string(kDiagnosticPrefix) +
                                      "scenes/fragile.scene.json: could not be built, nothing of it was kept: "
                                      "Fragile broke"));
}

TEST_F(SceneFileBuildTest, ASceneFileEditedBetweenLoadsIsReadAgain) {
    ASSERT_TRUE(world.loadSceneNow(0));
    // The source was made before this edit and is not replaced, so the new text has to be picked
    // up by the load itself.
    dir.write("scenes/broken.scene.json", R"({ "objects": [ { "name": "Fixed" } ] })");
    ASSERT_TRUE(world.loadSceneNow(1));
    EXPECT_THAT(rootNames(), ElementsAre("Fixed"));
}

// A reload of an unchanged file builds from the model checked at its first load; an edit is seen
// by a changed size or a changed modification time, whichever of the two it changes.
TEST_F(SceneFileBuildTest, AReloadedSceneIsReadAgainOnlyWhenItsSizeOrTimeChanged) {
    namespace fs = std::filesystem;
    const fs::path file = dir.path() / "scenes/one.scene.json";
    dir.write("scenes/one.scene.json", R"({ "objects": [ { "name": "AAA" } ] })");
    // Replaces the fixture's list, so index 0 now means this file. The source is then made anew on
    // the changed list.
    dir.writeList({"scenes/one.scene.json"});
    source = std::make_unique<SceneFileSource>(dir.path());
    world.setSceneSource(source.get());
    ASSERT_TRUE(world.loadSceneNow(0));
    // Taken before the rewrite, which would otherwise move the time on.
    const auto firstTime = fs::last_write_time(file);

    // Same size, same time: the kept model, though the text now differs.
    dir.write("scenes/one.scene.json", R"({ "objects": [ { "name": "BBB" } ] })");
    // AAA and BBB have the same length, so with the time put back neither size nor time betrays
    // the edit.
    fs::last_write_time(file, firstTime);
    ASSERT_TRUE(world.loadSceneNow(0));
    EXPECT_THAT(rootNames(), ElementsAre("AAA"));

    // Same size, a later time: read again.
    fs::last_write_time(file, firstTime + std::chrono::seconds(2));
    ASSERT_TRUE(world.loadSceneNow(0));
    EXPECT_THAT(rootNames(), ElementsAre("BBB"));

    // Another size at the same time: read again, and a file broken since is refused as ever.
    const auto secondTime = fs::last_write_time(file);
    dir.write("scenes/one.scene.json", R"({ "objects": [ { "name": "C", "layer": "high" } ] })");
    // With the time restored, the longer text is the one sign of change left.
    fs::last_write_time(file, secondTime);
    EXPECT_FALSE(world.loadSceneNow(0));
    // The refused reload keeps the scene from the last good load, not the first one.
    EXPECT_THAT(rootNames(), ElementsAre("BBB"));
    EXPECT_THAT(log.lines(), Contains(HasSubstr("scenes/one.scene.json: C")));
}

}  // namespace
}  // namespace br::engine::scene_test
