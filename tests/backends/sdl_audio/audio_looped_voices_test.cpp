// Looped sounds in the mixer: they wrap around without end, play faster for a higher pitch, pan
// between the speakers and ramp every change over a buffer instead of jumping.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "backends/sdl_audio/mixer.h"

namespace br {
namespace {

// A stereo clip whose frame i holds i in both channels.
ClipSamples countingClip(int frames) {
    auto s = std::make_shared<std::vector<float>>();
    for (int i = 0; i < frames; ++i) s->insert(s->end(), {float(i), float(i)});
    return s;
}

std::vector<float> mixFrames(Mixer& m, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    m.mix(out.data(), out.size(), 1.0f);
    return out;
}

TEST(LoopedVoices, WrapsAroundAtTheClipsEndAndPlaysFasterAtAHigherRate) {
    struct Case {
        float rate;
        std::vector<float> leftFrom4th;  // after a first buffer that settles the gain ramp
    };
    for (const Case& c : {Case{1, {4, 0, 1, 2}}, Case{2, {3, 0, 2, 4}}, Case{0.5f, {2, 2.5f, 3, 3.5f}}}) {
        Mixer m;
        ASSERT_TRUE(m.loops().start(1, countingClip(5), 2));
        m.loops().shape(1, 0.01f, c.rate, 0);  // quiet, so the limiter leaves the sum alone
        mixFrames(m, 4);
        const auto out = mixFrames(m, 4);
        for (std::size_t f = 0; f < 4; ++f)
            EXPECT_NEAR(out[f * 2] / 0.01f, c.leftFrom4th[f], 1e-3f) << "rate " << c.rate << ", frame " << f;
    }
}

TEST(LoopedVoices, PansBetweenTheSpeakersAtEqualPower) {
    struct Case {
        float pan, left, right;
    };
    for (const Case& c : {Case{-1, 1.41421f, 0}, Case{0, 1, 1}, Case{1, 0, 1.41421f}}) {
        Mixer m;
        auto one = std::make_shared<std::vector<float>>(8, 0.1f);
        m.loops().start(7, one, 2);
        m.loops().shape(7, 1, 1, c.pan);
        mixFrames(m, 4);
        const auto out = mixFrames(m, 4);
        EXPECT_NEAR(out[0], 0.1f * c.left, 1e-4f) << "pan " << c.pan;
        EXPECT_NEAR(out[1], 0.1f * c.right, 1e-4f) << "pan " << c.pan;
    }
}

TEST(LoopedVoices, AChangeRampsOverTheNextBufferAndAStoppedLoopIsSilent) {
    Mixer m;
    m.loops().start(3, std::make_shared<std::vector<float>>(64, 0.5f), 2);
    m.loops().shape(3, 1, 1, 0);
    const auto first = mixFrames(m, 5);
    EXPECT_NEAR(first[0], 0, 1e-6f) << "it starts from silence, not at full volume";
    EXPECT_NEAR(first[4], 0.25f, 1e-6f);
    EXPECT_NEAR(first[8], 0.5f, 1e-6f);
    EXPECT_EQ(m.loops().count(), 1u) << "a loop never ends by itself";

    m.loops().stop(3);
    EXPECT_EQ(mixFrames(m, 5), std::vector<float>(10, 0.0f));
    EXPECT_EQ(m.loops().count(), 0u);
}

TEST(LoopedVoices, BadShapesAndAnEmptyClipAreRefusedNotPlayed) {
    Mixer m;
    EXPECT_FALSE(m.loops().start(1, std::make_shared<std::vector<float>>(), 2));
    EXPECT_FALSE(m.loops().start(2, nullptr, 2));
    ASSERT_TRUE(m.loops().start(3, std::make_shared<std::vector<float>>(8, 0.5f), 2));
    m.loops().shape(3, std::nanf(""), INFINITY, std::nanf(""));
    for (float v : mixFrames(m, 4)) EXPECT_EQ(v, 0.0f) << "a gain that is not a number is silence";
    for (int id = 10; id < 10 + static_cast<int>(LoopedVoices::kMaxLoops); ++id)
        m.loops().start(id, std::make_shared<std::vector<float>>(8, 0.0f), 2);
    EXPECT_EQ(m.loops().count(), LoopedVoices::kMaxLoops);
}

}  // namespace
}  // namespace br
