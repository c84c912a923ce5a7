// Loading a scene by build index: when it takes effect, what survives, and a refused build.
#include <gmock/gmock.h>

#include "fake_scene_source.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Runs scene loads against a fake source with three scenes, two that build and one that refuses.
// Each test starts with scene 0 loaded, one frame already stepped, Music marked as kept, and an
// empty journal, so that what it finds there comes from its own actions. Recorder components write
// their lifecycle steps to the journal, which the tests compare to prove the order and timing of a
// load. Weak references taken before a load show which objects survived it.
class SceneLoadTest : public WorldTest {
protected:
    // Scene 0: Menu (Actor) with child Button; Keeper, kept across loads through its child Music.
    // Scene 1: Level with child Bus.
    // Scene 2: refused after building Half.
    void SetUp() override {
        scenes.add(0, [this](World&) {
            SceneObject& menu = recorded("Menu");
            recorded("Button", &menu);
            SceneObject& keeper = recorded("Keeper");
            recorded("Music", &keeper);
            // A builder returns just the roots. Button and Music are reached through their
            // parents, so listing them here would present them as roots too.
            return std::vector<SceneObject*>{&menu, &keeper};
        });
        scenes.add(1, [this](World&) {
            SceneObject& level = recorded("Level");
            recorded("Bus", &level);
            return std::vector<SceneObject*>{&level};
        });
        scenes.refuse(2,
                      {"scenes/broken.scene.json: Level/Bus: field \"speed\": expected a number",
                       "scenes/broken.scene.json: Level/Gate: no component class \"Gaet\""},
                      [this](World&) { return std::vector<SceneObject*>{&recorded("Half")}; });
        world.setSceneSource(&scenes);
        // Stops the setup if the load fails, since the lookup of Keeper/Music below would then
        // dereference null.
        ASSERT_TRUE(world.loadSceneNow(0));
        // Has to follow the load, as it reaches just the objects that exist now. Objects built by
        // later loads still journal their frame steps, which is why Level:Update can be expected
        // while Menu:Update never shows up.
        quiet();
        world.findObject("Keeper/Music")->keepAcrossSceneLoads();
        // This is frame 1, which is why the first frame a test runs is recorded as "frame 2".
        // Clearing the journal afterwards drops what the load and this frame wrote.
        world.step();
        journal.clear();
    }
    // Keeps the per-frame steps of every object built so far out of the journal.
    void quiet() {
        for (const auto& root : world.roots()) quiet(*root);
    }
    void quiet(SceneObject& o) {
        // The cast is unchecked and relies on each component in these scenes being a Recorder.
        // Adding another class to a scene built in SetUp would make it undefined behaviour.
        for (const auto& c : o.components()) static_cast<Recorder&>(*c).journalFrameSteps = false;
        for (const auto& child : o.children()) quiet(*child);
    }
    std::vector<std::string> rootNames() const {
        std::vector<std::string> names;
        for (const auto& r : world.roots()) names.push_back(r->name());
        return names;
    }
    FakeSceneSource scenes;
};

TEST_F(SceneLoadTest, LoadingAtOnceCreatesAndEnablesInsideTheCall) {
    journal.clear();
    ASSERT_TRUE(world.loadSceneNow(1));
    // No Start yet: the load creates and enables within the call, while Start belongs to a frame,
    // and none has run.
    EXPECT_THAT(only(journal.entries(), "Level"), ElementsAre("Level:Awake", "Level:OnEnable"));
    EXPECT_EQ(world.activeSceneBuildIndex(), 1);
}

TEST_F(SceneLoadTest, LoadingAtOnceOvertakesALoadAskedForBefore) {
    world.LoadScene(0);
    ASSERT_TRUE(world.loadSceneNow(1));
    // If the earlier request were still pending, this step would carry it out and bring scene 0
    // back.
    world.step();
    EXPECT_EQ(world.activeSceneBuildIndex(), 1);
    EXPECT_NE(world.findObject("Level"), nullptr);
}

TEST_F(SceneLoadTest, LoadAskedForDuringAFrameTakesEffectAtTheStartOfTheNext) {
    const ObjectRef menu = world.findObject("Menu")->ref();
    const ObjectRef button = world.findObject("Menu/Button")->ref();
    const Ref<Recorder> buttonRec(world.findObject("Menu/Button")->GetComponent<Recorder>());
    const ObjectRef keeper = world.findObject("Keeper")->ref();
    // The request is made in Update, and LateUpdate of the same frame then notes which scene is
    // active, so the test sees the state between the request and the load.
    rec(*menu.get()).onUpdate = [](Recorder& self) { self.runtime().scenes().LoadScene(1); };
    rec(*menu.get()).onLateUpdate = [&](Recorder& self) {
        self.note(self.runtime().scenes().activeSceneBuildIndex() == 0 ? "still scene 0" : "already scene 1");
    };
    frame();
    EXPECT_THAT(journal.take(), ElementsAre("frame 2", "Menu:still scene 0"));
    EXPECT_TRUE(menu);

    frame();
    // The old scene goes first, all OnDisable calls before any OnDestroy. Then each new object
    // gets Awake and OnEnable together, and the Start calls follow once all are enabled. The new
    // scene takes part in this same frame from FixedUpdate on. Keeper and Music leave no entry, as
    // they are neither removed nor created.
    EXPECT_THAT(journal.entries(),
                ElementsAre("frame 3", "Menu:OnDisable", "Button:OnDisable", "Menu:OnDestroy", "Button:OnDestroy",
                            "Level:Awake", "Level:OnEnable", "Bus:Awake", "Bus:OnEnable", "Level:Start", "Bus:Start",
                            "Level:FixedUpdate", "Bus:FixedUpdate", "Level:Update", "Bus:Update", "Level:LateUpdate",
                            "Bus:LateUpdate"));
    EXPECT_EQ(world.activeSceneBuildIndex(), 1);
    // References to removed objects turn false instead of dangling, and the component reference
    // gives null in the same way.
    EXPECT_FALSE(menu);
    EXPECT_FALSE(button);
    EXPECT_EQ(buttonRec.get(), nullptr);
    EXPECT_TRUE(keeper);
    EXPECT_THAT(rootNames(), ElementsAre("Keeper", "Level"));
}

