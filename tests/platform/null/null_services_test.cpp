#include <gtest/gtest.h>

#include "engine/world.h"
#include "platform/audio.h"
#include "platform/null/recording_log.h"
#include "platform/preferences.h"

namespace br::engine::test {
namespace {

TEST(NullServices, ARuntimeKeepsTheServicesItIsGivenAndFillsEveryOther) {
    RecordingLog log;
    World world{Services{.log = &log}};
    const Services& s = world.services();
    EXPECT_EQ(s.log, &log);
    EXPECT_NE(s.prefs, nullptr);
    EXPECT_NE(s.audio, nullptr);
    EXPECT_NE(s.haptics, nullptr);
    EXPECT_NE(s.links, nullptr);
    EXPECT_NE(s.random, nullptr);
    EXPECT_NE(s.clock, nullptr);

    // The stand-in store is a fresh install that never saves.
    s.prefs->SetInt("TotalCoins", 200);
    EXPECT_EQ(s.prefs->GetInt("TotalCoins"), 0);
    s.audio->setMasterVolume(0.0f);
    EXPECT_EQ(s.audio->masterVolume(), 1.0f);
}

// Without a log of its own a runtime's lines still reach someone: they go to stderr as written.
TEST(NullServices, ARuntimeWithoutALogWritesItsLinesToStderr) {
    World world{Services{}};
    ::testing::internal::CaptureStderr();
    world.services().log->write("game line");
    world.diagnostic("runtime line");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "game line\n[busroute] runtime line\n");
}

}  // namespace
}  // namespace br::engine::test
