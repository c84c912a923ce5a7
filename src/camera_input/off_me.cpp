/*
 * Hides the object after a wait; each countdown carries its enabling's number and does nothing if
 * a newer one has begun.
 */
#include "camera_input/off_me.h"

#include "platform/runtime.h"

namespace br {

void OffMe::OnEnable() {
    ++enablings_;
    if (!isAutoOff) StartSequence(countdown(enablings_));
}

Sequence OffMe::countdown(unsigned enabling) {
    co_await Wait{_time};
    if (enabling == enablings_) gameObject().SetActive(false);
}

void OffMe::OffIt() {
    if (!isVerdictP) gameObject().SetActive(false);
}

}  // namespace br
