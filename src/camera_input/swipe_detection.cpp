/*
 * Follows the first entry of the touch list and judges the swipe only when it lifts, with
 * firstPressPos holding the start between frames. An up swipe leaves the detector armed.
 */
#include "camera_input/swipe_detection.h"

#include "camera_input/look_math.h"
#include "platform/runtime.h"

namespace br {

void SwipeDetection::Update() {
    if (!CheckSwipe) return;
    const IInput& input = *services().input;
    if (input.touchCount() == 0) return;
    const Touch t = input.touch(0);
    if (t.phase == TouchPhase::Began) firstPressPos = t.position;
    if (t.phase != TouchPhase::Ended) return;
    secondPressPos = t.position;
    currentSwipe = look::normalised(secondPressPos - firstPressPos);
    // A move of (30, 60) has a unit x of about 0.45 and counts; (30, 40) gives 0.6 and does not.
    const bool nearVertical = -0.5f < currentSwipe.x && currentSwipe.x < 0.5f;
    if (currentSwipe.y > 0 && nearVertical) Log("up swipe");
    if (currentSwipe.y < 0 && nearVertical) {
        Log("down swipe");
        CheckSwipe = false;
    }
}

}  // namespace br
