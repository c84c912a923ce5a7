// Runs recorded as a window plays them (measured frame times that differ frame to frame, a pause,
// a restart from the pause panel) replay to what was recorded, attempt by attempt.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/builtin_components.h"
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

// The latest attempt to `file`, no best runs.
RecordingOptions writingTo(const std::filesystem::path& file) {
    RecordingOptions o;
    o.gameVersion = "test";
    o.recordFile = file;
    o.keepBestRuns = false;
    return o;
}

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
        RunRecording recording(session, writingTo(file));
        for (int frame = 0; frame < 4000; ++frame) {
            if (frame == 1200) pause.pause();
            if (frame == 1290) pause.resume();
            if (frame == 1800) pause.restartLevel();  // the attempt so far ends unfinished
            if (!pause.paused()) autopilot.act();
            // A window's frames: never quite the same length twice.
            const engine::Flicks frameTime = engine::kFlicksPerSecond / 60 + (frame % 7) * 40000 - 120000;
            world.step(recording.beforeFrame(frameTime));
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
    // Measured frames go on the grid, where most are equal: runs, but more than one.
    EXPECT_GT(attempts[0].frames.size(), 10u) << "measured frames are not one run";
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

// The window's keys reach the bus as pointer events on the driving buttons, written to the vehicle
// by DrivingInputs in the per-frame steps: a frame later than the autopilot's controls. What the
// replay writes back at each physics step is what reached the vehicle then.
TEST(RecordedRuns, ARunDrivenThroughTheDrivingButtonsReplaysAsRecorded) {
    test::TempDir data;
    const auto file = data.path() / "keys.replay";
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
        RunRecording recording(session, writingTo(file));
        engine::DrivingInputs* buttons = nullptr;
        auto hold = [&](Ref<Button> engine::DrivingInputs::*which, bool down) {
            Button* b = (buttons->*which).get();
            ASSERT_TRUE(b);
            world.queuePointerEvent([b, down] { down ? b->pointerDown() : b->pointerUp(); });
        };
        for (int frame = 0; frame < 1800; ++frame) {
            // The autopilot takes the menu, the showroom and the start panel, then lets go.
            if (frame < 900) autopilot.act();
            if (frame == 900) {
                world.componentsOnActiveObjects<VehicleController>().front()->setDriverControls({});
                for (auto* c : world.componentsOf<engine::DrivingInputs>()) buttons = c;
                ASSERT_TRUE(buttons);
                hold(&engine::DrivingInputs::throttle, true);
            }
            if (frame == 1000) hold(&engine::DrivingInputs::left, true);
            if (frame == 1030) hold(&engine::DrivingInputs::left, false);
            if (frame == 1200) hold(&engine::DrivingInputs::right, true);
            if (frame == 1260) hold(&engine::DrivingInputs::right, false);
            if (frame == 1500) hold(&engine::DrivingInputs::brake, true);
            if (frame == 1560) hold(&engine::DrivingInputs::handbrake, true);
            world.step(recording.beforeFrame(engine::kDefaultFrame));
            session.deliverAdAnswers();
            recording.afterFrame();
        }
    }
    const ReadResult read = readReplayFile(file);
    ASSERT_TRUE(read.replay) << read.problem;
    EXPECT_GT(read.replay->steps.size(), 6u) << "the buttons' controls are in the record";
    PlayOptions options;
    options.contentDir = kContent;
    const PlayResult played = playHeadless(*read.replay, options);
    const auto lines = differences(*read.replay, played);
    EXPECT_TRUE(lines.empty()) << lines.front();
    app::resetProcessState();
}

}  // namespace
}  // namespace br::replay
