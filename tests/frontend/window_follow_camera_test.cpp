// The follow camera keeps the bus in view: the shipped first level's bus parked with its back to a
// building's face, where the camera would stand behind that face, still shows the bus at the
// centre of the picture, in its own colours, not the building's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"
#include "window_picture.h"

namespace br::app::window::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExecutable = fs::path(BR_BINARY_DIR) / "busroute";

// Building3 of Level1 stands west of the road, its east face at x = -10.3; the bus faces east
// with its back (5.5 m behind its centre) against that face, so the camera 14 m behind it would
// stand inside and behind the building.
constexpr const char* kScenario =
    "scene 1\nframes 1\npress Canvas/Panels/Start/Play\npress Canvas/Panels/Vehicles/SelectOrBuy\n"
    "press Canvas/Instructions1/Close\nframes 10\n"
    "place Vehicles/Bus0 -4.5 0 32 90\nframes 90\n";

bool busColoured(Rgb c) {
    const bool orange = c.r > c.g + 30 && c.r > c.b + 70;
    const bool white = c.r > 190 && c.g > 190 && c.b > 180;
    return orange || white;
}

bool buildingColoured(Rgb c) { return c.b > c.r + 12 && c.b > 100 && c.r > 90; }

TEST(WindowFollowCamera, ABusBackedAgainstABuildingIsSeenAtTheCentreNotTheBuilding) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    br::test::TempDir dir;
    const fs::path shot = dir.path() / "backed.png";
    const fs::path scenario = dir.path() / "backed.scenario";
    std::ofstream(scenario) << kScenario << "screenshot \"" << shot.string() << "\"\n";
    const fs::path out = dir.path() / "out.txt";
    const std::string command =
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" timeout 280 xvfb-run -a -s "
        "'-screen 0 1280x720x24' '" +
        kExecutable.string() + "' scenario --content '" + (fs::path(BR_SOURCE_DIR) / "content").string() + "' '" +
        scenario.string() + "' >'" + out.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream log;
    log << std::ifstream(out).rdbuf();
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log.str();
    const Picture picture(shot);
    ASSERT_TRUE(picture.loaded()) << log.str();
    const int cx = picture.width() / 2, cy = picture.height() / 2;
    const Region centre{cx - 40, cy - 30, cx + 40, cy + 30};
    const int bus = countIn(picture, centre, busColoured);
    const int building = countIn(picture, centre, buildingColoured);
    EXPECT_GE(bus, centre.area() / 3) << bus << " of " << centre.area() << " pixels the bus's colours";
    EXPECT_LT(building, centre.area() / 10) << building << " pixels the building's colour";
}

}  // namespace
}  // namespace br::app::window::test
