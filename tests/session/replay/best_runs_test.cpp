// The best completed run of a level with a bus is kept in its own folder: replaced only by a faster
// completed run, a damaged file set aside and reported, emptied by the game's full reset.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/null/recording_log.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "session/replay/best_runs.h"
#include "session/replay/run_recording.h"
#include "support/temp_dir.h"

namespace br::replay {
namespace {

Replay run(OutcomeKind kind, float seconds, std::string level = "Level1", std::string bus = "Bus0") {
    Replay r;
    r.level = std::move(level);
    r.bus = std::move(bus);
    r.outcome.kind = kind;
    r.outcome.seconds = seconds;
    return r;
}

float keptSeconds(BestRuns& best, std::string_view level = "Level1", std::string_view bus = "Bus0") {
    const auto kept = best.best(level, bus);
    return kept ? kept->outcome.seconds : -1;
}

bool saidSomething(const RecordingLog& log, std::string_view text) {
    for (const auto& line : log.lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(BestRuns, AKeptRunIsReplacedOnlyByAFasterCompletedRun) {
    test::TempDir data;
    RecordingLog log;
    BestRuns best(data.path(), log);
    best.offer(run(OutcomeKind::Completed, 50));
    EXPECT_EQ(keptSeconds(best), 50);
    best.offer(run(OutcomeKind::Completed, 60));
    EXPECT_EQ(keptSeconds(best), 50) << "a slower run";
    best.offer(run(OutcomeKind::Completed, 50));
    EXPECT_EQ(keptSeconds(best), 50) << "an equal run";
    best.offer(run(OutcomeKind::Failed, 10));
    best.offer(run(OutcomeKind::Unfinished, 5));
    EXPECT_EQ(keptSeconds(best), 50) << "a run that did not complete, however short";
    best.offer(run(OutcomeKind::Completed, 44.5f));
    EXPECT_EQ(keptSeconds(best), 44.5f);
    // Each level and bus keeps its own.
    best.offer(run(OutcomeKind::Completed, 70, "Level1", "Bus1"));
    best.offer(run(OutcomeKind::Completed, 80, "Level/2", "Bus0"));
    EXPECT_EQ(keptSeconds(best, "Level1", "Bus1"), 70);
    EXPECT_EQ(keptSeconds(best, "Level/2", "Bus0"), 80);
    EXPECT_EQ(keptSeconds(best), 44.5f);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "best-runs" / "Level_2--Bus0.replay"));
    EXPECT_TRUE(log.lines().empty());
}

TEST(BestRuns, ADamagedFileIsMovedAsideReportedAndReplaced) {
    test::TempDir data;
    RecordingLog log;
    const auto file = data.write("best-runs/Level1--Bus0.replay", "BRREPLAY\x02\x04 cut short");
    BestRuns best(data.path(), log);
    EXPECT_EQ(keptSeconds(best), -1);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(saidSomething(log, "damaged replay: the file ends early"))
        << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_TRUE(saidSomething(log, "moved it to " + file.string() + ".damaged-"));
    int asideFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.path() / "best-runs"))
        asideFiles += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(asideFiles, 1);

    // A second damaged file within the same second keeps the first one set aside.
    data.write("best-runs/Level1--Bus0.replay", "garbage");
    best.offer(run(OutcomeKind::Completed, 90));
    EXPECT_EQ(keptSeconds(best), 90);
    asideFiles = 0;
    for (const auto& e : std::filesystem::directory_iterator(data.path() / "best-runs"))
        asideFiles += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(asideFiles, 2);
}

// A best run is written whole, so one that ends before its outcome is damage, not a slower run to
// replace unseen: it is set aside as well.
TEST(BestRuns, AKeptRunCutBeforeItsOutcomeIsSetAsideNotReplacedUnseen) {
    test::TempDir data;
    RecordingLog log;
    const std::string whole = encode(run(OutcomeKind::Completed, 40));
    const auto file = data.write("best-runs/Level1--Bus0.replay", whole.substr(0, whole.size() - 6));
    BestRuns best(data.path(), log);
    best.offer(run(OutcomeKind::Completed, 90));
    EXPECT_EQ(keptSeconds(best), 90);
    EXPECT_TRUE(saidSomething(log, "damaged replay: the file ends before its outcome"))
        << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_TRUE(saidSomething(log, "moved it to " + file.string() + ".damaged-"));
}

TEST(BestRuns, AFolderThatCannotBeMadeLosesOnlyTheBestRunAndSaysSo) {
    test::TempDir data;
    RecordingLog log;
    data.write("best-runs", "a file where the folder belongs");
    BestRuns best(data.path(), log);
    best.offer(run(OutcomeKind::Completed, 30));
    best.flush();
    EXPECT_TRUE(saidSomething(log, "the best run of Level1 with Bus0 is not kept this time"));
}

// The game's full reset empties the preferences through the session; the best runs go with them.
TEST(BestRuns, TheFullResetRemovesThem) {
    test::TempDir data;
    app::registerGameClasses();
    app::SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data.path();
    app::GameSession session(config);
    RunRecording recording(session, {});
    recording.bestRuns()->offer(run(OutcomeKind::Completed, 30));
    recording.bestRuns()->flush();
    ASSERT_TRUE(std::filesystem::exists(data.path() / "best-runs" / "Level1--Bus0.replay"));
    session.prefs().DeleteAll();
    recording.bestRuns()->flush();
    EXPECT_FALSE(std::filesystem::exists(data.path() / "best-runs"));
    app::resetProcessState();
}

}  // namespace
}  // namespace br::replay
