// A screen panel that asks for ads while it is shown: one promotional button picked at random,
// a rewarded ad, an interstitial, a medium rectangle, and the smart banner moved to the top.
#pragma once

#include <string>
#include <vector>

#include "platform/scene.h"

namespace br {

class CustomAdPanel final : public Component {
public:
    BR_COMPONENT_TYPE("CustomAdPanel")

    std::vector<ObjectRef> btns;
    bool showAd = false;
    bool isInter = false;
    bool isMeBannr = false;
    bool isbannerUp = false;
    int adPosition = 0;

    void describe(Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;
    void OpenURL(std::string url);
};

}  // namespace br
