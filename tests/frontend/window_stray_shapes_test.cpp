// Shapes a player should never see, checked on the window's pictures of the shipped game: a seated
// passenger poking out of the back of the bus after boarding, the kite over a moving bus drawn as a
// slab, dark blotches of shadow on the bus's roof, and the showroom's captions drawn over the bus. A scenario plays to
// each moment and takes the picture twice, with and without the thing in question, so the pixels that differ are
// exactly what it covers. The pictures stay in the build folder's screenshots/ for a person to see.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/ui_view.h"
#include "window_picture.h"
#include "window_scenario.h"
#include "window_shipped_game.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

// Pixels of `a` that differ from `b` by more than a shade, as a mask.
std::vector<bool> differing(const Picture& a, const Picture& b) {
    std::vector<bool> mask(static_cast<size_t>(a.width() * a.height()));
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            mask[static_cast<size_t>(y * a.width() + x)] =
                std::abs(p.r - q.r) > 24 || std::abs(p.g - q.g) > 24 || std::abs(p.b - q.b) > 24;
        }
    return mask;
}

int count(const std::vector<bool>& mask) {
    int n = 0;
    for (const bool on : mask) n += on;
    return n;
}

// The steps that start the first level from the game's showroom with bus `bus`, bought for the run.
std::string startWithBus(int bus) {
    std::string steps = "scene 1\npref-set int Buy" + std::to_string(bus) +
                        " 1\nscene 1\nframes 1\n"
                        "press Canvas/Panels/Start/Play\n";
    for (int n = 0; n < bus; ++n) steps += "press Canvas/Panels/Vehicles/Next\n";
    return steps +
           "press Canvas/Panels/Vehicles/SelectOrBuy\npress Canvas/Instructions1/Close\nframes 30\n"
           "expect-active Vehicles/Bus" +
           std::to_string(bus) + " true\n";
}

// The green of the last seated rider (Vehicles/BusN/Seated/Rider6), as the chase camera sees it.
bool riderGreen(Rgb c) { return c.g > 90 && c.g > c.r + 35 && c.g > c.b + 25; }

// The back of the bus from the chase camera, and the road just behind it, at 1280 x 720.
const Region kBehindTheBus{540, 360, 740, 600};

TEST(WindowMoments, AfterBoardingNoSeatedRiderShowsBehindTheBus) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string steps;
    for (const int bus : {0, 3}) {
        const std::string name = "after-boarding-bus" + std::to_string(bus);
        fs::remove(picture(name));
        const std::string path = "Vehicles/Bus" + std::to_string(bus);
        steps += startWithBus(bus) + "trigger-enter " + path +
                 " Levels/Level1/Pickups/Stop1/Stop\nseconds 6.5\n"
                 "expect-active " +
                 path + "/Seated/Rider6 true\npress Canvas/Instructions2/Close\nframes 30\n" + shot(name);
    }
    play(steps);
    for (const int bus : {0, 3}) {
        const Picture p(picture("after-boarding-bus" + std::to_string(bus)));
        ASSERT_TRUE(p.loaded()) << bus;
        EXPECT_EQ(countIn(p, kBehindTheBus, riderGreen), 0) << "Bus" << bus << ": a rider's green behind the bus";
    }
}

// The canopy's pixels three seconds into a drive from the start, the picture with it less the one
// without. The red slab it used to be covered 5787 of them at this frame (measured on this same
// scenario before it became a kite on a line).
constexpr int kSlabPixels = 5787;

TEST(WindowMoments, TheKiteOverAMovingBusCoversLessOfTheScreenThanTheSlabDid) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    for (const char* name : {"kite-up", "kite-hidden"}) fs::remove(picture(name));
    play(startWithBus(0) +
         "hold Canvas/Controls/Accelerate\nseconds 3\n"
         "expect-active Vehicles/Bus0/Paraglider/Canopy true\n" +
         shot("kite-up") + "deactivate Vehicles/Bus0/Paraglider/Canopy\n" + shot("kite-hidden"));
    const Picture up(picture("kite-up")), hidden(picture("kite-hidden"));
    ASSERT_TRUE(up.loaded() && hidden.loaded());
    const int kite = count(differing(up, hidden));
    EXPECT_GT(kite, 400) << "the kite is in the picture";
    EXPECT_LT(kite, kSlabPixels / 2) << "the kite covers " << kite << " pixels";
}

// The bus's roof seen from the chase camera at the start of the level (the kite folded), and its
// orange as the sun lights it and as a shadow darkens it.
const Region kRoof{585, 262, 695, 355};
bool roofOrange(Rgb c) { return c.r > 80 && c.g > 0.35 * c.r && c.g < 0.75 * c.r && c.b < 0.3 * c.r; }

