// Delayed calls by name: they run the registered operation when due, an unknown name only writes one
// diagnostic line, and destroying the host cancels them.
#include <gmock/gmock.h>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Asks for calls on a Host object with Invoke(), lets frames pass and reads from the journal
// whether, when and in which order they ran. SetUp uses up one frame, so that Host's Start is over
// and the journal is empty when a test begins.
class DelayedCallTest : public WorldTest {
protected:
    void SetUp() override {
        host = &recorded("Host");
        rec(*host).journalFrameSteps = false;
        world.awaken({host});
        world.step();
        journal.clear();
    }
    Recorder& hostRec() { return rec(*host); }
    SceneObject* host = nullptr;
};

struct DueCase {
    const char* name;
    float seconds;
    long framesLater;  // at 60 frames per second
};

class DelayedCallDueTest : public DelayedCallTest, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DelayedCallDueTest, RunsTheNamedOperationOnceOnTheFrameItIsDue) {
    const DueCase& tc = GetParam();
    const long asked = static_cast<long>(world.frameCount());
    hostRec().Invoke("Ping", tc.seconds);
    // The 30 frames beyond the due one would reveal a call that repeats. The frame markers written
    // by frames() let frameOf() tell in which frame the entry fell.
    frames(static_cast<int>(tc.framesLater) + 30);
    EXPECT_EQ(frameOf(journal.entries(), "Host:Ping") - asked, tc.framesLater);
    EXPECT_EQ(journal.count("Host:Ping"), 1);
    EXPECT_THAT(diagnostics(), IsEmpty());
}

// The expected frame is the delay times 60, as in 1.2 * 60 = 72, but at least 1: a zero or
// negative delay still waits for the next frame. As a float, 0.1 is slightly more than a tenth, so
// rounding must not push that call to frame 7.
INSTANTIATE_TEST_SUITE_P(Delays, DelayedCallDueTest,
                         ::testing::Values(DueCase{"Zero", 0.0f, 1}, DueCase{"Negative", -2.0f, 1},
                                           DueCase{"Tenth", 0.1f, 6}, DueCase{"Half", 0.5f, 30},
                                           DueCase{"OnePointTwo", 1.2f, 72}, DueCase{"Two", 2.0f, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayedCallTest, CallsDueTogetherRunInTheOrderTheyWereAskedFor) {
    hostRec().onPing = [](Recorder& self) { self.note("first"); };
    hostRec().Invoke("Ping", 0.5f);
    SceneObject& other = recorded("Other");
    rec(other).journalFrameSteps = false;
    world.awaken({&other});
    journal.clear();
    // No frame passes between the two Invoke calls, so both fall due together and only the order
    // of asking separates them. Other:Start comes first because Other has not had a frame yet.
    rec(other).Invoke("Ping", 0.5f);
    world.runFrames(30);
    EXPECT_THAT(journal.entries(), ElementsAre("Other:Start", "Host:Ping", "Host:first", "Other:Ping"));
}

TEST_F(DelayedCallTest, DelayedCallAskedForInsideADelayedCallRunsOnALaterFrame) {
    int pings = 0;
    hostRec().onPing = [&pings](Recorder& self) {
        // The first two runs ask again and the third does not. If a new zero-delay call ran at
        // once, all three would land in frame 2; instead they take frames 2, 3 and 4, and frame 5
        // is empty.
        if (++pings < 3) self.Invoke("Ping", 0);
    };
    hostRec().Invoke("Ping", 0);
    frames(4);
    EXPECT_THAT(journal.entries(),
                ElementsAre("frame 2", "Host:Ping", "frame 3", "Host:Ping", "frame 4", "Host:Ping", "frame 5"));
}

struct RefusedCase {
    const char* name;
    const char* operation;
    const char* mentions;  // a part of the diagnostic line
};

class RefusedDelayedCallTest : public DelayedCallTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDelayedCallTest, WritesExactlyOneDiagnosticLineAndDoesNothingElse) {
    const RefusedCase& tc = GetParam();
    hostRec().Invoke(tc.operation, 0.5f);
    // Runs well past frame 30, when the call would have been due, so a late run or a second
    // diagnostic would show.
    world.runFrames(120);
    EXPECT_THAT(journal.entries(), IsEmpty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_THAT(log.lines()[0], StartsWith(std::string(kDiagnosticPrefix)));
    EXPECT_THAT(log.lines()[0], HasSubstr(tc.operation));
    EXPECT_THAT(log.lines()[0], HasSubstr(tc.mentions));
}

// Names are matched by case, so "ping" does not find Ping. Say does exist, but it needs a text
// that a delayed call cannot supply.
INSTANTIATE_TEST_SUITE_P(Names, RefusedDelayedCallTest,
                         ::testing::Values(RefusedCase{"UnknownName", "Pong", "Host"},
                                           RefusedCase{"NameDiffersInCase", "ping", "Host"},
                                           RefusedCase{"OperationTakesAnArgument", "Say", "argument"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DelayedCallTest, SurvivesDeactivationAndDisabling) {
    hostRec().Invoke("Ping", 0.5f);
    hostRec().setEnabled(false);
    host->SetActive(false);
    // Drops what switching the host off wrote, leaving only the delayed call to be seen.
    journal.clear();
    world.runFrames(30);
    EXPECT_THAT(journal.entries(), ElementsAre("Host:Ping"));
}

TEST_F(DelayedCallTest, DestroyingTheHostCancelsItsDelayedCalls) {
    SceneObject& other = recorded("Other");
    world.awaken({&other});
    rec(other).journalFrameSteps = false;
    hostRec().Invoke("Ping", 0.5f);
    hostRec().Invoke("Ping", 0);
    rec(other).Invoke("Ping", 0.5f);
    // The host stays until the end of the coming frame, so its zero-delay call still runs while
    // the one due at frame 30 is cancelled without a diagnostic. Other's call is untouched.
    world.destroy(*host);
    world.step();  // the zero-delay call is due in the frame that removes the host, before the end
    world.runFrames(60);
    EXPECT_EQ(journal.count("Host:Ping"), 1);
    EXPECT_EQ(journal.count("Other:Ping"), 1);
    EXPECT_THAT(diagnostics(), IsEmpty());
}

TEST_F(DelayedCallTest, DestroyingTheHostInsideItsOwnDelayedCallCancelsTheRest) {
    hostRec().onPing = [this](Recorder& self) {
        // Ping is journaled before this hook runs, so the count is already 1 on the first call.
        // The second call would be due six frames later, after the host is gone.
        if (journal.count("Host:Ping") == 1) world.destroy(self.gameObject());
    };
    hostRec().Invoke("Ping", 0.1f);
    hostRec().Invoke("Ping", 0.2f);
    world.runFrames(30);
    EXPECT_EQ(journal.count("Host:Ping"), 1);
}

}  // namespace
}  // namespace br::engine::test
