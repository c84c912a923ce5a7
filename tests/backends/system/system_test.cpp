#include <time.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "backends/system/system_clock.h"
#include "backends/system/seeded_random.h"
#include "support/scoped_env.h"

namespace br {
namespace {

TEST(SeededRandom, AnEmptyRangeGivesItsMinimum) {
    SeededRandom random(7);
    const std::pair<int, int> empty[] = {{5, 5}, {5, 3}, {0, INT_MIN}, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}};
    for (auto [lo, hi] : empty) EXPECT_EQ(random.Range(lo, hi), lo) << lo << ", " << hi;
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random.Range(-4, -3), -4);
}

TEST(SeededRandom, StaysInsideTheHalfOpenRangeAndReachesAllOfIt) {
    SeededRandom random(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);

    // The widest range there is: no overflow, never the excluded maximum, both signs appear.
    bool negative = false, positive = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_NE(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

std::vector<int> draws(std::uint32_t seed) {
    SeededRandom random(seed);
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) values.push_back(random.Range(0, 100));
    for (int i = 0; i < 8; ++i) values.push_back(random.Range(-1000, 1000));
    return values;
}

TEST(SeededRandom, ASeedGivesTheSameSequenceOnEveryBuild) {
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
    // Pinned: these follow from the Mersenne Twister's defined output and our own range mapping, so
    // a change of standard library or compiler must not change them.
    SeededRandom random(42);
    std::vector<int> first;
    for (int i = 0; i < 6; ++i) first.push_back(random.Range(0, 100));
    EXPECT_EQ(first, (std::vector<int>{42, 67, 76, 14, 26, 35}));
}

TEST(SystemClock, ReadsTheRealInstantTo100NanosecondsAndTheZoneOffsetInForce) {
    const auto before = std::chrono::floor<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    SystemClock clock;
    const std::pair<const char*, int> zones[] = {{"UTC0", 0}, {"IST-05:30", 330}, {"BRT+03", -180}};
    bool sawSubMicrosecond = false;
    for (auto [zone, offset] : zones) {
        test::ScopedEnv tz("TZ", zone);
        const LocalDateTime now = clock.now();
        EXPECT_EQ(now.utcOffsetMinutes, offset) << zone;
        EXPECT_GE(now.sinceEpoch, before);
        EXPECT_LT(now.sinceEpoch, before + std::chrono::seconds(60));  // a zone mistaken for UTC is 30 min or more off
        sawSubMicrosecond |= now.sinceEpoch.count() % 10 != 0;
    }
    // Reads finer than a microsecond (the clock once counted microseconds): three readings that all
    // land on whole microseconds would happen once in a thousand runs.
    for (int i = 0; i < 20 && !sawSubMicrosecond; ++i) sawSubMicrosecond = clock.now().sinceEpoch.count() % 10 != 0;
    EXPECT_TRUE(sawSubMicrosecond);
    tzset();  // back to the zone the process started with
}

}  // namespace
}  // namespace br
