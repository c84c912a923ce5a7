// Time as components read it at a fixed frame time: frame time scaled and clamped, unscaled time,
// time scale, the smoothed frame time and time since start; and runs that repeat exactly.
#include <gmock/gmock.h>

#include <cstdio>

#include "sequences.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

// Drives worlds with frames of chosen lengths and compares the time they report with worked-out
// values. The parameterised test reads time inside a component's update, while the hour-long and
// smoothing tests ask the world directly. The last test plays scriptedRun twice, each in a world
// of its own, and compares the journals line by line. Time moves only when a test steps the world,
// so the results do not depend on the machine's clock.
struct TimeCase {
    const char* name;
    Flicks frameTime;
    float timeScale;
    int frames;
    float deltaTime, unscaledDeltaTime, sinceStart, unscaledSinceStart;
};

class TimeValuesTest : public WorldTest, public ::testing::WithParamInterface<TimeCase> {};

// The update handler overwrites `seen` each frame, so the checks see the last frame's readings.
// For HalfTimeScale, 30 frames of 1/30 s give 1 s unscaled and 0.5 s scaled.
TEST_P(TimeValuesTest, ComponentsReadTheFrameTimeScaledAndClamped) {
    const TimeCase& tc = GetParam();
    SceneObject& o = recorded("Clock");
    rec(o).journalFrameSteps = false;
    world.awaken({&o});
    world.setTimeScale(tc.timeScale);
    struct Seen {
        float dt, udt, t, ut, fixed, scale;
        long long frame;
    } seen{};
    rec(o).onUpdate = [&seen](Recorder& self) {
        const ITime& time = self.runtime().time();
        seen = {time.deltaTime(),      time.unscaledDeltaTime(), time.sinceStart(), time.unscaledSinceStart(),
                time.fixedDeltaTime(), time.timeScale(),         time.frameCount()};
    };
    world.runFrames(tc.frames, tc.frameTime);
    EXPECT_FLOAT_EQ(seen.dt, tc.deltaTime);
    EXPECT_FLOAT_EQ(seen.udt, tc.unscaledDeltaTime);
    EXPECT_FLOAT_EQ(seen.t, tc.sinceStart);
    EXPECT_FLOAT_EQ(seen.ut, tc.unscaledSinceStart);
    EXPECT_FLOAT_EQ(seen.fixed, 0.02f);
    EXPECT_FLOAT_EQ(seen.scale, tc.timeScale < 0 ? 0.0f : tc.timeScale);
    EXPECT_EQ(seen.frame, tc.frames);
}

constexpr Flicks kSecond = kFlicksPerSecond;

