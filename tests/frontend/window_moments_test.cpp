// The shipped game's moments as a player sees them: a scenario plays to each one and its
// `screenshot` step saves the window's picture, in a real window under Xvfb (one of them at
// 1920 x 1080). Each picture is checked where the thing that marks the moment is drawn. The
// pictures stay in the build folder's screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "window_picture.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = fs::path(BR_BINARY_DIR) / "busroute";
const fs::path kPictures = fs::path(BR_BINARY_DIR) / "screenshots";

bool haveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }
std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

bool green(Rgb c) { return c.g > 110 && c.g > c.r + 50 && c.g > c.b + 40; }
bool yellow(Rgb c) { return c.r > 200 && c.g > 170 && c.b < 90; }
bool red(Rgb c) { return c.r > 190 && c.g < 110 && c.b < 100; }
bool white(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool dark(Rgb c) { return c.r < 60 && c.g < 60 && c.b < 70; }
bool orange(Rgb c) { return c.r > 200 && c.g > 70 && c.g < 170 && c.b < 80; }
bool warm(Rgb c) { return c.r > 140 && c.r > c.b + 80; }
bool bright(Rgb c) { return c.r > 200 && c.g < 90 && c.b < 90; }  // a lit red lamp, not an unlit one
// The chevron sign's two colours (content/models/sign_chevrons.png), as its light draws them.
bool amber(Rgb c) { return c.r > 190 && c.g > 120 && c.g < 190 && c.b < 50; }
bool chevronDark(Rgb c) { return c.r > 40 && c.r < 100 && c.g > 30 && c.g < 80 && c.b < 35 && c.r > c.b + 25; }
// The waiting passengers' coats (the Body of each under Levels/Level1/Pickups/Stop1/Passengers),
// in the shade they walk in, told from the bus's tinted glass.
bool blueCoat(Rgb c) { return c.b > 80 && c.b > c.r + 50 && c.b > c.g + 35; }
bool redCoat(Rgb c) { return c.r > 70 && c.r > c.g + 35 && c.r > c.b + 25 && c.g < 70; }
// The bus's dark door glass over the body, told from the orange body and the road beside it.
bool doorGlass(Rgb c) { return c.r < 90 && c.g < 90 && c.b < 100 && c.b >= c.r && c.r > 35; }

struct Check {
    const char* what;
    Region region;
    bool (*looks)(Rgb);
    float leastShare;  // of the region's pixels; 0 with `none` set: no such pixel at all
    bool none = false;
};

// Stripes of two colours taking turns along a row, as a texture's pattern crosses it.
struct Stripes {
    const char* what;
    int row, left, right;
    bool (*one)(Rgb);
    bool (*other)(Rgb);
    int leastEach;  // stretches of each colour
};

// A slanted pattern, such as chevrons, leaning right: along row `lower` the pixels that look
// right lie further to the right than along row `upper`.
struct LeaningRight {
    const char* what;
    int upper, lower, left, right;
    bool (*looks)(Rgb);
};

struct Moment {
    const char* name;
    std::vector<Check> checks;
    std::vector<Stripes> stripes = {};
    int width = 1280, height = 720;  // the picture's size
    std::vector<LeaningRight> leanings = {};
};

// How many pixels row `lower`'s pattern lies right of row `upper`'s (negative: left): the shift
// within `reach` either way that lines up most of the pixels that look right. `reach` stays under
// half the pattern's repeat, or a shift one way matches as well as one the other.
int shiftBetween(const Picture& p, const LeaningRight& l, int reach) {
    int best = 0, bestMatches = -1;
    for (int shift = -reach; shift <= reach; ++shift) {
        int matches = 0;
        for (int x = l.left + reach; x < l.right - reach; ++x)
            if (l.looks(p.at(x, l.upper)) && l.looks(p.at(x + shift, l.lower))) ++matches;
        if (matches > bestMatches) {
            best = shift;
            bestMatches = matches;
        }
    }
    return best;
}

// A region laid out at 1280 x 720, where a larger window of the same shape puts it.
Region scaled(Region r, float by) {
    auto at = [by](int v) { return static_cast<int>(static_cast<float>(v) * by); };
    return {at(r.left), at(r.top), at(r.right), at(r.bottom)};
}

// Where the shipped content puts things at 1280 x 720 (its UI laid out in reference pixels).
const Region kStartButton{500, 245, 590, 300};
const Region kTitle{510, 45, 770, 100};
const Region kMapPlate{16, 150, 206, 340};
const Region kClock{570, 20, 710, 66};
const Region kScreenCentre{600, 290, 680, 350};
const Region kHeading{430, 150, 850, 212};
const Region kLeftBrakeLight{572, 502, 586, 515};  // on the bus's back, seen from the chase camera
const Region kChevronSign{498, 188, 578, 200};     // Props/ScrollingSign, left of the road ahead
const Region kGuidanceArrow{620, 218, 660, 227};   // over the bus's front, pointing up the road
// Seen from the boarding camera, two seconds into a pick-up: the passengers half-way from the
// shelter to the front door (ahead of the front wheels), and that door slid back along the bus's
// side over the wheel arch.
const Region kBetweenShelterAndBus{540, 300, 630, 450};
const Region kWaitingPlace{360, 300, 440, 460};
const Region kFrontDoorShut{750, 340, 786, 368};
const Region kFrontDoorOpen{702, 320, 736, 336};

const std::vector<Moment> kMoments = {
    {"menu",
     {{"the Start button's green face", kStartButton, green, 0.8f},
      {"the title's yellow letters", kTitle, yellow, 0.05f}}},
    {"play",
     {{"the map's dark plate", kMapPlate, dark, 0.4f},
      {"the bus's arrow on the map", kMapPlate, orange, 0.001f},
      {"the clock's white digits", kClock, white, 0.03f},
      {"the coin beside the coins", Region{1068, 29, 1096, 57}, yellow, 0.3f},
      {"the gate beside the checkpoints", Region{66, 89, 90, 113}, green, 0.2f},
      {"the bus, seen from behind, at the centre", kScreenCentre, warm, 0.5f},
      {"brake lights unlit while driving", kLeftBrakeLight, bright, 0, true},
      {"the guidance arrow's green over the bus", kGuidanceArrow, green, 0.5f},
      {"the chevron sign's amber", kChevronSign, amber, 0.15f},
      {"the chevron sign's dark", kChevronSign, chevronDark, 0.3f}},
     {{"the chevrons across the sign", 194, 490, 590, amber, chevronDark, 3}},
     1280,
     720,
     // The road bends right past the sign: its chevrons point there (each row nearer the tip further right).
     {{"the chevrons pointing right, towards the bend", 190, 194, 495, 585, amber}}},
    // The same moment in a window half as large again: the HUD laid out and its type drawn at that size.
    {"play-1920x1080",
     {{"the clock's white digits, as large again", scaled(kClock, 1.5f), white, 0.09f},
      {"the bus, seen from behind, at the centre", scaled(kScreenCentre, 1.5f), warm, 0.5f},
      {"the map's dark plate", scaled(kMapPlate, 1.5f), dark, 0.4f}},
     {},
     1920,
     1080},
    {"braking", {{"brake lights lit while the hand brake is held", kLeftBrakeLight, bright, 0.6f}}},
    {"boarding",
     {{"the blue passenger walking to the bus", kBetweenShelterAndBus, blueCoat, 0.01f},
      {"the red passenger walking to the bus", kBetweenShelterAndBus, redCoat, 0.03f},
      {"nobody left where they waited", kWaitingPlace, blueCoat, 0, true},
      {"nobody left where they waited", kWaitingPlace, redCoat, 0, true},
      {"the doorway: the body's orange where the front door was shut", kFrontDoorShut, warm, 0.8f},
      {"the front door's glass where it slid to", kFrontDoorOpen, doorGlass, 0.8f}}},
    {"complete",
     {{"the yellow heading", kHeading, yellow, 0.06f},
      {"no map once the level is complete", kMapPlate, orange, 0, true}}},
    {"fail",
     {{"the red heading", kHeading, red, 0.05f},
      {"no clock: the HUD is hidden", kClock, white, 0, true},
      {"no map with the HUD hidden", kMapPlate, orange, 0, true}}},
};

std::string scenarioTakingEveryMoment() {
    auto shot = [](const char* name, const char* size = "") {
        return "screenshot \"" + (kPictures / (std::string(name) + ".png")).string() + "\" " + size + "\n";
    };
    const std::string play =
        "scene 1\nframes 1\npress Canvas/Panels/Start/Play\npress Canvas/Panels/Vehicles/SelectOrBuy\n"
        "press Canvas/Instructions1/Close\nframes 30\n";
    return "scene 0\nframes 5\n" + shot("menu") + play + shot("play") + shot("play-1920x1080", "1920x1080") +
           // The brake lights follow the hand brake; child 0 (the exhaust) follows any held control
           // after the first release, the throttle included, which lights no brake light.
           "hold Canvas/Controls/Accelerate\nframes 2\nrelease Canvas/Controls/Accelerate\n"
           "hold Canvas/Controls/HandBrake\nframes 3\nexpect-active Vehicles/Bus0/Exhaust true\n"
           "expect-active Vehicles/Bus0/Lights/BrakeLights/Glow true\n" +
           shot("braking") +
           "release Canvas/Controls/HandBrake\n"
           "hold Canvas/Controls/Accelerate\nframes 2\nexpect-active Vehicles/Bus0/Exhaust true\n"
           "expect-active Vehicles/Bus0/Lights/BrakeLights/Glow false\nrelease Canvas/Controls/Accelerate\n" +
           // The pick-up: the bus brakes, the screen fades, and the passengers walk to the door
           // under the boarding camera for five seconds; two seconds in, the fade is gone and the
           // door has slid open.
           "trigger-enter Vehicles/Bus0 Levels/Level1/Pickups/Stop1/Stop\nseconds 2\n"
           "expect-active Vehicles/Bus0/BoardingCamera true\n" +
           shot("boarding") +
           "seconds 4.5\nexpect-active Vehicles/Bus0/BoardingCamera false\n"
           "expect-active Canvas/Instructions2 true\npress Canvas/Instructions2/Close\n"
           "trigger-enter Vehicles/Bus0 Levels/Level1/Checkpoints/CP1\n"
           "trigger-enter Vehicles/Bus0 Levels/Level1/Checkpoints/CP2\n"
           "trigger-enter Vehicles/Bus0 Levels/Level1/Checkpoints/CP3\n"
           "trigger-enter Vehicles/Bus0 Levels/Level1/Finish\nseconds 5\n"
           "expect-active Canvas/LevelComplete true\n" +
           shot("complete") + play +
           "call Canvas GamePlayUIManager.LevelFail\nseconds 3.5\nexpect-active Canvas/LevelFail true\n" + shot("fail");
}

TEST(WindowMoments, MenuPlayBrakingBoardingCompletionAndFailureEachShowWhatMarksThem) {
    if (!haveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
    br::test::TempDir dir;
    fs::create_directories(kPictures);
    for (const Moment& m : kMoments) fs::remove(kPictures / (std::string(m.name) + ".png"));
    const fs::path scenario = dir.path() / "moments.scenario";
    std::ofstream(scenario) << scenarioTakingEveryMoment();
    const fs::path out = dir.path() / "out.txt";
    // The bound only stops a hung run: a sanitized build on a loaded machine takes a minute or more.
    const std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 xvfb-run -a -s "
        "'-screen 0 1280x720x24' " +
        quoted(kExecutable) + " scenario --content " + quoted(fs::path(BR_SOURCE_DIR) / "content") + " " +
        quoted(scenario) + " >" + quoted(out) + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream log;
    log << std::ifstream(out).rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();

    for (const Moment& m : kMoments) {
        const Picture picture(kPictures / (std::string(m.name) + ".png"));
        ASSERT_TRUE(picture.loaded()) << m.name << "\n" << log.str();
        ASSERT_EQ(picture.width(), m.width) << m.name;
        ASSERT_EQ(picture.height(), m.height) << m.name;
        for (const Check& c : m.checks) {
            const int found = countIn(picture, c.region, c.looks);
            if (c.none)
                EXPECT_EQ(found, 0) << m.name << ": " << c.what;
            else
                EXPECT_GE(found, static_cast<int>(c.leastShare * static_cast<float>(c.region.area())))
                    << m.name << ": " << c.what << " (" << found << " of " << c.region.area() << " pixels)";
        }
        for (const Stripes& st : m.stripes) {
            const int ones = runsAlong(picture, st.row, st.left, st.right, st.one);
            const int others = runsAlong(picture, st.row, st.left, st.right, st.other);
            EXPECT_GE(ones, st.leastEach) << m.name << ": " << st.what << " (" << ones << " of the first colour)";
            EXPECT_GE(others, st.leastEach) << m.name << ": " << st.what << " (" << others << " of the second)";
        }
        for (const LeaningRight& l : m.leanings) {
            const int shift = shiftBetween(picture, l, 8);  // the chevrons repeat about every 21 pixels
            EXPECT_GE(shift, 2) << m.name << ": " << l.what << " (the lower row " << shift << " pixels right)";
        }
    }
}

}  // namespace
}  // namespace br::app::window::test
