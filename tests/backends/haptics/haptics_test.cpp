/*
 * Checks what SdlHaptics writes to the log when vibration is asked for and no controller is
 * attached. The first request of each kind gets a line of its own; repeats are only counted, and
 * their sum is written when the object is destroyed. Each test therefore keeps the object in an
 * inner block and reads the log, which outlives it, once inside the block and once after.
 */
#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/haptics/sdl_haptics.h"
#include "platform/null/recording_log.h"
#include "support/log_lines.h"

namespace br {
namespace {

TEST(SdlHaptics, WithoutAControllerEachKindIsNotedOnceAndTheRestCountedAtExit) {
    RecordingLog log;
    std::size_t fromStartUp = 0;
    {
        SdlHaptics haptics(log);
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_NumJoysticks() > 0)
            GTEST_SKIP() << "a joystick is attached to this machine";
        fromStartUp = test::diagnosticLines(log).size();  // a missing controller subsystem is noted here

        haptics.impactMedium();
        haptics.impactHeavy();
        haptics.vibrate();
        // These 150 and the heavy one after them are repeats, which gives the 151 in the closing
        // line; vibration came once and is not listed there.
        for (int i = 0; i < 150; ++i) haptics.impactMedium();
        haptics.impactHeavy();
        const std::vector<std::string> diagnostics = test::diagnosticLines(log);
        EXPECT_EQ(std::vector<std::string>(diagnostics.begin() + static_cast<long>(fromStartUp), diagnostics.end()),
                  (std::vector<std::string>{"haptics: medium impact requested, no controller attached",
                                            "haptics: heavy impact requested, no controller attached",
                                            "haptics: vibration requested, no controller attached"}));
    }
    const std::vector<std::string> diagnostics = test::diagnosticLines(log);
    // Three first-request lines and one summary follow whatever start-up wrote.
    ASSERT_EQ(diagnostics.size(), fromStartUp + 4);
    EXPECT_EQ(diagnostics.back(),
              "haptics: 151 more requests without a controller attached (heavy impact 1, medium impact 150)");
    EXPECT_TRUE(test::gameLines(log).empty());
}

TEST(SdlHaptics, ARunThatNeverRepeatsARequestSaysNothingAtExit) {
    RecordingLog log;
    std::size_t lines = 0;
    {
        SdlHaptics haptics(log);
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_NumJoysticks() > 0)
            GTEST_SKIP() << "a joystick is attached to this machine";
        haptics.vibrate();
        // Counted while the object still lives, so a line written by its destructor would make the
        // sizes differ.
        lines = test::diagnosticLines(log).size();
    }
    EXPECT_EQ(test::diagnosticLines(log).size(), lines);
}

}  // namespace
}  // namespace br
