// Button bindings: a click runs each bound operation with its constant argument; a button that is
// inactive or switched off ignores clicks.
#include <gmock/gmock.h>

#include "engine/builtin_components.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Receiver and Popup stand outside Canvas, so hiding the canvas or the panel leaves them active.
// An empty journal after a click then means the button ignored it, not that the receiver had gone
// quiet.
class ButtonBindingTest : public WorldTest {
protected:
    // Canvas
    //   Panel
    //     Button (ButtonWidget)
    // Receiver (Receiver, Second)
    // Popup
    void SetUp() override {
        canvas = &object("Canvas");
        panel = &object("Panel", canvas);
        SceneObject& b = object("Button", panel);
        button = &world.addComponent<ButtonWidget>(b);
        receiver = &recorded("Receiver");
        // Receiver carries a second recorder that journals under its own name. The exact lists in
        // the tests would show a "Second:" entry if a binding reached that one too.
        recorder(*receiver, "Second");
        popup = &recorded("Popup");
        world.awaken({canvas, receiver, popup});
        world.step();
        // The flag belongs to each recorder, so the loop has to reach the second one as well. The
        // cast is unchecked: these two objects may hold nothing but Recorder components here.
        for (SceneObject* o : {receiver, popup})
            for (const auto& c : o->components()) static_cast<Recorder&>(*c).journalFrameSteps = false;
        journal.clear();
    }
    // Nothing is checked when a binding is added; a wrong operation or argument shows only at the
    // click. Leaving the argument out stores an empty OpArg, which stands for "no argument given".
    void bind(GameObject& target, std::string component, std::string operation, OpArg argument = {}) {
        button->onClick.push_back({target.ref(), std::move(component), std::move(operation), std::move(argument)});
    }
    SceneObject *canvas, *panel, *receiver, *popup;
    ButtonWidget* button;
};

TEST_F(ButtonBindingTest, ClickRunsEveryBindingInOrderWithItsArgument) {
    bind(*receiver, "Recorder", "Say", std::string("go"));
    bind(*receiver, "", "Count", 3);
    bind(*receiver, "Recorder", "Toggle", false);
    bind(*receiver, "Recorder", "Ping");
    // SetActive journals nothing itself. The popup's entry in the list is its disabling step, run
    // inside the click.
    bind(*popup, "", "SetActive", false);
    button->click();
    EXPECT_THAT(journal.entries(), ElementsAre("Receiver:Say(go)", "Receiver:Count(3)", "Receiver:Toggle(false)",
                                               "Receiver:Ping", "Popup:OnDisable"));
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_THAT(log.lines(), IsEmpty());
}

struct IgnoredClickCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table can capture nothing; each is handed
    // all three objects and switches off the one it needs.
    void (*switchOff)(SceneObject& canvas, SceneObject& panel, ButtonWidget& button);
};

class IgnoredClickTest : public ButtonBindingTest, public ::testing::WithParamInterface<IgnoredClickCase> {};

