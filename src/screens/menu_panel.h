// A menu panel that shows one of its alternative buttons, drawn afresh each time the panel is
// shown, and asks the ad manager for a full-screen ad then.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

namespace br {

class MenuPanel final : public Component {
public:
    BR_COMPONENT_TYPE("MenuPanel")

    std::vector<ObjectRef> btns;  // one of them is shown at a time
    bool showAd = false;          // ask for a rewarded ad when shown
    bool isInter = false;         // otherwise ask for an interstitial when shown

    void describe(Describer& d) override;
    void OnEnable() override;

    void showAdd();
    void OpenURL(std::string url);
};

}  // namespace br
