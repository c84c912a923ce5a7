/*
 * Slides an object within a small fixed window by the vector each hold call hands in, and offers
 * its settings and tap handlers by name.
 */
#include "camera_input/movement_controller.h"

namespace br {

void MovementController::describe(Describer& d) {
    // The enum travels through an int, loaded before the field call and read back after it, so a
    // value written by the describer takes effect; anything but 1 becomes option1.
    toolOptionField_ = static_cast<int>(toolOption);
    d.field("toolOption", toolOptionField_, FieldRule::oneOf({0, 1}));
    toolOption = toolOptionField_ == 1 ? ToolOption::option2 : ToolOption::option1;
    d.field("speedModifier", speedModifier);
    d.field("actionRequired", actionRequired);
    d.op("OnTapBegain", this, &MovementController::OnTapBegain);
    d.op("OnTapEnd", this, &MovementController::OnTapEnd);
    d.call("OnTapHold", this, &MovementController::OnTapHold);
}

void MovementController::OnTapHold(Vec2 pos) {
    if (!actionRequired) return;
    Vec3 p = transform().position();
    // Only a start inside the window is moved; from outside, the object is just pulled to the
    // nearest edge. From x = 0, a pos.x of 5 at -0.04 gives 0.2, which is cut to 0.1.
    if (-0.25f <= p.x && p.x <= 0.1f && 1.1f <= p.y && p.y <= 1.6f)
        p = {p.x - pos.x * speedModifier, p.y + pos.y * speedModifier, p.z};
    if (p.x >= 0.1f) p.x = 0.1f;
    if (p.x <= -0.25f) p.x = -0.25f;
    if (p.y >= 1.6f) p.y = 1.6f;
    if (p.y <= 1.1f) p.y = 1.1f;
    transform().setPosition(p);
}

}  // namespace br
