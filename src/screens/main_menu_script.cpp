#include "screens/main_menu_script.h"

#include <string>

#include "game_common/prefs_keys.h"
#include "game_common/scene_checks.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "screens/showroom.h"

namespace br {

void MainMenuScript::describe(Describer& d) {
    d.field("m_Cars", m_Cars);
    d.field("m_currentCar", m_currentCar);
    d.field("m_CLick", m_CLick);
    d.field("m_BtnText", m_BtnText);
    d.field("m_Price", m_Price);
    d.field("TractorSpecs", TractorSpecs);
    d.op("CarNext", this, &MainMenuScript::CarNext);
    d.op("CarPre", this, &MainMenuScript::CarPre);
    d.op("SelectOrBuy", this, &MainMenuScript::SelectOrBuy);
}

void MainMenuScript::Start() { ActivateCar(); }

void MainMenuScript::click() {
    if (AudioSource* sound = requireComponent(*this, m_CLick, "m_CLick")) sound->Play();
}

Showroom MainMenuScript::showroom() {
    return Showroom(*this, ShowroomSide::Menu, {m_Cars, m_currentCar, m_BtnText, m_Price, &TractorSpecs});
}

void MainMenuScript::ActivateCar() { showroom().showCurrent(); }

void MainMenuScript::CarNext() {
    click();
    showroom().next();
    ActivateCar();
}

void MainMenuScript::CarPre() {
    click();
    showroom().previous();
    ActivateCar();
}

void MainMenuScript::SelectOrBuy() {
    if (!requireComponent(*this, m_BtnText, "m_BtnText")) return;

    if (m_BtnText->text() == "Select") {
        click();
        services().prefs->SetInt(keys::kCarSelected, m_currentCar);
    }
    if (!m_BtnText || m_BtnText->text() != "Buy") return;
    click();
    // Vehicle 0 is always owned; a missing price or a short balance changes nothing.
    if (!showroom().owns(m_currentCar)) showroom().buyCurrent();
}

}  // namespace br