TEST(WindowMoments, TheBusRoofIsEvenlyLitWithoutBlotchesOfItsOwnShadow) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    fs::remove(picture("roof"));
    play(startWithBus(0) + shot("roof"));
    const Picture p(picture("roof"));
    ASSERT_TRUE(p.loaded());
    const int lit = countIn(p, kRoof, [](Rgb c) { return roofOrange(c) && c.r >= 200; });
    const int shaded = countIn(p, kRoof, [](Rgb c) { return roofOrange(c) && c.r < 200; });
    EXPECT_GT(lit, kRoof.area() / 2) << "the roof fills the region";
    // The slab and the guidance arrow over the roof, and the wide filter reaching back into the
    // roof itself, each left a dark patch here: about a quarter of the roof was in shade.
    EXPECT_LT(shaded * 100, lit) << shaded << " shaded of " << lit + shaded << " pixels of roof";
}

struct Showroom {
    const char* name;
    int scene;
    const char* opener;  // the button that opens the showroom from the scene's first panel
    const char* next;    // its button to the next bus
    const char* cars;    // the holder of its CarN, each holding the Model on show
};

const std::vector<Showroom> kShowrooms = {
    {"menu-showroom", 0, "Canvas/Home/Start", "Canvas/Vehicles/Next", "Canvas/Vehicles/Cars"},
    {"game-showroom", 1, "Canvas/Panels/Start/Play", "Canvas/Panels/Vehicles/Next", "Garage"},
};
constexpr int kBuses = 6;

std::string showroomPicture(const Showroom& s, int bus, bool empty) {
    return std::string(s.name) + "-bus" + std::to_string(bus) + (empty ? "-empty" : "");
}

// Every text the showroom shows with bus `bus` (its name, its card, its price, the heading), as the
// window lays them out at 1280 x 720.
std::vector<UiItem> textsShown(const Showroom& s, int bus) {
    ShippedGame game(s.scene);
    game.world().runFrames(1);
    game.click(s.opener);
    for (int n = 0; n < bus; ++n) game.click(s.next);
    game.world().runFrames(1);
    std::vector<UiItem> out;
    for (const UiItem& item : collectUi(game.world(), 1280, 720).items)
        if (item.kind == UiItem::Kind::Text && !item.text.empty()) out.push_back(item);
    return out;
}

TEST(WindowMoments, TheShowroomsCaptionsStandBesideEachBusNeverOverIt) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    std::string steps;
    for (const Showroom& s : kShowrooms) {
        steps += "scene " + std::to_string(s.scene) + "\nframes 5\npress " + s.opener + "\nframes 30\n";
        for (int bus = 0; bus < kBuses; ++bus) {
            if (bus > 0) steps += "press " + std::string(s.next) + "\nframes 1\n";
            const std::string model = std::string(s.cars) + "/Car" + std::to_string(bus) + "/Model";
            steps += shot(showroomPicture(s, bus, false)) + "deactivate " + model + "\n" +
                     shot(showroomPicture(s, bus, true)) + "activate " + model + "\n";
        }
    }
    play(steps);
    for (const Showroom& s : kShowrooms)
        for (int bus = 0; bus < kBuses; ++bus) {
            SCOPED_TRACE(showroomPicture(s, bus, false));
            const Picture shown(picture(showroomPicture(s, bus, false))), empty(picture(showroomPicture(s, bus, true)));
            ASSERT_TRUE(shown.loaded() && empty.loaded());
            const std::vector<bool> drawn = differing(shown, empty);
            EXPECT_GT(count(drawn), 20000) << "the bus fills a good part of the picture";
            // Seen at three quarters, the bus shows its front and its side: far wider than high.
            int left = shown.width(), right = 0, top = shown.height(), bottom = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (drawn[static_cast<size_t>(y * shown.width() + x)]) {
                        left = std::min(left, x), right = std::max(right, x);
                        top = std::min(top, y), bottom = std::max(bottom, y);
                    }
            EXPECT_GT(right - left, 2 * (bottom - top)) << "the bus spans " << right - left << " x " << bottom - top;

            const std::vector<UiItem> texts = textsShown(s, bus);
            EXPECT_GE(texts.size(), 2u) << "the heading and the bus's name at least";
            for (const UiItem& text : texts) {
                const ScreenRect& r = text.rect;
                int met = 0;
                for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
                    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                        if (x >= 0 && y >= 0 && x < shown.width() && y < shown.height())
                            met += drawn[static_cast<size_t>(y * shown.width() + x)];
                EXPECT_EQ(met, 0) << "\"" << text.text << "\" at {" << r.x << ", " << r.y << ", " << r.w << ", " << r.h
                                  << "} meets " << met << " of the bus's pixels";
            }
        }
}

}  // namespace
}  // namespace br::app::window::test