TEST_F(SceneLoadTest, KeptRootAndItsChildrenLiveOnWithoutBeingCreatedAgain) {
    Recorder& music = rec(*world.findObject("Keeper/Music"));
    const int updatesBefore = music.updates;
    world.LoadScene(1);
    world.runFrames(2);
    // Loads scene 1 a second time, so the kept objects have to survive two loads and Level is
    // awakened twice.
    world.LoadScene(1);
    world.step();
    EXPECT_THAT(only(journal.entries(), "Keeper:"), IsEmpty());
    EXPECT_THAT(only(journal.entries(), "Music:"), IsEmpty());
    EXPECT_EQ(journal.count("Level:Awake"), 2);
    // Two frames from runFrames and one step make three updates: the kept object misses no frame,
    // not even those in which a load takes effect.
    EXPECT_EQ(music.updates, updatesBefore + 3);
    EXPECT_THAT(rootNames(), ElementsAre("Keeper", "Level"));
}

TEST_F(SceneLoadTest, ReloadingTheActiveSceneReplacesItsObjects) {
    const ObjectRef oldMenu = world.findObject("Menu")->ref();
    // Asking for the scene that is already active is a real reload, not a request to be ignored.
    world.LoadScene(0);
    world.step();
    // The new Menu has the same path, yet the old reference does not pass over to it.
    EXPECT_FALSE(oldMenu);
    SceneObject* menu = world.findObject("Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(journal.count("Menu:Awake"), 1);
    EXPECT_EQ(journal.count("Menu:OnDestroy"), 1);
}

TEST_F(SceneLoadTest, RefusedBuildKeepsTheCurrentSceneAndListsEveryProblem) {
    const ObjectRef menu = world.findObject("Menu")->ref();
    const int updatesBefore = rec(*menu.get()).updates;
    world.LoadScene(2);
    world.runFrames(2);
    EXPECT_EQ(scenes.builds, 2);  // the loads of scene 0 and of scene 2
    EXPECT_TRUE(menu);
    // The old scene is updated in both frames, including the one in which the build was tried and
    // refused.
    EXPECT_EQ(rec(*menu.get()).updates, updatesBefore + 2);
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    EXPECT_THAT(rootNames(), ElementsAre("Menu", "Keeper"));
    EXPECT_THAT(journal.entries(), IsEmpty());  // no step ran for the half-built object, none for the old
    const auto lines = diagnostics();
    // One line for each of the two problems, then a closing line with the build index. The last
    // check of the test shows that nothing else was logged.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], HasSubstr("Level/Bus: field \"speed\""));
    EXPECT_THAT(lines[1], HasSubstr("no component class \"Gaet\""));
    EXPECT_THAT(lines[2], HasSubstr("build index 2"));
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(SceneLoadTest, UnknownBuildIndexIsRefusedAtOnceWithOneLine) {
    world.LoadScene(7);
    // Checked before any frame runs, so the refusal happens in the call itself and not when the
    // load would be due.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], StartsWith(std::string(kDiagnosticPrefix)));
    EXPECT_THAT(log.lines()[0], HasSubstr("7"));
    world.runFrames(2);
    // Still just the load from SetUp: an index the source does not know never gets as far as a
    // build.
    EXPECT_EQ(scenes.builds, 1);
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    EXPECT_FALSE(world.loadSceneNow(7));
}

TEST_F(SceneLoadTest, LoadAskedForFromATriggerCallbackWaitsForTheNextFrame) {
    SceneObject& menu = *world.findObject("Menu");
    SceneObject& button = *world.findObject("Menu/Button");
    // The callback removes its own scene, so loading on the spot would destroy both objects while
    // their callback is still running.
    rec(menu).onTriggerEnter = [&](Recorder& self, GameObject&) { self.runtime().scenes().LoadScene(1); };
    world.beginOverlap(menu, button);
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    EXPECT_NE(world.findObject("Menu"), nullptr);
    // From here on the references menu and button refer to removed objects, so the checks below
    // look things up by name.
    world.step();
    EXPECT_EQ(world.activeSceneBuildIndex(), 1);
    EXPECT_EQ(world.findObject("Menu"), nullptr);
}

}  // namespace
}  // namespace br::engine::test
