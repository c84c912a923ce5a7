// What the game scene's and the menu's showrooms share: which vehicles the player owns, the
// vehicle on show with its caption and price line, browsing, and buying the one on show. Each
// showroom builds one over its own scene fields whenever it needs it.
#pragma once

#include <vector>

#include "platform/preferences.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "screens/showroom_prices.h"

namespace br {

class Showroom {
public:
    struct Fields {
        std::vector<ObjectRef>& cars;
        int& current;  // index into cars of the vehicle on show
        Ref<Text>& caption;
        Ref<Text>& price;
        // One card per vehicle in the order of cars, shown with it; null where there are none.
        std::vector<ObjectRef>* cards = nullptr;
    };

    enum class Purchase { Bought, NoPrice, ShortOfCoins };

    Showroom(const Component& owner, ShowroomSide side, Fields fields);

    // Vehicle 0 is always owned; any other once its bought flag is stored.
    bool owns(int index) const;

    // Shows the current vehicle (and its card) alone, with "Select" in white when it is owned and
    // "Buy" in this side's colour with its price line when it is not.
    void showCurrent();

    // The next or previous vehicle, wrapping at either end.
    void next();
    void previous();

    // Pays for the current vehicle from the balance and stores it as bought; its caption turns to
    // "Select" in white and the price line empties. A vehicle without a price is reported; with
    // either of the other outcomes nothing changes.
    Purchase buyCurrent();

private:
    const Component& owner_;
    ShowroomSide side_;
    Fields fields_;
    IPreferences& prefs_;
};

}  // namespace br
