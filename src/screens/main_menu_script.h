// The main menu: one panel shown at a time, the player's volume restored at start, the two outside
// links, and the showroom (browse the vehicles with their specification cards, buy them with coins
// and record the one chosen for play).
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/showroom.h"

namespace br {

class MainMenuScript final : public Component {
public:
    BR_COMPONENT_TYPE("MainMenuScript")

    std::vector<ObjectRef> m_Panels;  // exactly one shown at a time; 0 at start, 1 after Start
    std::vector<ObjectRef> m_Cars;
    int m_currentCar = 0;
    Ref<AudioSource> m_CLick;  // the click of every menu button
    Ref<Slider> m_VolumeSlider;
    Ref<Text> m_BtnText;
    Ref<Text> m_Price;
    std::vector<ObjectRef> TractorSpecs;  // one card per vehicle, in the order of m_Cars

    void describe(Describer& d) override;
    void Start() override;

    void ChangeToSpecific(int Number);
    void MainStartBtn();
    void BackBtn1();
    void RateUsButton();
    void MoreAppsButton();

    void CarNext();
    void CarPre();
    void SelectOrBuy();

private:
    Showroom showroom();
    void ActivateCar();
    void restoreVolume();
    void click();
};

}  // namespace br
