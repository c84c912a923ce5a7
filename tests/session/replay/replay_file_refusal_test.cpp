// A replay file is read back exactly as written; a file cut off as it was written reads as far as it
// goes, as unfinished; and a file that is damaged, of another format version or from a newer game is
// refused with one line saying what is wrong.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "session/replay/replay_format.h"
#include "support/temp_dir.h"

namespace br::replay {
namespace {

Replay sampleReplay() {
    Replay r;
    r.gameVersion = "1.2.3";
    r.level = "Level3";
    r.bus = "Bus2";
    r.levelIndex = 2;
    r.busIndex = 1;
    r.seed = 7;
    r.levelHash = 0x1234567890abcdefull;
    r.busHash = 42;
    r.start.now = 123456789;
    r.start.unscaledNow = 223456789;
    r.start.fixedAccumulator = 5000;
    r.start.smoothDelta = 1 / 60.0f;
    r.start.frame = 321;
    r.start.prefs = {{"Level", 2}, {"TotalCoins", -5}};
    r.start.levelNumber = 2;
    r.start.vehicleNumber = 1;
    r.start.isRetry = true;
    r.frames = {{engine::kDefaultFrame, 1, 100}, {engine::kDefaultFrame, 0, 3}, {12345, 1, 1}};
    r.steps = {{{0, 0, 0, 0}, 10}, {{1, 0, 0, -0.3f}, 4}, {{1, 0, 0, 0.25f}, 1}, {{0, 1, 1, 0.25f}, 7}};
    r.presses = {{0, false, "Canvas/Menu/Play"}, {40, true, "Canvas/HUD/Pause"}};
    r.ads = {{12, "fill"}, {300, "closed"}, {301, "no fill"}};
    r.start.networkUp = true;
    r.start.adLatencyMs = 450;
    r.start.adRewardSeconds = 2.5;
    r.splits = {10.5f, 21.25f};
    r.poses = {quantisePose({1, 2, 3}, {}), quantisePose({1.5f, 2, -3.25f}, {0, 0.7071f, 0, 0.7071f})};
    r.outcome = {OutcomeKind::Completed, 52.25f, 14, 0xfeedull};
    return r;
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const Replay r = sampleReplay();
    const ReadResult back = decode(encode(r));
    ASSERT_TRUE(back.replay) << back.problem;
    const Replay& b = *back.replay;
    EXPECT_EQ(b.gameVersion, r.gameVersion);
    EXPECT_EQ(b.level, r.level);
    EXPECT_EQ(b.bus, r.bus);
    EXPECT_EQ(b.levelIndex, 2);
    EXPECT_EQ(b.levelHash, r.levelHash);
    EXPECT_EQ(b.start.now, r.start.now);
    EXPECT_EQ(b.start.fixedAccumulator, r.start.fixedAccumulator);
    EXPECT_EQ(b.start.prefs, r.start.prefs);
    EXPECT_TRUE(b.start.isRetry);
    ASSERT_EQ(b.frames.size(), r.frames.size());
    EXPECT_EQ(b.frames[1].timeScale, 0);
    EXPECT_EQ(b.frames[2].duration, 12345);
    ASSERT_EQ(b.steps.size(), r.steps.size());
    for (std::size_t i = 0; i < r.steps.size(); ++i) {
        EXPECT_EQ(b.steps[i].controls, r.steps[i].controls) << "run " << i;
        EXPECT_EQ(b.steps[i].count, r.steps[i].count) << "run " << i;
    }
    ASSERT_EQ(b.presses.size(), 2u);
    EXPECT_EQ(b.presses[1].frame, 40u);
    EXPECT_TRUE(b.presses[1].duringStep);
    EXPECT_EQ(b.presses[1].path, "Canvas/HUD/Pause");
    EXPECT_EQ(b.ads, r.ads);
    EXPECT_TRUE(b.start.networkUp);
    EXPECT_EQ(b.start.adLatencyMs, 450);
    EXPECT_EQ(b.start.adRewardSeconds, 2.5);
    EXPECT_FALSE(b.cutOff);
    EXPECT_EQ(b.poses, r.poses);
    EXPECT_EQ(b.splits, r.splits);
    EXPECT_EQ(b.outcome, r.outcome);
    EXPECT_EQ(b.frameCount(), 104u);
    EXPECT_EQ(b.stepCount(), 22u);
}

TEST(ReplayFile, PoseSamplesComeBackWithinTheirQuantum) {
    const PoseSample s = quantisePose({10.004f, -2.5f, 300.126f}, {0, -0.38268f, 0, -0.92388f});
    const Vec3 p = samplePosition(s);
    EXPECT_NEAR(p.x, 10.0f, 0.006f);
    EXPECT_NEAR(p.z, 300.13f, 0.006f);
    const Quat q = sampleRotation(s);
    // -q is the same rotation; the sample keeps the one with w >= 0.
    EXPECT_NEAR(q.y, 0.38268f, 1e-4f);
    EXPECT_NEAR(q.w, 0.92388f, 1e-4f);
}

std::string withByte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

// The version and control count sit right after the eight-byte magic, one byte each; the start
// chunk's kind byte follows them.
constexpr std::size_t kOpening = 10;
TEST(ReplayFile, RefusesDamagedAndForeignFilesWithAClearLine) {
    const std::string good = encode(sampleReplay());
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    };
    const Case cases[] = {
        {"empty", "", "not a replay file"},
        {"another kind of file", "PK\x03\x04 a zip", "not a replay file"},
        {"cut after the magic", good.substr(0, 9), "ends early"},
        {"cut in the header", good.substr(0, 20), "ends early"},
        {"a byte changed in the middle",
         withByte(good, good.size() / 2, static_cast<char>(good[good.size() / 2] ^ 0x10)), "damaged replay"},
        {"bytes after the end", good + "xx", "damaged replay"},
        {"a first-version file", withByte(good, 8, 1),
         "replay format version 1, this game reads version 2 only (older files lack the ad network's answers"},
        {"a chunk of no known kind", good.substr(0, kOpening) + "Z" + good.substr(kOpening + 1), "damaged replay"},
        {"a newer format version", withByte(good, 8, 9), "replay format version 9"},
        {"more driver controls than this game knows", withByte(good, 9, 12), "made by a newer game"},
    };
    for (const Case& c : cases) {
        const ReadResult r = decode(c.bytes);
        EXPECT_FALSE(r.replay) << c.what;
        EXPECT_NE(r.problem.find(c.says), std::string::npos) << c.what << ": " << r.problem;
    }
}

// A game stopped mid-attempt leaves its chunks up to the one it was writing: the file reads as cut
// off, with what its whole chunks hold, wherever the cut falls after the start.
TEST(ReplayFile, AFileCutOffAsItWasWrittenReadsAsFarAsItGoes) {
    Replay r = sampleReplay();
    const std::string whole = encode(r);
    const std::size_t afterStart = ReplayStream().opening(r).size();
    ASSERT_LT(afterStart, whole.size());
    for (std::size_t cut = afterStart; cut < whole.size(); cut += 3) {
        const ReadResult read = decode(whole.substr(0, cut));
        ASSERT_TRUE(read.replay) << "cut at " << cut << ": " << read.problem;
        EXPECT_TRUE(read.replay->cutOff) << cut;
        EXPECT_EQ(read.replay->outcome.kind, OutcomeKind::Unfinished) << cut;
        EXPECT_LE(read.replay->frameCount(), r.frameCount()) << cut;
    }
    // Written as it went: a chunk per stretch of frames, each read back whole.
    ReplayStream stream;
    Replay growing = r;
    growing.frames.clear();
    growing.steps.clear();
    std::string bytes = stream.opening(growing);
    for (std::size_t i = 0; i < r.frames.size(); ++i) {
        growing.frames.push_back(r.frames[i]);
        if (i < r.steps.size()) growing.steps.push_back(r.steps[i]);
        bytes += stream.more(growing);
    }
    const ReadResult partial = decode(bytes);
    ASSERT_TRUE(partial.replay) << partial.problem;
    EXPECT_TRUE(partial.replay->cutOff);
    EXPECT_EQ(partial.replay->frameCount(), r.frameCount());
    EXPECT_EQ(partial.replay->level, r.level);
    bytes += stream.ending(r);
    const ReadResult ended = decode(bytes);
    ASSERT_TRUE(ended.replay) << ended.problem;
    EXPECT_FALSE(ended.replay->cutOff);
    EXPECT_EQ(ended.replay->outcome, r.outcome);
    EXPECT_EQ(ended.replay->stepCount(), r.stepCount());
}

// Measured frame times go on the grid, and the clock they make keeps to the wall's within half a
// grid step; frame times on the grid already (headless, counted runs) are left as they are.
TEST(FrameQuantiser, KeepsTheClockToTheWallAndLeavesGridFramesAlone) {
    FrameQuantiser onGrid;
    for (engine::Flicks f : {engine::kDefaultFrame, engine::kFlicksPerSecond / 120, kFrameGrid})
        EXPECT_EQ(onGrid(f), f);
    FrameQuantiser measured;
    engine::Flicks wall = 0, clock = 0;
    for (int i = 0; i < 10000; ++i) {
        const engine::Flicks f = engine::kFlicksPerSecond / 144 + (i * 7919 % 200001) - 100000;
        const engine::Flicks q = measured(f);
        ASSERT_EQ(q % kFrameGrid, 0) << i;
        ASSERT_GT(q, 0) << i;
        wall += f;
        clock += q;
        ASSERT_LE(std::llabs(wall - clock), kFrameGrid / 2) << i;
    }
}

TEST(ReplayFile, AFileIsReplacedWholeOrNotAtAll) {
    test::TempDir dir;
    const auto file = dir.path() / "run.replay";
    Replay r = sampleReplay();
    ASSERT_EQ(writeReplayFile(file, r), "");
    r.outcome.seconds = 40;
    ASSERT_EQ(writeReplayFile(file, r), "");
    const ReadResult back = readReplayFile(file);
    ASSERT_TRUE(back.replay) << back.problem;
    EXPECT_EQ(back.replay->outcome.seconds, 40);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "run.replay.writing"));
    // A folder that is not there cannot take it: the error names the file, nothing is half written.
    const std::string problem = writeReplayFile(dir.path() / "missing" / "run.replay", r);
    EXPECT_NE(problem.find("missing/run.replay"), std::string::npos) << problem;
}

TEST(ReplayFile, AMissingFileIsNamed) {
    const ReadResult r = readReplayFile("/nonexistent/run.replay");
    EXPECT_FALSE(r.replay);
    EXPECT_NE(r.problem.find("cannot open /nonexistent/run.replay"), std::string::npos);
}

}  // namespace
}  // namespace br::replay
