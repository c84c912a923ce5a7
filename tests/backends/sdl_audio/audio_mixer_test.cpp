#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backends/sdl_audio/clip_sources.h"
#include "backends/sdl_audio/mixer.h"
#include "support/temp_dir.h"
#include "wav_bytes.h"

namespace br {
namespace {

ClipSamples constantClip(std::size_t samples, float value) {
    return std::make_shared<const std::vector<float>>(samples, value);
}

TEST(Mixer, ScalesBySourceAndMasterVolumeSumsAndLimits) {
    Mixer mixer;
    mixer.start(constantClip(8, 0.5f), 0.5f);
    std::vector<float> out(4, 9.0f);
    mixer.mix(out.data(), out.size(), 0.5f);
    EXPECT_EQ(out, std::vector<float>(4, 0.125f));

    // Two loud voices together are limited to full scale rather than wrapping or overflowing.
    mixer.start(constantClip(8, 0.9f), 1.0f);
    mixer.start(constantClip(8, -0.9f), 0.1f);
    mixer.mix(out.data(), out.size(), 1.0f);
    EXPECT_EQ(out, std::vector<float>(4, 1.0f));  // 0.25 + 0.9 - 0.09
    EXPECT_EQ(mixer.voiceCount(), 2u);            // the first clip has ended
}

TEST(Mixer, AClipEndsMidBufferAndLeavesSilence) {
    Mixer mixer;
    mixer.start(constantClip(3, 0.5f), 1.0f);
    std::vector<float> out(6);
    mixer.mix(out.data(), out.size(), 1.0f);
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 0.5f, 0, 0, 0}));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    mixer.mix(out.data(), out.size(), 1.0f);
    EXPECT_EQ(out, std::vector<float>(6, 0.0f));
}

TEST(Mixer, WhenFullTheVoiceThatPlayedLongestMakesRoom) {
    Mixer mixer;
    mixer.start(constantClip(100, 0.001f), 1.0f);  // the oldest, and it has played furthest
    float out[2];
    mixer.mix(out, 2, 1.0f);
    for (std::size_t i = 1; i < Mixer::kMaxVoices; ++i) mixer.start(constantClip(100, 0.0f), 1.0f);
    mixer.start(constantClip(100, 0.5f), 1.0f);
    EXPECT_EQ(mixer.voiceCount(), Mixer::kMaxVoices);
    mixer.mix(out, 2, 1.0f);
    EXPECT_FLOAT_EQ(out[0], 0.5f);  // the newest sounds, the oldest is gone
}

TEST(WavClip, ConvertsToFloatStereoAtTheDeviceRate) {
    test::TempDir dir;
    const auto file = dir.write("half.wav", test::constantWav16(22050, 2205, 16384));  // 0.1 s at 0.5
    std::vector<float> samples;
    std::string error;
    ASSERT_TRUE(loadWavClip(file, SampleFormat{48000, 2}, samples, error)) << error;

    const double frames = static_cast<double>(samples.size()) / 2;
    EXPECT_EQ(frames, 4800);  // 0.1 s at the device rate, none lost in resampling
    // Away from the edges, where resampling may ring, both channels hold the file's level.
    for (std::size_t i = samples.size() / 4; i < samples.size() * 3 / 4; ++i)
        ASSERT_NEAR(samples[i], 0.5f, 0.01f) << "sample " << i;
}

TEST(WavClip, ABrokenOrMissingFileIsRefusedWithAReason) {
    test::TempDir dir;
    const std::filesystem::path files[] = {dir.write("junk.wav", "this is not a wave file"),
                                           dir.write("cut.wav", test::constantWav16(22050, 100, 1).substr(0, 30)),
                                           dir.path() / "absent.wav"};
    for (const auto& file : files) {
        std::vector<float> samples{1.0f};
        std::string error;
        EXPECT_FALSE(loadWavClip(file, SampleFormat{}, samples, error)) << file;
        EXPECT_FALSE(error.empty()) << file;
        EXPECT_TRUE(samples.empty()) << file;
    }
}

TEST(ToneClip, EachNameHasItsOwnClicklessBlip) {
    const SampleFormat format{48000, 2};
    const std::vector<float> coin = synthesiseTone("coin", format);
    EXPECT_EQ(coin, synthesiseTone("coin", format));
    EXPECT_NE(toneFrequency("coin"), toneFrequency("checkpoint"));
    EXPECT_EQ(coin.size(), 2u * 5760u);  // 120 ms of stereo frames

    EXPECT_NEAR(coin.front(), 0.0f, 1e-6f);  // starts and ends at rest, so no click
    EXPECT_NEAR(coin.back(), 0.0f, 1e-6f);
    const float peak =
        *std::max_element(coin.begin(), coin.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_GT(std::fabs(peak), 0.1f);
    EXPECT_LE(std::fabs(peak), 1.0f);
    for (std::size_t i = 0; i + 1 < coin.size(); i += 2) ASSERT_EQ(coin[i], coin[i + 1]);  // same in both ears
}

}  // namespace
}  // namespace br
