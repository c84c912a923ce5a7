#include "camera_input/touch_poller.h"

#include <algorithm>

#include "platform/runtime.h"

namespace br {

void TouchPoller::Update() {
    InputController* receiver = inputController.get();
    if (!receiver)
        return missing_(*this, "inputController names no InputController (unset, or its object is gone): touches go nowhere");
    const IInput& input = *services().input;
    const int walked = std::min(input.touchCount(), touchLimit);
    for (int i = 0; i < walked; ++i) {
        const Touch t = input.touch(i);
        if (t.fingerId >= touchLimit) continue;
        switch (t.phase) {
            case TouchPhase::Began: receiver->OnTapBegan(t.position); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: receiver->OnTapHold(t.position); break;
            case TouchPhase::Ended: receiver->OnTapEnd(); break;
            case TouchPhase::Canceled: break;
        }
    }
}

}  // namespace br
