// What buying a bus gives: on flat ground each dearer bus of the shipped six gets to 40 km/h
// sooner and has a higher top speed, the dearest at least a quarter sooner than the first; and the
// menu's card says what the bus really does.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "tools/drive/shipped_bus.h"

namespace br::app {
namespace {

using test_drive::ShippedBus;

struct Figures {
    float to40 = 0;  // seconds from standing, full throttle
    float top = 0;   // km/h after a long run
};

Figures measure(int index) {
    ShippedBus b(index);
    Figures f;
    if (!b.loaded || !b.bus) return f;
    int frames = 0;
    while (b.bus->speed() < 40 && frames < 60 * 60) {
        b.controlsFor(1.0f / 60, {.throttle = 1});
        ++frames;
    }
    f.to40 = static_cast<float>(frames) / 60;
    b.controlsFor(45, {.throttle = 1});
    f.top = b.bus->speed();
    return f;
}

// The cards' texts, in the menu's order ("... 0-40 km/h in 9.4 s ...").
std::vector<float> cardTimes() {
    std::ifstream in(std::filesystem::path(BR_SOURCE_DIR) / "content/scenes/menu.scene.json");
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    std::vector<float> times;
    const std::regex card(R"(0-40 km/h in ([0-9.]+) s)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), card); it != std::sregex_iterator(); ++it)
        times.push_back(std::stof((*it)[1]));
    return times;
}

TEST(ShippedBusFigures, DearerBusesPullAwayFasterAndGoFasterAndTheCardsSaySo) {
    std::vector<Figures> all;
    for (int i = 0; i < 6; ++i) all.push_back(measure(i));
    const std::vector<float> cards = cardTimes();
    ASSERT_EQ(cards.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE("Bus" + std::to_string(i));
        EXPECT_NEAR(all[i].to40, cards[i], 0.3f) << "the card's 0-40 km/h";
        if (i > 0) {
            EXPECT_LT(all[i].to40, all[i - 1].to40);
            EXPECT_GT(all[i].top, all[i - 1].top);
        }
    }
    EXPECT_LE(all.back().to40, 0.75f * all.front().to40) << "the dearest gets to 40 km/h a quarter sooner";
}

}  // namespace
}  // namespace br::app
