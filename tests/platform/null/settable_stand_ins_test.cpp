// The stand-ins whose answer a test or a scenario sets: the clock and the network probe.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/null/fixed_network_probe.h"
#include "platform/null/settable_clock.h"

namespace br {
namespace {

TEST(SettableClock, ReadsWhatItWasSetToAndMovesBothWaysKeepingItsOffset) {
    const LocalDateTime start{Ticks(17'000'000'000'000'000), 60};
    SettableClock clock(start);
    clock.advance(std::chrono::hours(8));
    EXPECT_EQ(clock.now(), (LocalDateTime{start.sinceEpoch + std::chrono::hours(8), 60}));
    clock.advance(Ticks(-1));
    EXPECT_EQ(clock.now().sinceEpoch - start.sinceEpoch, std::chrono::hours(8) - Ticks(1));
    clock.set({Ticks(5), -120});
    EXPECT_EQ(clock.now(), (LocalDateTime{Ticks(5), -120}));
}

TEST(NetworkProbe, AFixedProbeAnswersWhatItIsSetTo) {
    FixedNetworkProbe probe(false);
    EXPECT_FALSE(probe.isNetworkAvailable());
    probe.set(true);
    EXPECT_TRUE(probe.isNetworkAvailable());
}

}  // namespace
}  // namespace br
