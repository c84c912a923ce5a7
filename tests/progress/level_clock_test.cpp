/*
 * Plays a level from the showroom and checks its countdown through the HUD text, the text's colour
 * and the manager's isTime flag. Scene options such as timedata are set before start(), play then
 * begins, and frames() or seconds() move time on. The last two tests follow the expiry to its
 * outcome: a single fail sequence, or none when the level was already finished.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_scene_fixture.h"
#include "progress/level_properties.h"

namespace br::test {
namespace {

using LevelClock = GameSceneTest;

TEST_F(LevelClock, CountsDownFromTheLimitOnTheFirstFrameOfPlay) {
    start();
    playFromShowroom();
    frames(1);
    EXPECT_EQ(text("Canvas/HUD/Time"), "240");
    seconds(10);
    EXPECT_EQ(text("Canvas/HUD/Time"), "230");
    seconds(221);
    EXPECT_EQ(text("Canvas/HUD/Time"), "09");
}

TEST_F(LevelClock, TurnsRedUnderTenSecondsAndBackToItsOwnColourOnANewRun) {
    options.timedata = 12.0f;
    start();
    playFromShowroom();
    Text& clock = *object("Canvas/HUD/Time").GetComponent<Text>();
    frames(1);
    const Color own = clock.color();
    ASSERT_NE(own, LevelProperties::kClockWarningColour);
    // About 10.5 of the 12 seconds are left here, and one second more leaves about 9.5, so the two
    // checks sit on either side of the ten-second threshold.
    seconds(1.5f);
    EXPECT_EQ(clock.color(), own) << clock.text() << " left";
    seconds(1);
    EXPECT_EQ(clock.color(), LevelProperties::kClockWarningColour) << clock.text() << " left";

    level(0)._starttime = 0;  // the clock wound back, as a bought extra time would
    frames(1);
    EXPECT_EQ(clock.color(), own);
}

TEST_F(LevelClock, DoesNotRunBeforePlayStarts) {
    start();
    object("Canvas/HUD/Time").GetComponent<Text>()->setText("idle");
    level(0).gameObject().SetActive(true);
    // Clearing isTime before a frame runs keeps the active level from counting, so the placeholder
    // text survives and the elapsed time stays at 0.
    gm().isTime = false;
    frames(30);
    EXPECT_EQ(text("Canvas/HUD/Time"), "idle");
    EXPECT_EQ(level(0)._starttime, 0.0f);
}

TEST_F(LevelClock, ExpiryStopsTheClockAndFailsTheLevelOnce) {
    options.timedata = 1.0f;
    start();
    playFromShowroom();
    std::vector<std::string> shownTexts;
    int expiredAt = -1;
    for (int f = 1; f <= 120; ++f) {
        frames(1);
        shownTexts.push_back(text("Canvas/HUD/Time"));
        if (expiredAt < 0 && !gm().isTime) expiredAt = f;
    }
    // One second of counting, then the frame whose remainder dips below zero, then the expiry.
    EXPECT_GE(expiredAt, 61);
    EXPECT_LE(expiredAt, 63);
    EXPECT_EQ(shownTexts.back(), "00");
    // The remainder passes below zero before the expiry, yet the label must not show a minus sign
    // in any frame.
    for (const auto& t : shownTexts) EXPECT_EQ(t.find('-'), std::string::npos) << t;

    // Earlier pulses are dropped, so the count below covers only the 13 seconds that follow.
    haptics.clear();
    seconds(3);
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    EXPECT_TRUE(shown("Effects/Fail"));
    seconds(10);
    EXPECT_EQ(haptics.mediumCount(), 1);  // one fail sequence, one pulse
}

TEST_F(LevelClock, ExpiryAfterTheFinishShowsNoFailure) {
    options.timedata = 1.0f;
    start();
    playFromShowroom();
    frames(10);
    gm().LeveComplete();
    // Eight seconds outlast both the 1-second limit and the 5 seconds the completion panel takes
    // to appear.
    seconds(8);
    EXPECT_EQ(logCount(" not fail"), 1);
    EXPECT_FALSE(shown("Canvas/FailPanel"));
    EXPECT_FALSE(shown("Effects/Fail"));
    EXPECT_TRUE(shown("Canvas/CompletePanel"));
}

}  // namespace
}  // namespace br::test
