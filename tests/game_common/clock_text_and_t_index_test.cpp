/*
 * Checks two small functions by tables of input and expected result: formatClockText, which rounds
 * a remaining time to a whole number of at least two digits, and tIndexFor, which maps a level to
 * an index.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game_common/clock_text.h"
#include "game_common/t_index.h"

namespace br {
namespace {

struct ClockCase {
    float remaining;
    const char* shown;
};

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, RoundsHalvesAwayFromZeroWithAtLeastTwoDigits) {
    EXPECT_EQ(formatClockText(GetParam().remaining), GetParam().shown) << "remaining " << GetParam().remaining;
}

// Two digits are a minimum, not a width: 9.4 is padded to "09" while 1000.4 keeps all four. Small
// negatives round to zero and must show no minus sign.
INSTANTIATE_TEST_SUITE_P(Remainders, ClockTextTest,
                         ::testing::Values(ClockCase{240.0f, "240"}, ClockCase{240.0f - 1.0f / 60, "240"},
                                           ClockCase{9.4f, "09"}, ClockCase{9.5f, "10"}, ClockCase{5.2f, "05"},
                                           ClockCase{0.6f, "01"}, ClockCase{0.5f, "01"},
                                           ClockCase{2.5f, "03"},  // not to the even neighbour
                                           ClockCase{0.49f, "00"}, ClockCase{0.0f, "00"}, ClockCase{1000.4f, "1000"},
                                           // the last counting frame overshoots the limit a little
                                           ClockCase{-0.0f, "00"}, ClockCase{-1.0f / 60, "00"},
                                           ClockCase{-0.33f, "00"}));

// The expected values fit (level + 1) % 3 - 1 with a result of -1 read as 2: for -4, -3 % 3 is 0,
// giving -1 and so 2; for -2, -1 % 3 is -1, giving -2. INT_MAX is 3 * 715827882 + 1, hence 1, and
// adding one to it in int would overflow.
TEST(TIndexTest, FollowsTheRemainderRuleWithTheSignOfTheDividend) {
    struct Case {
        int level, tIndex;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{4, 1}, Case{5, 2}, Case{300, 0},
                         Case{-1, 2}, Case{-2, -2}, Case{-3, -3}, Case{-4, 2}, Case{INT_MAX, 1}})
        EXPECT_EQ(tIndexFor(c.level), c.tIndex) << "level " << c.level;
}

TEST(TIndexTest, EqualsTheLevelModuloThreeForEveryLevelFromZero) {
    for (int level = 0; level < 100; ++level) EXPECT_EQ(tIndexFor(level), level % 3) << "level " << level;
}

}  // namespace
}  // namespace br
