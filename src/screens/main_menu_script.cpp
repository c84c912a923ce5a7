#include "screens/main_menu_script.h"

#include <string>

#include "game_common/prefs_keys.h"
#include "game_common/scene_checks.h"
#include "game_common/stored_values.h"
#include "platform/runtime.h"
#include "screens/showroom_prices.h"

namespace br {

namespace {
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kBuyGreen{0.0f, 1.0f, 0.0f, 1.0f};
}  // namespace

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

bool MainMenuScript::ownsCar(int index) {
    return index == 0 || readStoredInt(services().prefs, keys::buyKey(index)) != 0;
}

void MainMenuScript::ActivateCar() {
    setAllShown(*this, m_Cars, false, "m_Cars");
    setAllShown(*this, TractorSpecs, false, "TractorSpecs");
    if (GameObject* car = objectAt(*this, m_Cars, m_currentCar, "m_Cars")) car->SetActive(true);
    if (GameObject* card = objectAt(*this, TractorSpecs, m_currentCar, "TractorSpecs")) card->SetActive(true);

    const bool owned = ownsCar(m_currentCar);
    if (Text* caption = requireComponent(*this, m_BtnText, "m_BtnText")) {
        caption->setText(owned ? "Select" : "Buy");
        caption->setColor(owned ? kWhite : kBuyGreen);
    }
    if (owned)
        setLabelText(*this, m_Price, "", "m_Price");
    else if (auto line = priceLine(ShowroomSide::Menu, m_currentCar))
        setLabelText(*this, m_Price, std::string(*line), "m_Price");
}

void MainMenuScript::CarNext() {
    click();
    ++m_currentCar;
    if (m_currentCar >= static_cast<int>(m_Cars.size())) m_currentCar = 0;
    ActivateCar();
}

void MainMenuScript::CarPre() {
    click();
    if (m_currentCar <= 0)
        m_currentCar = static_cast<int>(m_Cars.size()) - 1;
    else
        --m_currentCar;
    ActivateCar();
}

void MainMenuScript::SelectOrBuy() {
    if (!requireComponent(*this, m_BtnText, "m_BtnText")) return;
    IPreferences* prefs = services().prefs;

    if (m_BtnText->text() == "Select") {
        click();
        writeStoredInt(prefs, keys::kCarSelected, m_currentCar);
    }
    if (!m_BtnText || m_BtnText->text() != "Buy") return;
    click();
    if (ownsCar(m_currentCar)) return;  // vehicle 0 is always owned

    const auto price = purchasePrice(ShowroomSide::Menu, m_currentCar);
    if (!price) {
        reportProblem(*this, "vehicle " + std::to_string(m_currentCar) +
                                 " has no price in this showroom and cannot be bought");
        return;
    }
    if (readStoredInt(prefs, keys::kTotalCoins) < *price) return;  // a short balance changes nothing
    writeStoredInt(prefs, keys::kTotalCoins, readStoredInt(prefs, keys::kTotalCoins) - *price);
    m_BtnText->setText("Select");
    m_BtnText->setColor(kWhite);
    writeStoredInt(prefs, keys::buyKey(m_currentCar), 1);
    setLabelText(*this, m_Price, "", "m_Price");
}

}  // namespace br
