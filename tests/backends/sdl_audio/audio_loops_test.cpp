// Looped sounds through the SDL device: a loop plays on while the device runs, is shaped from the
// main thread as the audio thread mixes it, and ends only when stopped; without a device there is
// no loop to shape, quietly.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "backends/sdl_audio/sdl_audio.h"
#include "engine/scene_file/content_path.h"
#include "platform/null/recording_log.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "wav_bytes.h"

namespace br {
namespace {

TEST(SdlAudioLoops, ALoopPlaysOnWhileShapedAndEndsOnlyWhenStopped) {
    test::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    test::TempDir content;
    content.write("sounds/engine.wav", test::constantWav16(22050, 2205, 8000));  // 0.1 s
    RecordingLog log;
    SdlAudio audio(log, engine::soundClipFinder(content.path()));
    ASSERT_TRUE(audio.deviceOpen());
    EXPECT_TRUE(audio.available());
    const int loop = audio.startLoop("engine");
    ASSERT_NE(loop, 0);
    EXPECT_EQ(audio.clipOrigin("engine"), SdlAudio::ClipOrigin::File);
    // Shaped from here while the audio thread mixes it, for longer than the clip lasts.
    for (int i = 0; i < 30; ++i) {
        audio.shapeLoop(loop, 0.5f, 0.5f + 0.05f * static_cast<float>(i), i % 2 ? -1.0f : 1.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(audio.loopsPlaying(), 1u) << "a loop does not end with its clip";
    const int second = audio.startLoop("idle");
    EXPECT_NE(second, loop);
    EXPECT_EQ(audio.loopsPlaying(), 2u);
    audio.stopLoop(loop);
    audio.stopLoop(second);
    EXPECT_EQ(audio.loopsPlaying(), 0u);
}

TEST(SdlAudioLoops, WithoutADeviceNoLoopStartsAndShapingOneIsHarmless) {
    test::ScopedEnv driver("SDL_AUDIODRIVER", "busroute-no-such-driver");
    test::TempDir content;
    RecordingLog log;
    SdlAudio audio(log, engine::soundClipFinder(content.path()));
    ASSERT_FALSE(audio.deviceOpen());
    EXPECT_FALSE(audio.available()) << "the game is told sound cannot be heard";
    EXPECT_EQ(audio.startLoop("engine"), 0);
    audio.shapeLoop(0, 1, 1, 0);
    audio.stopLoop(0);
    EXPECT_EQ(audio.loopsPlaying(), 0u);
}

}  // namespace
}  // namespace br
