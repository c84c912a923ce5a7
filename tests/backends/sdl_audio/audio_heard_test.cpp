// A clip played by something in the world reaches the speakers faded by how far away it is heard
// and panned to its side, in what the device is given (SDL's disk driver writes it to a file); one
// out of hearing is never started, and a plain play sounds in the middle as before.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "backends/sdl_audio/mixer.h"
#include "backends/sdl_audio/sdl_audio.h"
#include "engine/scene_file/content_path.h"
#include "platform/null/recording_log.h"
#include "support/scoped_env.h"
#include "wait_until_silent.h"
#include "support/temp_dir.h"
#include "wav_bytes.h"

namespace br {
namespace {

using test::waitUntilSilent;

constexpr float kHum = 8000.0f / 32768.0f;  // the test clip's one sample value

struct Speakers {
    float left = 0, right = 0;  // the loudest of each, over everything written
};

TEST(SdlAudioHeard, ASoundOfTheWorldReachesTheSpeakersFadedAndPanned) {
    struct Case {
        const char* what;
        bool placed;
        Heard heard;
        float left, right;  // of the clip's level
    };
    const Case cases[] = {
        {"a plain play", false, {}, 1, 1},
        {"beside the listener, in front", true, {1, 0}, 1, 1},
        {"half faded, to the right", true, {0.5f, 1}, 0, 0.5f * 1.41421f},
        {"to the left, a little", true, {1, -0.5f}, 1.30656f, 0.541196f},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        dir.write("sounds/hum.wav", test::constantWav16(48000, 4800, 8000));
        const std::string file = (dir.path() / "out.raw").string();
        test::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        test::ScopedEnv out("SDL_DISKAUDIOFILE", file.c_str());
        RecordingLog log;
        {
            SdlAudio audio(log, engine::soundClipFinder(dir.path()));
            ASSERT_TRUE(audio.deviceOpen()) << c.what;
            if (c.placed)
                audio.playHeard("hum", 1.0f, c.heard);
            else
                audio.play("hum", 1.0f);
            ASSERT_TRUE(waitUntilSilent(audio)) << c.what;
        }  // closing the device ends the file
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        ASSERT_GE(samples.size(), 2u * 4800) << c.what << ": the whole clip was written";
        Speakers got;
        for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
            got.left = std::max(got.left, std::fabs(samples[i]));
            got.right = std::max(got.right, std::fabs(samples[i + 1]));
        }
        EXPECT_NEAR(got.left, kHum * c.left, 1e-3f) << c.what;
        EXPECT_NEAR(got.right, kHum * c.right, 1e-3f) << c.what;
    }
}

TEST(SdlAudioHeard, ASoundOutOfHearingStartsNoVoice) {
    test::TempDir dir;
    dir.write("sounds/hum.wav", test::constantWav16(48000, 48000, 8000));  // a second: still playing when counted
    test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    RecordingLog log;
    SdlAudio audio(log, engine::soundClipFinder(dir.path()));
    ASSERT_TRUE(audio.deviceOpen());
    audio.playHeard("hum", 1.0f, {0, 0.3f});
    EXPECT_EQ(audio.voicesPlaying(), 0u);
    audio.playHeard("hum", 1.0f, {0.2f, 0.3f});
    EXPECT_EQ(audio.voicesPlaying(), 1u);
}

TEST(Mixer, AVoicePannedToOneSideKeepsItsPanToItsEnd) {
    Mixer mixer;
    mixer.start(std::make_shared<const std::vector<float>>(8, 0.5f), 1.0f, 1.0f);
    std::vector<float> out(4);
    for (int buffer = 0; buffer < 2; ++buffer) {
        mixer.mix(out.data(), out.size(), 1.0f);
        EXPECT_NEAR(out[0], 0, 1e-6f) << "buffer " << buffer;
        EXPECT_NEAR(out[2], 0, 1e-6f) << "buffer " << buffer;
        EXPECT_NEAR(out[1], 0.5f * 1.41421f, 1e-4f) << "buffer " << buffer;
        EXPECT_NEAR(out[3], 0.5f * 1.41421f, 1e-4f) << "buffer " << buffer;
    }
}

}  // namespace
}  // namespace br
