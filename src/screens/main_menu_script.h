// The main menu's showroom: browse the vehicles with their specification cards, buy them with coins
// and record the one chosen for play.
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

    std::vector<ObjectRef> m_Cars;
    int m_currentCar = 0;
    Ref<AudioSource> m_CLick;  // the click of every showroom button
    Ref<Text> m_BtnText;
    Ref<Text> m_Price;
    std::vector<ObjectRef> TractorSpecs;  // one card per vehicle, in the order of m_Cars

    void describe(Describer& d) override;
    void Start() override;

    void CarNext();
    void CarPre();
    void SelectOrBuy();

private:
    Showroom showroom();
    void ActivateCar();
    void click();
};

}  // namespace br
