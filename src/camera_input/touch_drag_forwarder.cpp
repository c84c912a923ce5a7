#include "camera_input/touch_drag_forwarder.h"

#include <algorithm>

#include "platform/runtime.h"

namespace br {

void TouchDragForwarder::Update() {
    MovementController* receiver = movementController.get();
    if (!receiver)
        return missing_(*this, "movementController names no MovementController (unset, or its object is gone): drags go nowhere");
    const IInput& input = *services().input;
    const int walked = std::min(input.touchCount(), touchLimit);
    for (int i = 0; i < walked; ++i) {
        const Touch t = input.touch(i);
        if (t.fingerId >= touchLimit) continue;
        switch (t.phase) {
            case TouchPhase::Began: receiver->OnTapBegain(); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: receiver->OnTapHold(t.deltaPosition); break;
            case TouchPhase::Ended: receiver->OnTapEnd(); break;
            case TouchPhase::Canceled: break;
        }
    }
}

}  // namespace br
