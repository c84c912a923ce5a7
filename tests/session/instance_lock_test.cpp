// One game run per data directory: a second run on the same saved data is refused with a line naming
// the first, while the tools that only read or deliver (check, notifications) are never refused, and
// a run that was killed leaves nothing that blocks the next.
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/instance_lock.h"
#include "support/run_busroute.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(InstanceLock, ASecondLockOnTheSameDirectoryIsRefusedNamingTheHolder) {
    const test::TempDir dir;
    const InstanceLock first(dir.path());
    ASSERT_EQ(first.outcome(), InstanceLock::Outcome::Held) << first.message();
    const InstanceLock second(dir.path());
    EXPECT_EQ(second.outcome(), InstanceLock::Outcome::Taken);
    EXPECT_THAT(second.message(), HasSubstr("another busroute (process " + std::to_string(getpid()) + ")"));
    std::string quotedDir = "\"";  // built by appending: GCC 12 warns falsely about a chain of + here
    quotedDir += dir.path().string();
    quotedDir += '"';
    EXPECT_THAT(second.message(), HasSubstr(quotedDir));
    EXPECT_THAT(second.message(), HasSubstr("--data-dir"));

    const test::TempDir other;
    EXPECT_EQ(InstanceLock(other.path()).outcome(), InstanceLock::Outcome::Held) << "another directory is free";
}

TEST(InstanceLock, AKilledHolderLeavesNoLockBehind) {
    const test::TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(fds[0]);
        const InstanceLock held(dir.path());
        const char ready = held.outcome() == InstanceLock::Outcome::Held ? 'y' : 'n';
        if (write(fds[1], &ready, 1) != 1) _exit(3);
        pause();
        _exit(0);
    }
    close(fds[1]);
    char ready = 0;
    ASSERT_EQ(read(fds[0], &ready, 1), 1);
    close(fds[0]);
    ASSERT_EQ(ready, 'y');
    EXPECT_EQ(InstanceLock(dir.path()).outcome(), InstanceLock::Outcome::Taken);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(fs::exists(dir.path() / kInstanceLockFileName)) << "the file stays; only its lock went";
    EXPECT_EQ(InstanceLock(dir.path()).outcome(), InstanceLock::Outcome::Held);
}

TEST(InstanceLock, ADirectoryWhereNoLockFileCanBeMadeIsNoReasonToRefuse) {
    const test::TempDir dir;
    const InstanceLock lock(dir.path() / "missing");
    EXPECT_EQ(lock.outcome(), InstanceLock::Outcome::Unavailable);
    EXPECT_THAT(lock.message(), HasSubstr("cannot open the lock file"));
}

// The test holds the lock as a running game would; each command line below is started beside it.
TEST(InstanceLock, OnlyGameRunsAreRefusedWhileAnotherPlays) {
    const test::TempDir dir;
    const fs::path content = fs::path(BR_SOURCE_DIR) / "content";
    const InstanceLock running(dir.path());
    ASSERT_EQ(running.outcome(), InstanceLock::Outcome::Held);
    const std::string data = dir.path().string();
    const struct {
        std::vector<std::string> arguments;
        bool refused;
    } cases[] = {
        {{"--headless", "--frames", "1", "--data-dir", data, "--content", content.string()}, true},
        {{"--data-dir=" + data, "--frames", "1", "--content", content.string()}, true},  // a window, none opens
        {{"notifications", "--data-dir", data}, false},
        {{"notifications", "--deliver-due", "--data-dir", data}, false},
        {{"check", "--content", content.string(), "--data-dir", data}, false},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        const auto run = test::runBusroute(c.arguments);
        if (c.refused) {
            EXPECT_EQ(run.exitCode, 2) << shown << run.output;
            EXPECT_THAT(run.output, HasSubstr("another busroute (process " + std::to_string(getpid()) +
                                              ") is already playing with the data directory \"" + data + "\""))
                << shown;
            EXPECT_FALSE(fs::exists(dir.path() / "preferences.sqlite3")) << shown << "nothing is opened";
        } else {
            EXPECT_EQ(run.exitCode, 0) << shown << run.output;
            EXPECT_THAT(run.output, Not(HasSubstr("already playing"))) << shown;
        }
    }
}

}  // namespace
}  // namespace br::app
