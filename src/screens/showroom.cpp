/*
 * Works out ownership, display, browsing and purchase for the showroom of either scene. The stored
 * bought flags decide what is owned, and the side picks the price table and the Buy colour.
 * Browsing only moves the index, so callers follow it with showCurrent to bring the picture,
 * caption and price into line.
 */
#include "screens/showroom.h"

#include <string>

#include "game_common/prefs_keys.h"
#include "game_common/scene_checks.h"
#include "platform/runtime.h"

namespace br {

namespace {
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kGameSceneBuy{1.0f, 0.92156863f, 0.015686275f, 1.0f};  // yellow
constexpr Color kMenuBuy{0.0f, 1.0f, 0.0f, 1.0f};                      // green
}  // namespace

// The fields are references into the owner, so a Showroom can be built for one call and dropped: a
// changed index stays in the owner's m_currentCar.
Showroom::Showroom(const Component& owner, ShowroomSide side, Fields fields)
    : owner_(owner), side_(side), fields_(fields), prefs_(*owner.services().prefs) {}

bool Showroom::owns(int index) const { return index == 0 || prefs_.GetInt(keys::buyKey(index)) != 0; }

void Showroom::showCurrent() {
    const int current = fields_.current;
    setAllShown(owner_, fields_.cars, false, "m_Cars");
    if (fields_.cards) setAllShown(owner_, *fields_.cards, false, "TractorSpecs");
    if (GameObject* car = objectAt(owner_, fields_.cars, current, "m_Cars")) car->SetActive(true);
    if (fields_.cards)
        if (GameObject* card = objectAt(owner_, *fields_.cards, current, "TractorSpecs")) card->SetActive(true);

    const bool owned = owns(current);
    if (Text* caption = requireComponent(owner_, fields_.caption, "m_BtnText")) {
        caption->setText(owned ? "Select" : "Buy");
        caption->setColor(owned ? kWhite : side_ == ShowroomSide::GameScene ? kGameSceneBuy : kMenuBuy);
    }
    // An owned vehicle clears the line, so no price is left over from the vehicle shown before.
    if (owned)
        setLabelText(owner_, fields_.price, "", "m_Price");
    else if (auto line = priceLine(side_, current))
        setLabelText(owner_, fields_.price, std::string(*line), "m_Price");
}

void Showroom::next() {
    // With three vehicles, going on from index 2 gives 3, which wraps to 0; going back from 0
    // gives 2.
    ++fields_.current;
    if (fields_.current >= static_cast<int>(fields_.cars.size())) fields_.current = 0;
}

void Showroom::previous() {
    if (fields_.current <= 0)
        fields_.current = static_cast<int>(fields_.cars.size()) - 1;
    else
        --fields_.current;
}

// Ownership is not checked here: the caller asks owns first, since a second call for the same
// vehicle would take its price again.
Showroom::Purchase Showroom::buyCurrent() {
    const int current = fields_.current;
    const auto price = purchasePrice(side_, current);
    if (!price) {
        reportProblem(owner_,
                      "vehicle " + std::to_string(current) + " has no price in this showroom and cannot be bought");
        return Purchase::NoPrice;
    }
    // The check and the payment are one step of the store: another instance of the game spending
    // from the same balance cannot pass the same check in between.
    if (!prefs_.TakeInt(keys::kTotalCoins, *price)) return Purchase::ShortOfCoins;
    if (Text* caption = fields_.caption.get()) {
        caption->setText("Select");
        caption->setColor(kWhite);
    }
    // Stored only after the payment went through, so a short balance leaves no bought flag behind.
    prefs_.SetInt(keys::buyKey(current), 1);
    setLabelText(owner_, fields_.price, "", "m_Price");
    return Purchase::Bought;
}

}  // namespace br
