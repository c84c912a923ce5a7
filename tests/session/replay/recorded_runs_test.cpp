// Runs recorded as a window plays them (measured frame times that differ frame to frame, a pause,
// a restart from the pause panel) replay to what was recorded, attempt by attempt.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "session/game_classes.h"
#include "session/game_pause.h"
#include "session/game_session.h"
#include "session/replay/replay_player.h"
#include "session/replay/run_recording.h"
#include "support/temp_dir.h"
#include "tools/drive/autopilot.h"

namespace br::replay {
namespace {

const std::filesystem::path kContent = std::filesystem::path(BR_SOURCE_DIR) / "content";

TEST(RecordedRuns, AWindowLikeRunWithAPauseAndARestartReplaysAttemptByAttempt) {
    test::TempDir data;
    const auto file = data.path() / "latest.replay";
    std::vector<Replay> attempts;
    {
        app::resetProcessState();
        app::registerGameClasses();
        app::SessionConfig config;
        config.contentDir = kContent;
        config.dataDir = data.path() / "data";
        config.ads.online = false;
        config.ads.autoClose = true;
        app::GameSession session(config);
        engine::World& world = session.world();
        ASSERT_TRUE(world.loadSceneNow(0));
        app::Autopilot autopilot(world);
        app::GamePause pause(world, [](bool) {});
        RunRecording recording(session, {"test", file, false});
        for (int frame = 0; frame < 4000; ++frame) {
            if (frame == 1200) pause.pause();
            if (frame == 1290) pause.resume();
            if (frame == 1800) pause.restartLevel();  // the attempt so far ends unfinished
            if (!pause.paused()) autopilot.act();
            // A window's frames: never quite the same length twice.
            const engine::Flicks frameTime = engine::kFlicksPerSecond / 60 + (frame % 7) * 40000 - 120000;
            recording.beforeFrame(frameTime);
            world.step(frameTime);
            session.deliverAdAnswers();
            recording.afterFrame();
            if (frame == 1800) {
                const ReadResult read = readReplayFile(file);
                ASSERT_TRUE(read.replay) << "the restart wrote no replay: " << read.problem;
                attempts.push_back(*read.replay);
            }
        }
    }
    // The attempt in progress as the run ends is written then.
    const ReadResult last = readReplayFile(file);
    ASSERT_TRUE(last.replay) << last.problem;
    attempts.push_back(*last.replay);
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0].outcome.kind, OutcomeKind::Unfinished);
    EXPECT_GT(attempts[0].frames.size(), 1000u) << "measured frames are not one run";
    bool sawPause = false;
    for (const auto& f : attempts[0].frames) sawPause = sawPause || f.timeScale == 0;
    EXPECT_TRUE(sawPause);
    PlayOptions options;
    options.contentDir = kContent;
    for (const Replay& attempt : attempts) {
        const PlayResult played = playHeadless(attempt, options);
        const auto lines = differences(attempt, played);
        EXPECT_TRUE(lines.empty()) << lines.front();
        EXPECT_EQ(played.frames, attempt.frameCount());
    }
    app::resetProcessState();
}

}  // namespace
}  // namespace br::replay
