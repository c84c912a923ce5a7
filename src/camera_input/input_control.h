// Turns look input into the two look values the free-look camera reads, once per physics step:
// the joystick's look axes through a response curve (sign kept, size squared) and a dead zone, plus
// on a phone a linear term of the same axes, or on a desktop the mouse's movement.
#pragma once

#include <string>

#include "platform/input.h"
#include "platform/scene.h"

namespace br {

class InputControl final : public Component {
public:
    BR_COMPONENT_TYPE("InputControl")

    // The last one created.
    inline static Ref<InputControl> instance;

    float deadzone = 0.2f;
    float lookX = 0, lookY = 0;
    std::string moveStringX = "Joystick Move X", moveStringY = "Joystick Move Y";
    std::string lookStringX = "Joystick Look X", lookStringY = "Joystick Look Y";
    bool mobileInput = false;
    float mSensitivityLookX = 1, mSensitivityLookY = 1;
    float accelerationInputF = 8;
    float accelerationSpeedSmoothF = 1;
    float accelerationValueBASIC = 1;

    void Awake() override { instance = Ref<InputControl>(this); }
    void FixedUpdate() override;
    float AccelerateInput(float input) const;
    float basicValue(float value) const;

    void describe(Describer& d) override {
        d.field("deadzone", deadzone, FieldRule::between(0, 1).about("look input shorter than this is none"));
        d.field("lookX", lookX);
        d.field("lookY", lookY);
        d.field("moveStringX", moveStringX);
        d.field("moveStringY", moveStringY);
        d.field("lookStringX", lookStringX);
        d.field("lookStringY", lookStringY);
        d.field("mobileInput", mobileInput);
        d.field("mSensitivityLookX", mSensitivityLookX);
        d.field("mSensitivityLookY", mSensitivityLookY);
        d.field("accelerationInputF", accelerationInputF);
        d.field("accelerationSpeedSmoothF", accelerationSpeedSmoothF);
        d.field("accelerationValueBASIC", accelerationValueBASIC);
    }

    static void resetProcessState() { instance = {}; }

private:
    Vec2 lookInput;
};

}  // namespace br