TEST_P(IgnoredClickTest, ButtonThatCannotBeSeenOrIsSwitchedOffIgnoresClicks) {
    // The binding is a valid one, so silence can come only from the state of the button. The empty
    // log shows that an ignored click is not reported either.
    bind(*receiver, "Recorder", "Say", std::string("go"));
    GetParam().switchOff(*canvas, *panel, *button);
    button->click();
    // The same click again by way of the pointer queue, which must not get past the check that
    // stops a direct one.
    world.queuePointerEvent([this] { button->click(); });
    world.runFrames(2);
    EXPECT_THAT(journal.entries(), IsEmpty());
    EXPECT_THAT(log.lines(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    States, IgnoredClickTest,
    ::testing::Values(
        IgnoredClickCase{"ButtonObjectInactive",
                         [](SceneObject&, SceneObject&, ButtonWidget& b) { b.gameObject().SetActive(false); }},
        IgnoredClickCase{"PanelInactive", [](SceneObject&, SceneObject& p, ButtonWidget&) { p.SetActive(false); }},
        IgnoredClickCase{"CanvasInactive", [](SceneObject& c, SceneObject&, ButtonWidget&) { c.SetActive(false); }},
        IgnoredClickCase{"ButtonComponentDisabled",
                         [](SceneObject&, SceneObject&, ButtonWidget& b) { b.setEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonBindingTest, ClickQueuedByTheFrontEndRunsInThePointerPhaseOfTheNextFrame) {
    bind(*receiver, "Recorder", "Count", 1);
    // SetUp switched frame steps off; they are needed here as marks around the click.
    rec(*receiver).journalFrameSteps = true;
    world.queuePointerEvent([this] { button->click(); });
    EXPECT_THAT(journal.entries(), IsEmpty());
    // A frame as long as the fixed step has a FixedUpdate in it, so the list can place the click
    // after FixedUpdate and before Update.
    world.step(kFixedStep);
    EXPECT_THAT(only(journal.entries(), "Receiver:"),
                ElementsAre("Receiver:FixedUpdate", "Receiver:Count(1)", "Receiver:Update", "Receiver:LateUpdate"));
}

TEST_F(ButtonBindingTest, BindingThatHidesItsOwnButtonDoesNotCutTheClickShort) {
    // Hiding the panel makes the button inactive halfway through its own click. The second binding
    // must still run, so whether the button is active counts at the start of a click, not before
    // each binding. The next click is ignored and the count stays at 1.
    bind(*panel, "GameObject", "SetActive", false);
    bind(*receiver, "Recorder", "Say", std::string("after"));
    button->click();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_THAT(journal.entries(), ElementsAre("Receiver:Say(after)"));
    button->click();
    EXPECT_EQ(journal.count("Receiver:Say(after)"), 1);
}

TEST_F(ButtonBindingTest, BindingWhoseTargetWasRemovedWritesOneLineAndTheOthersStillRun) {
    bind(*popup, "Recorder", "Ping");
    bind(*receiver, "Recorder", "Ping");
    world.destroy(*popup);
    world.step();
    // Drops whatever the removal itself journalled, so the list below holds the click's work
    // alone.
    journal.clear();
    button->click();
    EXPECT_THAT(journal.entries(), ElementsAre("Receiver:Ping"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], HasSubstr("Ping"));
    EXPECT_EQ(diagnostics().size(), 1u);
}

TEST_F(ButtonBindingTest, BindingWhoseArgumentDoesNotFitWritesOneLineAndTheOthersStillRun) {
    bind(*receiver, "Recorder", "Count");               // an int operation without an int
    bind(*receiver, "Recorder", "Say", true);           // a string operation given a bool
    bind(*receiver, "Recorder", "Ping", 7);             // no argument taken, one given
    bind(*popup, "", "SetActive", std::string("yes"));  // SetActive needs a bool
    bind(*receiver, "Recorder", "Toggle", true);
    button->click();
    EXPECT_THAT(journal.entries(), ElementsAre("Receiver:Toggle(true)"));
    // One line for each of the four misfits, in binding order, so the first is about Count.
    // Arguments are not converted: "yes" does not pass for a bool, and the popup stays as it was.
    EXPECT_EQ(diagnostics().size(), 4u);
    EXPECT_THAT(diagnostics()[0], HasSubstr("Recorder.Count takes int"));
    EXPECT_TRUE(popup->activeSelf());
}

TEST_F(ButtonBindingTest, ClickThatActivatesALevelRunsTheWholeChainOfStepsInsideTheClick) {
    // The level's enabling step spawns a bus, whose creation step shows the first checkpoint.
    SceneObject& level = recorded("Level");
    // Sets the flag before awakening, so Level and Checkpoint run no steps until something
    // activates them.
    level.setActiveFlag(false);
    SceneObject& checkpoint = recorded("Checkpoint", &level);
    checkpoint.setActiveFlag(false);
    world.awaken({&level});
    // Both hooks run inside click(), while the locals they capture by reference are alive. The
    // checkpoint is shown from within the bus's Awake, so its Awake and OnEnable come before the
    // bus's OnEnable.
    rec(level).onEnable = [&](Recorder&) {
        SceneObject& bus = recorded("Bus");
        rec(bus).onAwake = [&](Recorder&) { checkpoint.SetActive(true); };
        world.awaken({&bus});
    };
    bind(level, "GameObject", "SetActive", true);
    bind(*receiver, "Recorder", "Say", std::string("after"));
    button->click();
    EXPECT_THAT(journal.entries(), ElementsAre("Level:Awake", "Level:OnEnable", "Bus:Awake", "Checkpoint:Awake",
                                               "Checkpoint:OnEnable", "Bus:OnEnable", "Receiver:Say(after)"));
    journal.clear();
    // Start is not part of the chain: it waits for the next frame, and the three new objects each
    // get it once.
    world.step();
    EXPECT_EQ(journal.count("Level:Start") + journal.count("Bus:Start") + journal.count("Checkpoint:Start"), 3);
}

// A slider holds its value between its limits; a scene that gives them the wrong way round gets a
// defined value, not undefined behaviour.
class SliderTest : public WorldTest {};

TEST_F(SliderTest, HoldsItsValueBetweenItsLimitsEvenWhenTheyAreTheWrongWayRound) {
    struct Case {
        float min, max, value, held;
    };
    // With limits the wrong way round the lower one is looked at first. For 1..0, 0.5 is below 1
    // and gives 1; 2 is not below 1 but is above 0, so it gives 0. std::clamp is undefined for
    // such limits.
    const Case cases[] = {{0, 1, 0.5f, 0.5f}, {0, 1, 2, 1}, {0, 1, -1, 0},
                          {1, 0, 0.5f, 1},    {1, 0, 2, 0}, {1, 0, -1, 1}};
    SceneObject& o = object("Slider");
    auto& slider = world.addComponent<SliderWidget>(o);
    world.awaken({&o});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " given " << c.value);
        // One slider serves all the cases, so both limits must be in place before setValue holds
        // the value against them.
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.setValue(c.value);
        EXPECT_EQ(slider.value(), c.held);
    }
}

}  // namespace
}  // namespace br::engine::test