// The two long-frame cases fix the order of the steps. A 1 s frame at scale 3 is first cut to 1/3
// s and then scaled to 1 s; scaling first and clamping after would give 1/3 s. Negative frames add
// no time but still raise the frame count to 5.
INSTANTIATE_TEST_SUITE_P(
    Frames, TimeValuesTest,
    ::testing::Values(TimeCase{"Default", kDefaultFrame, 1, 60, 1 / 60.f, 1 / 60.f, 1, 1},
                      TimeCase{"HalfTimeScale", kSecond / 30, 0.5f, 30, 1 / 60.f, 1 / 30.f, 0.5f, 1},
                      TimeCase{"DoubleTimeScale", kDefaultFrame, 2, 60, 1 / 30.f, 1 / 60.f, 2, 1},
                      TimeCase{"Paused", kDefaultFrame, 0, 60, 0, 1 / 60.f, 0, 1},
                      TimeCase{"NegativeTimeScaleIsPaused", kDefaultFrame, -1, 60, 0, 1 / 60.f, 0, 1},
                      TimeCase{"LongFrameIsClamped", 2 * kSecond, 1, 3, 1 / 3.f, 1 / 3.f, 1, 1},
                      TimeCase{"LongFrameIsClampedBeforeScaling", kSecond, 3, 3, 1, 1 / 3.f, 3, 1},
                      TimeCase{"NegativeFrameCountsAsZero", -kDefaultFrame, 1, 5, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The flick count is an integer and is compared exactly: 216000 frames must add up to 3600 s with
// no rounding drift.
TEST(TimeTest, TimeSinceStartIsExactAfterAnHourOfFrames) {
    RecordingLog log;
    World world{Services{.log = &log}};
    world.runFrames(60 * 60 * 60);
    EXPECT_EQ(world.nowFlicks(), 3600 * kFlicksPerSecond);
    EXPECT_FLOAT_EQ(world.sinceStart(), 3600.0f);
    EXPECT_EQ(world.frameCount(), 216000);
}

TEST(TimeTest, SmoothedFrameTimeStartsAtTheFirstFrameAndFollowsAtAFifth) {
    RecordingLog log;
    World world{Services{.log = &log}};
    world.step(kFlicksPerSecond / 60);
    EXPECT_FLOAT_EQ(world.smoothDeltaTime(), 1 / 60.f);
    world.runFrames(5, kFlicksPerSecond / 60);
    EXPECT_FLOAT_EQ(world.smoothDeltaTime(), 1 / 60.f);
    world.step(kFlicksPerSecond / 30);  // 1/60 + (1/30 - 1/60) / 5
    EXPECT_NEAR(world.smoothDeltaTime(), 0.02f, 1e-7);
    world.step(kFlicksPerSecond / 30);  // 0.02 + (1/30 - 0.02) / 5
    EXPECT_NEAR(world.smoothDeltaTime(), 0.0226667f, 1e-7);
    // It filters the scaled frame time, so a pause draws it towards zero.
    world.setTimeScale(0);
    // A scaled frame time of zero takes away a fifth of the gap, leaving 0.0226667 * 0.8, about
    // 0.01813.
    world.step(kFlicksPerSecond / 60);
    EXPECT_NEAR(world.smoothDeltaTime(), 0.0226667f * 0.8f, 1e-7);
}

// A run exercising every timed part of the frame; it journals what happens with the time read.
std::vector<std::string> scriptedRun() {
    // Declared outside the block so that it outlives the world, whose components hold a pointer to
    // it.
    Journal journal;
    {
        RecordingLog log;
        World world{Services{.log = &log}};
        SceneObject& o = world.createObject("Clock");
        Recorder& r = world.addComponent<Recorder>(o);
        r.journal = &journal;
        auto stamp = [&journal](Recorder& self, const char* what) {
            const ITime& t = self.runtime().time();
            char text[160];
            // %a prints floats in hexadecimal without rounding, so a difference in the last bit
            // makes the journals differ.
            std::snprintf(text, sizeof text, "%s frame=%lld t=%a dt=%a smooth=%a", what, t.frameCount(), t.sinceStart(),
                          t.deltaTime(), t.smoothDeltaTime());
            journal.add(text);
        };
        r.journalFrameSteps = false;
        r.onFixedUpdate = [stamp](Recorder& self) { stamp(self, "fixed"); };
        r.onPing = [stamp](Recorder& self) {
            stamp(self, "ping");
            self.Invoke("Ping", 0.35f);
        };
        r.onStart = [](Recorder& self) {
            self.Invoke("Ping", 0.1f);
            self.StartSequence(ticking(self, 0.3f, "tick"));
            self.StartSequence(ticking(self, 1.2f, "slow"));
        };
        r.onUpdate = [stamp](Recorder& self) {
            const long long f = self.runtime().time().frameCount();
            // Odd multiples of 45 halve the time scale and even ones restore it: 0.5 from frame
            // 45, 1 from frame 90.
            if (f % 45 == 0) self.runtime().time().setTimeScale(f % 90 == 0 ? 1.0f : 0.5f);
            if (f % 7 == 0) stamp(self, "update");
        };
        world.awaken({&o});
        for (int i = 0; i < 600; ++i) world.step(i % 3 == 0 ? kDefaultFrame : kFlicksPerSecond / 30);
    }
    return journal.take();
}

TEST(TimeTest, RunsAtAFixedFrameTimeRepeatExactly) {
    const auto first = scriptedRun();
    const auto second = scriptedRun();
    // Guards against a pass in which both runs journal little or nothing and so compare equal.
    EXPECT_GT(first.size(), 500u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace br::engine::test
