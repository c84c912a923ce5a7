#include <SDL.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/haptics/sdl_haptics.h"
#include "platform/null/recording_log.h"
#include "support/log_lines.h"

namespace br {
namespace {

TEST(SdlHaptics, WithoutAControllerEveryRequestIsNotedOnce) {
    RecordingLog log;
    SdlHaptics haptics(log);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_NumJoysticks() > 0)
        GTEST_SKIP() << "a joystick is attached to this machine";
    const std::size_t fromStartUp = test::diagnosticLines(log).size();  // a missing controller subsystem is noted here

    haptics.impactMedium();
    haptics.impactHeavy();
    haptics.vibrate();
    haptics.impactMedium();

    const std::vector<std::string> diagnostics = test::diagnosticLines(log);
    const std::vector<std::string> requests(diagnostics.begin() + static_cast<long>(fromStartUp), diagnostics.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"haptics: medium impact requested, no controller attached",
                                                  "haptics: heavy impact requested, no controller attached",
                                                  "haptics: vibration requested, no controller attached",
                                                  "haptics: medium impact requested, no controller attached"}));
    EXPECT_TRUE(test::gameLines(log).empty());
}

}  // namespace
}  // namespace br
