// The replays under tests/replays/, recorded by the autopilot, play back to their recorded outcome
// against the shipped content: the physics and the game run bit for bit as they did. When a change
// of physics or content is meant to change how a run goes, this fails; record them again with
// `bash tests/replays/record.sh BUILD` and commit the new files with the change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/game_classes.h"
#include "session/replay/replay_player.h"

namespace br::replay {
namespace {

const std::filesystem::path kReplays = std::filesystem::path(BR_SOURCE_DIR) / "tests" / "replays";

PlayOptions shippedContent() {
    PlayOptions o;
    o.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    return o;
}

std::vector<std::filesystem::path> shippedReplays() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kReplays))
        if (entry.path().extension() == ".replay") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ShippedReplays, EachPlaysBackToItsRecordedOutcome) {
    const auto files = shippedReplays();
    ASSERT_FALSE(files.empty()) << "no replays in " << kReplays;
    for (const auto& file : files) {
        const ReadResult read = readReplayFile(file);
        ASSERT_TRUE(read.replay) << read.problem;
        const PlayResult played = playHeadless(*read.replay, shippedContent());
        const auto lines = differences(*read.replay, played);
        std::string said;
        for (const auto& line : lines) said += "\n  " + line;
        EXPECT_TRUE(lines.empty()) << file.filename() << " no longer replays as recorded:" << said
                                   << "\nif the change was meant, run: bash tests/replays/record.sh BUILD";
        EXPECT_EQ(played.outcome.kind, OutcomeKind::Completed) << file.filename();
        app::resetProcessState();
    }
}

// Refusals are found as the level starts, not after playing it out.
TEST(ShippedReplays, ARunOfAnotherLevelOrOtherContentIsRefused) {
    const ReadResult read = readReplayFile(kReplays / "Level1--Bus0.replay");
    ASSERT_TRUE(read.replay) << read.problem;
    struct Case {
        const char* what;
        void (*change)(Replay&);
        const char* says;
    };
    const Case cases[] = {
        {"another level", [](Replay& r) { r.level = "Level9"; },
         "the replay is of Level9 (level 0), but this content's level 0 is Level1: another level"},
        {"other level content", [](Replay& r) { r.levelHash ^= 1; },
         "the content of Level1 differs from the one recorded"},
        {"other bus data", [](Replay& r) { r.busHash ^= 1; }, "the data of Bus0 differs from the one recorded"},
        {"another bus", [](Replay& r) { r.bus = "Bus7"; }, "the replay drives Bus7, this content's vehicle 0 is Bus0"},
    };
    for (const Case& c : cases) {
        Replay changed = *read.replay;
        c.change(changed);
        const PlayResult played = playHeadless(changed, shippedContent());
        const auto lines = differences(changed, played);
        ASSERT_FALSE(lines.empty()) << c.what;
        EXPECT_NE(lines.front().find(c.says), std::string::npos) << c.what << ": " << lines.front();
        EXPECT_LT(played.frames, read.replay->frameCount() / 4) << c.what << " was played on";
        app::resetProcessState();
    }
}

// Controls that differ from the recorded ones take the bus elsewhere, and that is told.
TEST(ShippedReplays, OtherDriverControlsReachAnotherOutcome) {
    const ReadResult read = readReplayFile(kReplays / "Level1--Bus0.replay");
    ASSERT_TRUE(read.replay) << read.problem;
    Replay changed = *read.replay;
    for (auto& run : changed.steps) run.controls[3] = -run.controls[3];  // steering the other way
    const PlayResult played = playHeadless(changed, shippedContent());
    const auto lines = differences(changed, played);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front().find("a different outcome: recorded Level1 with Bus0: completed in 49.20 s"),
              std::string::npos)
        << lines.front();
    app::resetProcessState();
}

}  // namespace
}  // namespace br::replay
