#include "session/ad_pause.h"

namespace br::app {

void FullScreenAdPause::follow() {
    const bool shown = adShown();
    // Asks the pause, not a flag of its own: leaving the scene lets every reason go.
    if (shown && !pause_.holds(PauseReason::FullScreenAd)) {
        if (letGo_) letGo_();
        pause_.hold(PauseReason::FullScreenAd);
    } else if (!shown && pause_.holds(PauseReason::FullScreenAd)) {
        pause_.release(PauseReason::FullScreenAd);
    }
}

}  // namespace br::app
