// The recording devices of tests and headless runs remember every request; told not to keep them
// (a long run that nobody reads back), they hold nothing but what they count.
#include <gtest/gtest.h>

#include "platform/null/recording_haptics.h"
#include "platform/null/recording_audio.h"

namespace br {
namespace {

TEST(RecordingDevices, KeepEveryRequestUnlessToldNotToAndCountEitherWay) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "keeping" : "not keeping");
        RecordingAudio audio;
        RecordingHaptics haptics;
        audio.play("first", 1);
        haptics.impactHeavy();
        audio.setKeeping(keep);
        haptics.setKeeping(keep);
        audio.play("coin", 0.5f);
        haptics.impactMedium();
        haptics.vibrate();

        EXPECT_EQ(audio.played().size(), keep ? 2u : 0u);
        EXPECT_EQ(haptics.kinds().size(), keep ? 3u : 0u);
        EXPECT_EQ(haptics.total(), 3);
        EXPECT_EQ(haptics.heavyCount(), 1);
        EXPECT_EQ(haptics.mediumCount(), 1);
        EXPECT_EQ(haptics.vibrateCount(), 1);
        if (keep) {
            EXPECT_EQ(audio.played().back(), (RecordingAudio::Played{"coin", 0.5f}));
        }
    }
}

}  // namespace
}  // namespace br
