/*
 * Resolves the receiver once a frame, then turns the phase of each admitted touch into at most one
 * call on it.
 */
#include "camera_input/touch_poller.h"

#include "camera_input/touches_under_limit.h"
#include "platform/runtime.h"

namespace br {

void TouchPoller::Update() {
    InputController* receiver = inputController.get();
    if (!receiver)
        return missing_(*this,
                        "inputController names no InputController (unset, or its object is gone): touches go nowhere");
    // With touchLimit 2, fingers 0 and 1 can get through and finger 2 is skipped; a limit of 0
    // walks nothing.
    forEachTouchUnderLimit(*services().input, touchLimit, [&](const Touch& t) {
        switch (t.phase) {
            case TouchPhase::Began: receiver->OnTapBegan(t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: receiver->OnTapHold(t.position); break;
            case TouchPhase::Ended: receiver->OnTapEnd(); break;
            case TouchPhase::Canceled: break;
        }
    });
}

}  // namespace br
