// What a replay needs beyond the driving: the ad network's answers and the player's acts on its ads
// (a rewarded ad watched and closed pays coins, so the outcome depends on them), and a run that is
// killed as it records, whose attempt is on disk as far as it came and plays back that far.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ads/bus_ads_manager.h"
#include "game_common/prefs_keys.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "session/replay/replay_player.h"
#include "session/replay/run_recording.h"
#include "support/temp_dir.h"
#include "tools/drive/autopilot.h"

namespace br::replay {
namespace {

const std::filesystem::path kContent = std::filesystem::path(BR_SOURCE_DIR) / "content";

RecordingOptions writingTo(const std::filesystem::path& file) {
    RecordingOptions o;
    o.gameVersion = "test";
    o.recordFile = file;
    o.keepBestRuns = false;
    return o;
}

[[maybe_unused]] PlayResult replayed(const Replay& r) {  // unused where the crash test is skipped
    PlayOptions options;
    options.contentDir = kContent;
    const PlayResult played = playHeadless(r, options);
    app::resetProcessState();
    return played;
}

// A run started in the level with the network up and nobody to close an ad but the test: the
// autopilot drives, and `each` acts before every frame.
void playRecorded(const std::filesystem::path& data, const std::filesystem::path& file, int frames,
                  const std::function<void(app::GameSession&, int frame)>& each) {
    app::resetProcessState();
    app::registerGameClasses();
    app::SessionConfig config;
    config.contentDir = kContent;
    config.dataDir = data;
    config.ads.online = true;
    config.ads.autoClose = false;
    config.ads.settings.rewardSeconds = 1;
    app::GameSession session(config);
    engine::World& world = session.world();
    ASSERT_TRUE(world.loadSceneNow(1));
    app::Autopilot autopilot(world);
    RunRecording recording(session, writingTo(file));
    for (int frame = 0; frame < frames; ++frame) {
        each(session, frame);
        autopilot.act();
        world.step(recording.beforeFrame(engine::kDefaultFrame));
        session.deliverAdAnswers();
        recording.afterFrame();
    }
}

// The game asks for a rewarded ad at frame 600 of the attempt, in the recorded run and in its replay
// alike (as a panel of the level would); whether one is there to show, when it pays and when it is
// closed are the network's and the player's, and come from the record.
constexpr int kAdAsked = 600;
void askForTheAd(int frame) {
    if (frame == kAdAsked && BusAdsManager::Instance.get()) BusAdsManager::Instance->ShowRewardedAd();
}

PlayResult replayedAskingForTheAd(const Replay& r) {
    PlayOptions options;
    options.contentDir = kContent;
    PlayResult played;
    {
        ReplayRun run(r, options);
        for (int frame = 0; !run.done(); ++frame) {
            askForTheAd(frame);
            run.playback()->stepFrame();
        }
        played = run.finish();
    }
    app::resetProcessState();
    return played;
}

TEST(RecordedAds, ARewardedAdShownWatchedAndClosedReplaysToTheSameCoins) {
    test::TempDir dir;
    const auto file = dir.path() / "ad.replay";
    bool shown = false;
    playRecorded(dir.path() / "data", file, 1500, [&](app::GameSession& session, int frame) {
        // Loaded since the manager's first requests, three seconds in: shown at 10 s, closed 1.5 s
        // later, after its one-second countdown has paid.
        askForTheAd(frame);
        if (frame == kAdAsked + 1) shown = session.ads().shownAd().has_value();
        if (frame == 690) session.ads().closeShownAd();
    });
    ASSERT_TRUE(shown) << "no rewarded ad came up: nothing to record";
    const ReadResult read = readReplayFile(file);
    ASSERT_TRUE(read.replay) << read.problem;
    const Replay& recorded = *read.replay;
    EXPECT_TRUE(recorded.start.networkUp);
    bool closed = false, filled = false;
    for (const AdAnswer& a : recorded.ads) {
        closed = closed || (a.what == kAdClosed && a.frame == 690);
        filled = filled || a.what == "fill";
    }
    EXPECT_TRUE(closed) << "the player's close is not in the record";
    EXPECT_TRUE(filled) << "the network's answers are not in the record";
    EXPECT_GE(recorded.outcome.coins, 50) << "the reward was not paid in the recorded run";

    const PlayResult played = replayedAskingForTheAd(recorded);
    const auto lines = differences(recorded, played);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_EQ(played.outcome.coins, recorded.outcome.coins);

    // The answers are what made it: a network that fills nothing shows no ad and pays nothing.
    Replay unfilled = recorded;
    for (AdAnswer& a : unfilled.ads)
        if (!isPlayerAct(a)) a.what = "no fill";
    const PlayResult without = replayedAskingForTheAd(unfilled);
    EXPECT_EQ(without.outcome.coins, recorded.outcome.coins - 50);
}

// The attempt reaches the file as it goes: a child records a level attempt and is killed while it
// plays (no handler runs for SIGKILL; SIGSEGV is as sudden), and the parent finds the attempt on
// disk, reads it as cut off rather than damaged, and plays it as far as it came.
TEST(RecordedCrashes, ARunKilledAsItRecordsLeavesItsAttemptToPlayAsFarAsItCame) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a child killed under a sanitizer reports instead of dying";
#else
    for (const int signal : {SIGKILL, SIGSEGV}) {
        test::TempDir dir;
        const auto file = dir.path() / "crash.replay";
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            playRecorded(dir.path() / "data", file, 100000, [&](app::GameSession&, int frame) {
                // Ten seconds into the level, a few chunks written: the parent is told, and the
                // child plays on until it is killed.
                if (frame == 630) {
                    const char byte = 1;
                    if (write(ready[1], &byte, 1) != 1) _exit(3);
                }
                if (frame > 630) pause();
            });
            _exit(4);  // not reached: the parent kills it first
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child never got into the level";
        close(ready[0]);
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "signal " << signal;

        const ReadResult read = readReplayFile(file);
        ASSERT_TRUE(read.replay) << "signal " << signal << ": " << read.problem;
        const Replay& cut = *read.replay;
        EXPECT_TRUE(cut.cutOff);
        EXPECT_EQ(cut.outcome.kind, OutcomeKind::Unfinished);
        EXPECT_EQ(cut.level, "Level1");
        // Everything up to the last whole chunk: at most a chunk's frames short of where it stood.
        EXPECT_GE(cut.frameCount(), 631 - kFramesPerChunk) << "signal " << signal;
        EXPECT_LE(cut.frameCount(), 631u);
        const PlayResult played = replayed(cut);
        EXPECT_TRUE(played.refusals.empty()) << played.refusals.front();
        EXPECT_TRUE(played.reachedLevel);
        EXPECT_EQ(played.frames, cut.frameCount());
        EXPECT_TRUE(differences(cut, played).empty());
    }
#endif
}

}  // namespace
}  // namespace br::replay
