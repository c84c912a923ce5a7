/*
 * Browses and buys in the menu scene's showroom and checks captions, price lines, vehicle and card
 * objects, click sounds and stored values. It shares the TotalCoins, Buy and CarSelected keys with
 * the game scene but has its own prices and its own colour for the Buy caption. Selecting here
 * only records the choice, and buttons answer with a click sound. Options and preferences are set
 * before the scene starts, and a scene change needs a frame before the new scene is used.
 */
#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"

namespace br::test {
namespace {

class MenuShowroom : public GameSceneTest {
protected:
    int clicks() { return object("Menu/Click").GetComponent<engine::AudioSourceComponent>()->playCount; }
    const std::string& caption() { return text("Menu/Caption"); }
    const std::string& priceLine() { return text("Menu/Price"); }
    // Meant for unbought vehicles 1 to 5, so 2 gives the line with 12000$. The index is not
    // range-checked, and 0 would give a 0$ line where the menu shows an empty one.
    static std::string priceLineOf(int vehicle) {
        return "Need to Buy for price of " +
               std::to_string(std::vector<int>{0, 5000, 12000, 17500, 25000, 32000}[vehicle]) + "$";
    }
    // Steps on from the vehicle now shown, and each step clicks, so click counts have to be taken
    // after this call.
    void showVehicle(int index) {
        while (menu().m_currentCar != index) menu().CarNext();
    }
};

TEST_F(MenuShowroom, OpensOnTheScenesIndexWithItsCard) {
    menuOptions.startCar = 2;
    start(kMenuScene);
    for (int k = 0; k < 6; ++k) {
        // The specification card follows the vehicle: with index 2 both Car2 and Card2 are shown
        // and the others are hidden.
        EXPECT_EQ(shown("Cars/Car" + std::to_string(k)), k == 2) << k;
        EXPECT_EQ(shown("Specs/Card" + std::to_string(k)), k == 2) << k;
    }
    EXPECT_EQ(caption(), "Buy");
    EXPECT_EQ(color("Menu/Caption"), kBuyGreen);
    EXPECT_EQ(priceLine(), "Need to Buy for price of 12000$");
    // Opening the scene puts up a vehicle without a button press, so there is no click, no sound
    // played and no pulse.
    EXPECT_EQ(clicks(), 0);
    EXPECT_TRUE(audio.played().empty());
    EXPECT_EQ(haptics.total(), 0);
}

TEST_F(MenuShowroom, PriceLinesOfTheMenuSide) {
    start(kMenuScene);
    const char* lines[] = {"",
                           "Need to Buy for price of 5000$",
                           "Need to Buy for price of 12000$",
                           "Need to Buy for price of 17500$",
                           "Need to Buy for price of 25000$",
                           "Need to Buy for price of 32000$"};
    for (int index = 0; index < 6; ++index) {
        showVehicle(index);
        EXPECT_EQ(caption(), index == 0 ? "Select" : "Buy") << index;
        EXPECT_EQ(color("Menu/Caption"), index == 0 ? kWhite : kBuyGreen) << index;
        EXPECT_EQ(priceLine(), lines[index]) << index;
    }
}

TEST_F(MenuShowroom, PurchasesAtThePriceAndOneBelow) {
    struct Case {
        int vehicle, price, coins;
        bool bought;
    };
    // Exact price and one coin less again mark the edge: 5000 coins buy vehicle 1 and leave 0,
    // while 4999 stay untouched.
    for (const Case c : {Case{1, 5000, 5000, true}, Case{1, 5000, 4999, false}, Case{2, 12000, 12000, true},
                         Case{2, 12000, 11999, false}, Case{3, 17500, 17500, true}, Case{3, 17500, 17499, false},
                         Case{4, 25000, 25000, true}, Case{5, 32000, 32000, true}, Case{5, 32000, 31999, false}}) {
        // Removes the Buy key of the case before, which would otherwise make the same vehicle
        // already owned in the next one.
        prefs.DeleteAll();
        prefs.SetInt("TotalCoins", c.coins);
        relaunch(kMenuScene);
        showVehicle(c.vehicle);
        // Taken after browsing, which has already clicked: reaching vehicle 3 from 0 adds three.
        // The press then adds exactly one, whether or not the purchase goes through.
        const int before = clicks();
        call(menu(), "SelectOrBuy");
        const std::string what = "vehicle " + std::to_string(c.vehicle) + " with " + std::to_string(c.coins);
        EXPECT_EQ(clicks(), before + 1) << what;
        EXPECT_EQ(prefs.GetInt("TotalCoins"), c.bought ? c.coins - c.price : c.coins) << what;
        EXPECT_EQ(prefs.GetInt("Buy" + std::to_string(c.vehicle)), c.bought ? 1 : 0) << what;
        EXPECT_EQ(caption(), c.bought ? "Select" : "Buy") << what;
        EXPECT_EQ(color("Menu/Caption"), c.bought ? kWhite : kBuyGreen) << what;
        EXPECT_EQ(priceLine(), c.bought ? "" : priceLineOf(c.vehicle)) << what;
        EXPECT_FALSE(prefs.GetInt("CarSelected")) << what;  // buying selects nothing
    }
}

TEST_F(MenuShowroom, SelectRecordsTheChoiceOnly) {
    // Ownership is written straight to the preferences, so the press selects at once and no coins
    // are needed.
    prefs.SetInt("Buy3", 1);
    start(kMenuScene);
    showVehicle(3);
    EXPECT_EQ(caption(), "Select");
    const int before = clicks();
    menu().SelectOrBuy();
    EXPECT_EQ(clicks(), before + 1);
    EXPECT_EQ(prefs.GetInt("CarSelected"), 3);
    EXPECT_TRUE(shown("Cars/Car3"));
}

TEST_F(MenuShowroom, EveryButtonClicksAndBrowsingWrapsAround) {
    menuOptions.showroomCars = 3;
    start(kMenuScene);
    // The scene opens on vehicle 0 of three, so previous wraps to 2 and next wraps back to 0, with
    // the card following both times.
    menu().CarPre();
    EXPECT_EQ(menu().m_currentCar, 2);
    EXPECT_TRUE(shown("Specs/Card2"));
    menu().CarNext();
    EXPECT_EQ(menu().m_currentCar, 0);
    EXPECT_TRUE(shown("Specs/Card0"));
    EXPECT_FALSE(shown("Specs/Card2"));
    EXPECT_EQ(clicks(), 2);
    // Each click reaches the sound service as the clip and volume of the scene's click sound.
    EXPECT_EQ(audio.played(), (std::vector<RecordingAudio::Played>{{"click", 1.0f}, {"click", 1.0f}}));
}

TEST_F(MenuShowroom, AVehicleBoughtInTheGameSceneShowsAsOwned) {
    // Exactly the game scene's price for vehicle 1. The menu would ask 5000, so Select there comes
    // from the shared Buy1 key.
    prefs.SetInt("TotalCoins", 700);
    start();
    hud().PlayClick();
    hud().CarNext();
    hud().SelectOrBuy();
    ASSERT_EQ(prefs.GetInt("Buy1"), 1);
    world->LoadScene(kMenuScene);
    // The scene change needs this frame before menu() can be used.
    frames(1);
    showVehicle(1);
    EXPECT_EQ(caption(), "Select");
    EXPECT_EQ(color("Menu/Caption"), kWhite);
}

TEST_F(MenuShowroom, TooFewVehicleCardsAreReportedAndTheVehicleStillShows) {
    start(kMenuScene);
    // One card is left while the vehicles stay, so vehicle 1 has no card of its own.
    menu().TractorSpecs.resize(1);
    log.clear();
    menu().CarNext();
    EXPECT_TRUE(shown("Cars/Car1"));
    // The message counts in words: 1 entry here, where a list of two reads 2 entries.
    EXPECT_EQ(diagnosticsWith("MainMenuScript on Menu: TractorSpecs has no entry 1 (it holds 1 entry)").size(), 1u);
}

}  // namespace
}  // namespace br::test
