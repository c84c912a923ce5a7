/*
 * Plays clips through the SDL audio backend and checks where each one's samples came from, what
 * was logged and when the voices end. The fixture sets the dummy driver before a test builds its
 * SdlAudio, and the finder given to the constructor looks in a temporary content folder. Playing a
 * clip is what loads it, so the tests play first and then ask clipOrigin and the diagnostics. One
 * test stands outside the fixture because it needs a driver name that cannot open a device.
 */
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include <gtest/gtest.h>

#include "platform/null/recording_audio.h"
#include "backends/sdl_audio/sdl_audio.h"
#include "engine/scene_file/content_path.h"
#include "platform/null/recording_log.h"
#include "support/log_lines.h"
#include "support/scoped_env.h"
#include "wait_until_silent.h"
#include "support/temp_dir.h"
#include "wav_bytes.h"

namespace br {
namespace {

using test::waitUntilSilent;

using Origin = SdlAudio::ClipOrigin;

// The dummy driver plays in real time on SDL's audio thread, with no sound card.
class SdlAudioTest : public ::testing::Test {
protected:
    // The members are built before a test body and destroyed after it, so the driver name is set
    // before SDL opens a device, and the folder and log outlive the SdlAudio that uses them.
    test::ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    test::TempDir content_;
    RecordingLog log_;
};

TEST_F(SdlAudioTest, PlaysAToneForAClipWithoutAFileUntilItEnds) {
    SdlAudio audio(log_, engine::soundClipFinder(content_.path()));
    ASSERT_TRUE(audio.deviceOpen());
    audio.play("checkpoint", 1.0f);
    EXPECT_EQ(audio.clipOrigin("checkpoint"), Origin::Tone);
    // Asking for the origin of a clip that was never played does not load it.
    EXPECT_EQ(audio.clipOrigin("coin"), Origin::NotLoaded);
    EXPECT_TRUE(waitUntilSilent(audio)) << "the device never consumed the clip";
    EXPECT_TRUE(test::diagnosticLines(log_).empty());
}

TEST_F(SdlAudioTest, PlaysTheWavFileOfAClipFromTheSoundsFolder) {
    // 2205 frames at 22050 Hz last 0.1 s, and 441 frames at 44100 Hz last 0.01 s, so the wait
    // below is short.
    content_.write("sounds/horn.wav", test::constantWav16(22050, 2205, 8000));
    content_.write("sounds/ui/click.wav", test::constantWav16(44100, 441, -8000));
    SdlAudio audio(log_, engine::soundClipFinder(content_.path()));
    audio.play("horn", 0.8f);
    audio.play("ui/click", 0.8f);
    EXPECT_EQ(audio.clipOrigin("horn"), Origin::File);
    EXPECT_EQ(audio.clipOrigin("ui/click"), Origin::File);
    EXPECT_TRUE(waitUntilSilent(audio));
    EXPECT_TRUE(test::diagnosticLines(log_).empty());
}

TEST_F(SdlAudioTest, ABrokenWavFallsBackToTheToneWithOneDiagnostic) {
    content_.write("sounds/broken.wav", "RIFF\x10\x00\x00\x00WAVEfmt garbage");
    content_.write("sounds/empty.wav", "");
    SdlAudio audio(log_, engine::soundClipFinder(content_.path()));
    // The first round fixes the order of the diagnostics, broken before empty, and the later
    // rounds must add none.
    for (int i = 0; i < 3; ++i) {
        audio.play("broken", 1.0f);
        audio.play("empty", 1.0f);
    }
    EXPECT_EQ(audio.clipOrigin("broken"), Origin::Tone);
    EXPECT_EQ(audio.clipOrigin("empty"), Origin::Tone);
    const auto diagnostics = test::diagnosticLines(log_);
    ASSERT_EQ(diagnostics.size(), 2u);  // once per clip, not once per play
    EXPECT_NE(diagnostics[0].find("broken.wav"), std::string::npos) << diagnostics[0];
    EXPECT_NE(diagnostics[1].find("empty.wav"), std::string::npos) << diagnostics[1];
}

TEST_F(SdlAudioTest, AClipNameThatLeavesTheSoundsFolderIsNeverOpened) {
    // A valid WAV one level above the sounds folder: if the name were followed, the origin would
    // be File instead of Tone.
    content_.write("secret.wav", test::constantWav16(22050, 100, 1000));
    SdlAudio audio(log_, engine::soundClipFinder(content_.path()));
    audio.play("../secret", 1.0f);
    EXPECT_EQ(audio.clipOrigin("../secret"), Origin::Tone);
    const auto diagnostics = test::diagnosticLines(log_);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("\"../secret\""), std::string::npos) << diagnostics[0];
}

TEST_F(SdlAudioTest, AClipLinkedToAFileOutsideTheContentFolderIsNeverOpened) {
    const test::TempDir outside;
    const auto secret = outside.write("secret.wav", test::constantWav16(22050, 100, 1000));
    // The target of the alias link below, so that one link stays inside the content folder while
    // the other leaves it.
    content_.write("sounds/inside.wav", test::constantWav16(22050, 100, 1000));
    std::filesystem::create_symlink(secret, content_.path() / "sounds" / "linked.wav");
    std::filesystem::create_symlink(content_.path() / "sounds" / "inside.wav",
                                    content_.path() / "sounds" / "alias.wav");
    SdlAudio audio(log_, engine::soundClipFinder(content_.path()));
    audio.play("linked", 1.0f);
    audio.play("alias", 1.0f);
    EXPECT_EQ(audio.clipOrigin("linked"), Origin::Tone);
    EXPECT_EQ(audio.clipOrigin("alias"), Origin::File);  // a link that stays inside is fine
    const auto diagnostics = test::diagnosticLines(log_);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("\"linked\" leads outside the content folder"), std::string::npos) << diagnostics[0];
}

TEST(SdlAudio, WithoutADeviceWritesOneDiagnosticAndStaysSilent) {
    test::ScopedEnv driver("SDL_AUDIODRIVER", "busroute-no-such-driver");
    test::TempDir content;
    RecordingLog log;
    SdlAudio audio(log, engine::soundClipFinder(content.path()));
    EXPECT_FALSE(audio.deviceOpen());
    // Neither this play nor the volume change may add a second diagnostic to the one about the
    // missing device.
    audio.play("coin", 1.0f);
    audio.setMasterVolume(0.5f);
    EXPECT_EQ(audio.voicesPlaying(), 0u);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
    const auto diagnostics = test::diagnosticLines(log);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_NE(diagnostics[0].find("sound is off"), std::string::npos) << diagnostics[0];
}

TEST_F(SdlAudioTest, MasterVolumeIsClampedToTheUnitRangeByBothAudios) {
    SdlAudio sdl(log_, engine::soundClipFinder(content_.path()));
    RecordingAudio recording;
    // NaN compares false with every number, so a clamp made of plain comparisons can let it
    // through; here it must end as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.0f, 1.0f},
                                             {7.0f, 1.0f},   {0.0f, 0.0f},  {nan, 0.0f}};
    // The casts give the braced list one element type, which the range-for needs to deduce it.
    for (IAudio* audio : {static_cast<IAudio*>(&sdl), static_cast<IAudio*>(&recording)}) {
        EXPECT_FLOAT_EQ(audio->masterVolume(), 1.0f);  // full volume until told otherwise
        for (auto [given, kept] : cases) {
            audio->setMasterVolume(given);
            EXPECT_FLOAT_EQ(audio->masterVolume(), kept) << "given " << given;
        }
    }
}

}  // namespace
}  // namespace br
