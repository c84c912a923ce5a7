/*
 * Checks the screenshot step without drawing anything, by putting a callback in the scenario
 * options where a front end would take the picture. The step parses its words first and calls the
 * callback only if they are valid, so a record of the calls shows both what was asked for and that
 * a refused step asked for nothing. The last test covers a callback that reports an error and a
 * run that has no callback.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "scenario_play.h"

namespace br::app {
namespace {

const std::filesystem::path kMenuFixture =
    std::filesystem::path(BR_SOURCE_DIR) / "tests" / "scenarios" / "fixtures" / "menu";

// One call of the picture callback. An empty size means the step named none, which leaves the
// picture at the window's own size.
struct Asked {
    std::string file;
    std::optional<PictureSize> size;
};

// Plays `steps` on the menu fixture with a front end that draws nothing and notes what each
// `screenshot` asked of it.
test::PlayedScenario play(const std::string& steps, std::vector<Asked>& asked) {
    ScenarioOptions options;
    options.contentDir = kMenuFixture;
    // The list is captured by reference, which holds because the whole scenario plays before play
    // returns. Returning true reports the picture as taken, so the step does not fail although no
    // file is written.
    options.picture = [&asked](GameSession&, const std::filesystem::path& file, std::optional<PictureSize> size,
                               std::string&) {
        asked.push_back({file.string(), size});
        return true;
    };
    return test::playScenarioText("pictures.scenario", "scene 0\nframes 1\n" + steps, options);
}

// The step without a size stands between two that have one, so a size kept from the step before
// would show up in the second entry.
TEST(ScenarioPictureSteps, ASizeAfterTheFileAsksForAPictureOfThatSizeAndNoneForTheWindowsOwn) {
    std::vector<Asked> asked;
    const auto run = play("screenshot wide.png 1920x1080\nscreenshot plain.png\nscreenshot tall.png 720x1280\n", asked);
    EXPECT_EQ(run.result.failed, 0) << run.output;
    // This must stop the test on a mismatch, because the lines below index three entries.
    ASSERT_EQ(asked.size(), 3u) << run.output;
    EXPECT_EQ(asked[0].file, "wide.png");
    ASSERT_TRUE(asked[0].size);
    EXPECT_EQ(asked[0].size->width, 1920);
    EXPECT_EQ(asked[0].size->height, 1080);
    EXPECT_EQ(asked[1].file, "plain.png");
    EXPECT_FALSE(asked[1].size);
    ASSERT_TRUE(asked[2].size);
    EXPECT_EQ(asked[2].size->width, 720);
    EXPECT_EQ(asked[2].size->height, 1280);
}

TEST(ScenarioPictureSteps, ASizeThatIsNoWindowsSizeIsRefusedBeforeAnythingIsDrawn) {
    // The first four are just outside the range from 1x1 to 7680x4320, one for each bound of each
    // side. The others are malformed, apart from the last, whose width is too large for a 32-bit
    // integer and must not wrap into a valid one.
    const char* sizes[] = {"0x720", "1920x0",     "7681x1080",   "1920x4321", "1920*1080",    "1920x",
                           "x1080", "-1920x1080", "1920x1080x2", "wide",      "99999999999x1"};
    for (const char* size : sizes) {
        SCOPED_TRACE(size);
        std::vector<Asked> asked;
        const auto run = play(std::string("screenshot shot.png ") + size + "\n", asked);
        EXPECT_EQ(run.result.failed, 1) << run.output;
        EXPECT_TRUE(asked.empty());
        EXPECT_NE(run.output.find(std::string("screenshot: the size \"") + size +
                                  "\" is not WIDTHxHEIGHT in pixels, such as 1920x1080, from 1x1 to 7680x4320"),
                  std::string::npos)
            << run.output;
    }
    // A word too many is reported with the usage line instead of the size message, since the size
    // itself is valid here.
    std::vector<Asked> asked;
    const auto extra = play("screenshot shot.png 1920x1080 again\n", asked);
    EXPECT_EQ(extra.result.failed, 1);
    EXPECT_NE(extra.output.find("screenshot: expected: screenshot FILE [WIDTHxHEIGHT]"), std::string::npos)
        << extra.output;
}

TEST(ScenarioPictureSteps, AStepThatGetsNoPictureFailsSayingWhy) {
    ScenarioOptions failing;
    failing.contentDir = kMenuFixture;
    failing.picture = [](GameSession&, const std::filesystem::path&, std::optional<PictureSize>, std::string& error) {
        error = "the window is 1280x720, not the 1920x1080 asked for";
        return false;
    };
    // Leaving the picture callback unset is what makes a run unable to draw.
    ScenarioOptions headless;  // no front end that draws
    headless.contentDir = kMenuFixture;
    const struct {
        const char* what;
        // These are references to the two options objects above, which outlive the loop; each play
        // takes its own copy.
        const ScenarioOptions& options;
        const char* message;
    } cases[] = {
        {"the front end's reason", failing,
         "screenshot: no picture of \"shot.png\": the window is 1280x720, not the 1920x1080 asked for"},
        {"no front end", headless,
         "screenshot: this run cannot draw (busroute scenario takes pictures only where a window opens)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run =
            test::playScenarioText("pictures.scenario", "scene 0\nscreenshot shot.png 1920x1080\n", c.options);
        EXPECT_EQ(run.result.failed, 1) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace br::app
