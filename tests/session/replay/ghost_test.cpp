// The ghost races the best run of the level and bus being played: it stands where that run's bus
// stood at the same physics step, and each checkpoint shows the time against it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "game_common/prefs_keys.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "session/replay/ghost_track.h"
#include "session/replay/run_recording.h"
#include "support/temp_dir.h"
#include "tools/drive/autopilot.h"

namespace br::replay {
namespace {

TEST(GhostTrack, InterpolatesBetweenSamplesAndEndsWithItsTrack) {
    Replay r;
    r.poses = {quantisePose({0, 0, 0}, {}), quantisePose({10, 0, 0}, {})};
    r.splits = {20.0f};
    const GhostTrack ghost(r);
    EXPECT_NEAR(ghost.poseAtStep(0)->position.x, 0, 1e-4f);
    EXPECT_NEAR(ghost.poseAtStep(2)->position.x, 4, 1e-4f);
    EXPECT_NEAR(ghost.poseAtStep(5)->position.x, 10, 1e-4f);
    EXPECT_NEAR(ghost.poseAtStep(9)->position.x, 10, 1e-4f) << "its last sample holds to the end of it";
    EXPECT_FALSE(ghost.poseAtStep(10)) << "past its track the ghost is gone";
    EXPECT_NEAR(*ghost.differenceAt(0, 17.6f), -2.4f, 1e-4f);
    EXPECT_FALSE(ghost.differenceAt(1, 30.0f));
}

TEST(GhostTrack, DifferencesReadAsTheHudShowsThem) {
    EXPECT_EQ(differenceText(-2.4f), "-2.4 s");
    EXPECT_EQ(differenceText(0.34f), "+0.3 s");
    EXPECT_EQ(differenceText(0.04f), "0.0 s");
    EXPECT_EQ(differenceText(-0.04f), "0.0 s");
    EXPECT_EQ(differenceText(-61.25f), "-61.3 s");
}

// Plays Level1 from the menu with the autopilot in a session over `data`, for `frames` frames, calling
// `look` after each.
template <class Look>
void play(const std::filesystem::path& data, long long frames, bool ghost, Look look) {
    app::resetProcessState();
    app::registerGameClasses();
    app::SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data;
    config.ads.online = false;
    config.ads.autoClose = true;
    app::GameSession session(config);
    // Level1 every time: the first run's completion moved the saved progress on to Level2.
    session.prefs().SetInt(keys::kLevel, 0);
    ASSERT_TRUE(session.world().loadSceneNow(0));
    app::Autopilot autopilot(session.world());
    RunRecording recording(session, {});
    recording.showGhost(ghost);
    for (long long i = 0; i < frames; ++i) {
        autopilot.act();
        session.world().step(recording.beforeFrame(engine::kDefaultFrame));
        session.deliverAdAnswers();
        recording.afterFrame();
        look(recording);
    }
}

// The autopilot drives the same way each time, so the ghost of its first run rides with its second.
TEST(Ghost, StandsWhereTheBestRunsBusStoodAtTheSameStep) {
    test::TempDir data;
    play(data.path(), 3600, false, [](RunRecording&) {});  // Level1 completed at 49.2 s of its clock
    ASSERT_TRUE(std::filesystem::exists(data.path() / "best-runs" / "Level1--Bus0.replay"));

    int seen = 0;
    float farthest = 0;
    std::vector<std::string> differences;
    play(data.path(), 3000, true, [&](RunRecording& r) {
        if (const auto& d = r.checkpointDifference(); d && (differences.empty() || differences.back() != *d))
            differences.push_back(*d);
        const auto ghost = r.ghost();
        if (!ghost) return;
        ++seen;
        const Vec3 bus = ghost->racing->transform().position();
        const Vec3 at = ghost->pose.position;
        farthest = std::max(farthest, std::hypot(bus.x - at.x, bus.y - at.y, bus.z - at.z));
    });
    EXPECT_GT(seen, 2000) << "the ghost rides through the level";
    // Samples every 0.1 s, in centimetres: between them the ghost is a little behind or ahead.
    EXPECT_LT(farthest, 0.7f);
    ASSERT_FALSE(differences.empty()) << "no checkpoint time was shown";
    EXPECT_EQ(differences.front(), "0.0 s");
}

TEST(Ghost, NoneIsLookedUpWhileItIsSwitchedOff) {
    test::TempDir data;
    play(data.path(), 3600, false, [](RunRecording&) {});
    bool any = false;
    play(data.path(), 600, false, [&](RunRecording& r) { any = any || r.ghost() || r.checkpointDifference(); });
    EXPECT_FALSE(any);
}

}  // namespace
}  // namespace br::replay
