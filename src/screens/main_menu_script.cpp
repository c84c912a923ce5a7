#include "screens/main_menu_script.h"

#include <string>

#include "game_common/prefs_keys.h"
#include "game_common/scene_checks.h"
#include "platform/app_settings.h"
#include "platform/audio.h"
#include "platform/links.h"
#include "platform/preferences.h"
#include "platform/runtime.h"
#include "screens/showroom.h"

namespace br {

void MainMenuScript::describe(Describer& d) {
    d.field("m_Panels", m_Panels);
    d.field("m_Cars", m_Cars);
    d.field("m_currentCar", m_currentCar, FieldRule::atLeast(0).about("an index of m_Cars"));
    d.field("m_CLick", m_CLick);
    d.field("m_BtnText", m_BtnText);
    d.field("m_Price", m_Price);
    d.field("TractorSpecs", TractorSpecs);
    d.field("m_VolumeSlider", m_VolumeSlider);
    d.op("ChangeToSpecific", this, &MainMenuScript::ChangeToSpecific);
    d.op("MainStartBtn", this, &MainMenuScript::MainStartBtn);
    d.op("BackBtn1", this, &MainMenuScript::BackBtn1);
    d.op("RateUsButton", this, &MainMenuScript::RateUsButton);
    d.op("MoreAppsButton", this, &MainMenuScript::MoreAppsButton);
    d.op("CarNext", this, &MainMenuScript::CarNext);
    d.op("CarPre", this, &MainMenuScript::CarPre);
    d.op("SelectOrBuy", this, &MainMenuScript::SelectOrBuy);
}

void MainMenuScript::Start() {
    ChangeToSpecific(0);
    restoreVolume();
    ActivateCar();
    // No operation answers to this name, so the runtime only notes it: a player in the menu is
    // never interrupted by an ad they did not ask for.
    Invoke("showAd", 5.0f);
}

// The stored value is the player's volume, beneath the master volume that the sound toggle sets
// at every level start; 0.0 means it was never set (the slider's lowest stop stores just above it).
void MainMenuScript::restoreVolume() {
    IPreferences& prefs = *services().prefs;
    IAudio& audio = *services().audio;
    Slider* slider = requireComponent(*this, m_VolumeSlider, "m_VolumeSlider");
    if (prefs.GetFloat(keys::kVolume) == 0.0f) {
        audio.setPlayerVolume(1.0f);
        if (slider) slider->setValue(1.0f);
    } else {
        audio.setPlayerVolume(prefs.GetFloat(keys::kVolume));
        if (slider) slider->setValue(prefs.GetFloat(keys::kVolume));
    }
}

void MainMenuScript::ChangeToSpecific(int Number) {
    setAllShown(*this, m_Panels, false, "m_Panels");
    if (GameObject* panel = objectAt(*this, m_Panels, Number, "m_Panels")) panel->SetActive(true);
}

void MainMenuScript::MainStartBtn() {
    click();
    ChangeToSpecific(1);
}

void MainMenuScript::BackBtn1() {
    click();
    ChangeToSpecific(0);
}

void MainMenuScript::RateUsButton() { services().links->open(services().settings->rateUsLink()); }

void MainMenuScript::MoreAppsButton() { services().links->open(services().settings->moreAppsLink()); }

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
