/*
 * Each frame walks the current touches and turns each one's phase into a tap call on a single
 * MovementController.
 */
#include "camera_input/touch_drag_forwarder.h"

#include "camera_input/touches_under_limit.h"
#include "platform/runtime.h"

namespace br {

void TouchDragForwarder::Update() {
    MovementController* receiver = movementController.get();
    if (!receiver)
        return missing_(
            *this, "movementController names no MovementController (unset, or its object is gone): drags go nowhere");
    forEachTouchUnderLimit(*services().input, touchLimit, [&](const Touch& t) {
        switch (t.phase) {
            case TouchPhase::Began: receiver->OnTapBegain(); break;
            case TouchPhase::Moved:
            // A finger at rest is passed on too, so the receiver still pulls its object back
            // inside the window.
            case TouchPhase::Stationary: receiver->OnTapHold(t.deltaPosition); break;
            case TouchPhase::Ended: receiver->OnTapEnd(); break;
            // No OnTapEnd follows a canceled touch.
            case TouchPhase::Canceled: break;
        }
    });
}

}  // namespace br
