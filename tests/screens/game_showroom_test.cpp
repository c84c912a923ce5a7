/*
 * Browses the vehicle showroom of the game scene, presses its buttons, and checks the labels, the
 * stored coins and purchases, and which objects are on screen. Options and preferences are set
 * before the scene starts; a test then steps to a vehicle, presses, and reads the result by object
 * path or preference key. Ownership lives in the Buy keys, the balance in TotalCoins and the
 * choice in CarSelected, so these outlast a change of scene. Prices are written out as literals,
 * so a change to the game's price table has to be repeated here.
 */
#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"

namespace br::test {
namespace {

class GameShowroom : public GameSceneTest {
protected:
    // The showroom opened on vehicle `index`.
    void showVehicle(int index) {
        // PlayClick opens the vehicle panel, and CarNext then steps forward until the index
        // matches. Stepping wraps, so a lower index is reached too: among six vehicles, going from
        // 4 to 1 passes 5 and 0. The index must be one the showroom has, or the loop finds no
        // match to end on.
        hud().PlayClick();
        while (hud().m_currentCar != index) hud().CarNext();
    }
    const std::string& caption() { return text("Canvas/Panels/Vehicles/Caption"); }
    const std::string& priceLine() { return text("Canvas/Panels/Vehicles/Price"); }
};

TEST_F(GameShowroom, PriceLinesAndCaptionsOfUnboughtVehicles) {
    start();
    // Indexed by vehicle. Entry 0 is empty because vehicle 0 is owned from the start and has no
    // price to show.
    const char* lines[] = {"",
                           "Need to Buy for price of 700$",
                           "Need to Buy for price of 1000$",
                           "Need to Buy for price of 1500$",
                           "Need to Buy for price of 25000$",
                           "Need to Buy for price of 32000$"};
    for (int index = 0; index < 6; ++index) {
        showVehicle(index);
        EXPECT_EQ(caption(), index == 0 ? "Select" : "Buy") << index;
        EXPECT_EQ(color("Canvas/Panels/Vehicles/Caption"), index == 0 ? kWhite : kBuyYellow) << index;
        EXPECT_EQ(priceLine(), lines[index]) << index;
        // One vehicle stands on the stage at a time: for index 2, Car2 is shown and the other five
        // are hidden.
        for (int k = 0; k < 6; ++k) EXPECT_EQ(shown("Garage/Car" + std::to_string(k)), k == index) << index;
    }
}

TEST_F(GameShowroom, VehicleZeroIsOwnedOnAFreshInstall) {
    // Opening on vehicle 1 means vehicle 0 is reached by browsing, so its ownership does not
    // depend on being the vehicle the scene opens with.
    options.startCar = 1;
    start();
    showVehicle(0);
    EXPECT_EQ(caption(), "Select");
    EXPECT_EQ(priceLine(), "");
}

TEST_F(GameShowroom, PurchasesAtThePriceAndOneBelow) {
    struct Case {
        int vehicle, price, coins;
        bool bought;
    };
    // Vehicles are tried with exactly the price and with one coin less, which pins the rule to
    // balance >= price: 700 coins buy vehicle 1 and leave 0, 699 buy nothing. The last case has
    // coins to spare, 40000 - 32000 = 8000, which tells subtracting the price apart from emptying
    // the balance.
    for (const Case c : {Case{1, 700, 700, true}, Case{1, 700, 699, false}, Case{2, 1000, 1000, true},
                         Case{2, 1000, 999, false}, Case{3, 1500, 1500, true}, Case{3, 1500, 1499, false},
                         Case{4, 25000, 25000, true}, Case{4, 25000, 24999, false}, Case{5, 32000, 32000, true},
                         Case{5, 32000, 31999, false}, Case{5, 32000, 40000, true}}) {
        // Without this, Buy1 from the 700-coin case would still be set and the 699-coin case would
        // find vehicle 1 already owned. The balance is written after the wipe and before the
        // relaunch, so the new scene starts with it.
        prefs.DeleteAll();
        prefs.SetInt("TotalCoins", c.coins);
        relaunch();
        showVehicle(c.vehicle);
        call(hud(), "SelectOrBuy");
        const std::string what = "vehicle " + std::to_string(c.vehicle) + " with " + std::to_string(c.coins);
        if (c.bought) {
            EXPECT_EQ(prefs.GetInt("TotalCoins"), c.coins - c.price) << what;
            EXPECT_EQ(prefs.GetInt("Buy" + std::to_string(c.vehicle)), 1) << what;
            EXPECT_EQ(caption(), "Select") << what;
            EXPECT_EQ(color("Canvas/Panels/Vehicles/Caption"), kWhite) << what;
            EXPECT_EQ(priceLine(), "") << what;
            // Both coin labels show the balance after the purchase.
            EXPECT_EQ(text("Canvas/HUD/Money"), std::to_string(c.coins - c.price)) << what;
            EXPECT_EQ(text("Canvas/Money2"), std::to_string(c.coins - c.price)) << what;
            EXPECT_FALSE(shown("Canvas/NotEnoughCoins")) << what;
        } else {
            EXPECT_EQ(prefs.GetInt("TotalCoins"), c.coins) << what;
            EXPECT_EQ(prefs.GetInt("Buy" + std::to_string(c.vehicle)), 0) << what;
            EXPECT_EQ(caption(), "Buy") << what;
            EXPECT_TRUE(shown("Canvas/NotEnoughCoins")) << what;
            EXPECT_EQ(text("Canvas/HUD/Money"), std::to_string(c.coins)) << what;
        }
        EXPECT_FALSE(shown("Levels/Level0")) << what;  // a purchase does not start play
    }
}

TEST_F(GameShowroom, ABoughtVehicleIsSelectedByTheNextPressAndDrivenAtOnce) {
    prefs.SetInt("TotalCoins", 700);
    start();
    showVehicle(1);
    hud().SelectOrBuy();
    // Stops here if the purchase failed, because the second press would then be another attempt to
    // buy and the checks below would fail for the wrong reason.
    ASSERT_EQ(caption(), "Select");
    // The log position is taken and the pulses are cleared after the purchase, so the checks below
    // see only what the second press did.
    const std::size_t from = log.lines().size();
    haptics.clear();
    hud().SelectOrBuy();
    EXPECT_EQ(prefs.GetInt("CarSelected"), 1);
    EXPECT_EQ(GameManager::VehicleNumber, 1);
    EXPECT_TRUE(shown("Levels/Level0"));
    EXPECT_TRUE(shown("Vehicles/Bus1"));
    EXPECT_FALSE(shown("Vehicles/Bus0"));
    EXPECT_TRUE(shown("FollowCamera"));
    // An active camera is not enough: it must follow the controller of the vehicle just chosen.
    EXPECT_EQ(object("FollowCamera").GetComponent<FollowCamera>()->target(),
              object("Vehicles/Bus1").GetComponent<VehicleController>());
    EXPECT_FALSE(shown("Canvas/Panels/Start"));
    EXPECT_FALSE(shown("Canvas/Panels/Vehicles"));
    EXPECT_FALSE(shown("Garage"));
    EXPECT_TRUE(shown("Canvas/Instructions1"));
    EXPECT_EQ(haptics.mediumCount(), 1);
    const auto lines = gameLinesSince(from);
    // Guards back(), which must not be called on an empty vector.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "panel HUD");
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 0);  // selecting costs nothing
}

TEST_F(GameShowroom, NextAndPreviousWrapAround) {
    // Three vehicles, opened on the last: next from 2 wraps to 0, previous from 0 wraps to 2, and
    // previous from 2 is a plain step to 1.
    options.showroomCars = 3;
    options.startCar = 2;
    start();
    call(hud(), "CarNext");
    EXPECT_EQ(hud().m_currentCar, 0);
    call(hud(), "CarPre");
    EXPECT_EQ(hud().m_currentCar, 2);
    call(hud(), "CarPre");
    EXPECT_EQ(hud().m_currentCar, 1);
    EXPECT_TRUE(shown("Garage/Car1"));
    EXPECT_FALSE(shown("Garage/Car2"));
}

TEST_F(GameShowroom, EveryShowPulsesAndKeepsTheFollowCameraOff) {
    start();
    hud().PlayClick();
    // Cleared after PlayClick, so the two pulses counted are one for CarNext and one for CarPre.
    haptics.clear();
    hud().CarNext();
    hud().CarPre();
    EXPECT_EQ(haptics.mediumCount(), 2);
    EXPECT_FALSE(shown("FollowCamera"));
    EXPECT_TRUE(shown("Garage"));
}

TEST_F(GameShowroom, AVehicleBoughtInTheMenuShowsAsOwned) {
    prefs.SetInt("TotalCoins", 5000);
    start(kMenuScene);
    menu().CarNext();
    menu().SelectOrBuy();
    // The menu asks 5000 for vehicle 1 where this showroom asks 700, but both scenes use the same
    // Buy1 key, so one purchase counts in both.
    ASSERT_EQ(prefs.GetInt("Buy1"), 1);
    world->LoadScene(kGameScene);
    frames(1);
    showVehicle(1);
    EXPECT_EQ(caption(), "Select");
    EXPECT_EQ(priceLine(), "");
}

TEST_F(GameShowroom, AVehicleBeyondThePriceTableCannotBeBought) {
    // Seven vehicles stand against prices for 0 to 5, so vehicle 6 can be shown but has no price.
    // The balance is above every price in the table, so the refusal comes from the missing price
    // and not from a lack of coins.
    options.showroomCars = 7;
    prefs.SetInt("TotalCoins", 99999);
    start();
    showVehicle(5);
    // A copy, because priceLine() returns a reference and would follow any change CarNext makes to
    // the label.
    const std::string previousLine = priceLine();
    hud().CarNext();
    EXPECT_EQ(priceLine(), previousLine);  // no line of its own
    // Drops whatever browsing logged, so the single report counted below belongs to the press.
    log.clear();
    hud().SelectOrBuy();
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 99999);
    EXPECT_EQ(prefs.GetInt("Buy6"), 0);
    EXPECT_TRUE(shown("Canvas/NotEnoughCoins"));
    EXPECT_EQ(diagnosticsWith("vehicle 6 has no price").size(), 1u);
}

}  // namespace
}  // namespace br::test
