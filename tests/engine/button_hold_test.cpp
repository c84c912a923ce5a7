// Held buttons: pointer down and up mark the button pressed, tell the listeners on its object and
// run its bindings; the driving inputs follow held driving buttons, several at once.
#include <gtest/gtest.h>

#include "engine/builtin_components.h"
#include "platform/null/kinematic_vehicle.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

class PressProbe final : public Component, public PointerListener {
public:
    BR_COMPONENT_TYPE("PressProbe")
    Journal* journal = nullptr;
    Ref<Button> button;
    void OnPointerDown() override { journal->add(std::string("down, pressed ") + (button->pressed() ? "yes" : "no")); }
    void OnPointerUp() override { journal->add(std::string("up, pressed ") + (button->pressed() ? "yes" : "no")); }
};

class ButtonHoldTest : public WorldTest {
protected:
    SceneObject& panel = object("Panel");

    ButtonWidget& button(const std::string& name) {
        SceneObject& o = object(name, &panel);
        auto& b = world.addComponent<ButtonWidget>(o);
        auto& p = world.addComponent<PressProbe>(o);
        p.journal = &journal;
        p.button = Ref<Button>(&b);
        return b;
    }
};

TEST_F(ButtonHoldTest, DownAndUpMarkTheButtonBeforeTellingItsListeners) {
    ButtonWidget& go = button("Go");
    world.awaken({&panel});
    go.pointerDown();
    EXPECT_TRUE(go.pressed());
    go.pointerDown();  // a second down changes nothing
    go.pointerUp();
    go.pointerUp();  // nor a second up
    EXPECT_FALSE(go.pressed());
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"down, pressed yes", "up, pressed no"}));
}

TEST_F(ButtonHoldTest, AHiddenButtonTakesNoPressAndLetsGoQuietly) {
    ButtonWidget& go = button("Go");
    world.awaken({&panel});
    panel.SetActive(false);
    go.pointerDown();
    EXPECT_FALSE(go.pressed());

    panel.SetActive(true);
    go.pointerDown();
    panel.SetActive(false);  // hidden while held
    EXPECT_FALSE(go.pressed());
    go.pointerUp();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"down, pressed yes"}));
}

TEST_F(ButtonHoldTest, DrivingInputsFollowHeldButtonsOnlyWhenOneChanges) {
    ButtonWidget& go = button("Go");
    ButtonWidget& left = button("Left");
    ButtonWidget& right = button("Right");
    SceneObject& bus = object("Bus");
    auto& vehicle = world.addComponent<null::KinematicVehicle>(bus);
    SceneObject& controls = object("Controls");
    auto& inputs = world.addComponent<DrivingInputs>(controls);
    inputs.throttle = Ref<Button>(&go);
    inputs.left = Ref<Button>(&left);
    inputs.right = Ref<Button>(&right);
    world.awaken({&panel, &bus, &controls});
    world.step();

    go.pointerDown();
    left.pointerDown();  // two held together
    world.runFrames(30);
    EXPECT_GT(vehicle.speed(), 0);
    EXPECT_LT(bus.transform().rotation().y, 0);  // turned left

    // An input set by something else stands until a button changes.
    vehicle.setThrottleInput(0);
    vehicle.setBrakeInput(1);
    world.runFrames(60);
    EXPECT_EQ(vehicle.speed(), 0);
    go.pointerUp();
    world.step();
    go.pointerDown();
    vehicle.setBrakeInput(0);
    world.runFrames(10);
    EXPECT_GT(vehicle.speed(), 0);

    // Controls hidden while a button is held let its input go; the bus coasts to a stop.
    controls.SetActive(false);
    vehicle.setBrakeInput(1);
    world.runFrames(120);
    EXPECT_EQ(vehicle.speed(), 0);
    vehicle.setBrakeInput(0);
    world.runFrames(10);
    EXPECT_EQ(vehicle.speed(), 0);
}

}  // namespace
}  // namespace br::engine::test
