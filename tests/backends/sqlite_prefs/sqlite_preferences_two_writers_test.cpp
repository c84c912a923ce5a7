// Two processes on one preferences file, as two instances of the game that both slipped past the
// instance lock (or a tool of the player's beside the game): every AddInt of each lands, none is
// overwritten by the other's read-modify-write, and TakeInt never lets both spend the same coins.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

// Forks `writers` processes that each run `work` (given its number) on their own connection, all
// starting together, and returns how many of them ended well and quietly.
int runInProcesses(const std::filesystem::path& dir, int writers,
                   const std::function<void(SqlitePreferences&, int writer)>& work) {
    int go[2];
    if (pipe(go) != 0) return 0;
    std::vector<pid_t> children;
    for (int w = 0; w < writers; ++w) {
        const pid_t child = fork();
        if (child == 0) {
            close(go[1]);
            RecordingLog log;
            SqlitePreferences prefs(dir, log);
            char start = 0;
            if (read(go[0], &start, 1) != 0) _exit(3);  // the parent closes its end: everyone starts
            work(prefs, w);
            _exit(prefs.persistent() && log.lines().empty() ? 0 : 4);
        }
        children.push_back(child);
    }
    close(go[0]);
    close(go[1]);
    int good = 0;
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) ++good;
    }
    return good;
}

int addFromProcesses(const std::filesystem::path& dir, int writers, int adds) {
    return runInProcesses(dir, writers, [adds](SqlitePreferences& prefs, int) {
        for (int i = 0; i < adds; ++i) prefs.AddInt("TotalCoins", 1);
    });
}

void expectNoAddLost(int adds) {
    test::TempDir dir;
    {
        RecordingLog log;
        SqlitePreferences prefs(dir.path(), log);
        prefs.SetInt("TotalCoins", 10);
    }
    ASSERT_EQ(addFromProcesses(dir.path(), 2, adds), 2) << "a writer failed or reported a problem";
    RecordingLog log;
    SqlitePreferences prefs(dir.path(), log);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 10 + 2 * adds);
}

TEST(SqlitePreferencesTwoWriters, AddsFromTwoProcessesAllLand) { expectNoAddLost(500); }

// One process pays coins in one at a time while two others spend each the moment it lands: every
// coin finds both spenders checking the balance, and were the check and the payment apart, both
// would pass it and spend the coin twice, leaving the balance below 0. (A race: such a fault shows
// in most runs, not every one.)
TEST(SqlitePreferencesTwoWriters, TwoProcessesSpendingFromOneBalanceSpendEachCoinOnce) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // Two spenders take the write lock at every attempt; slowed by a sanitizer on a loaded machine,
    // the payer can wait on them past SQLite's busy time and fall back to memory.
    GTEST_SKIP() << "run in the builds without sanitizers";
#endif
    constexpr int kCoins = 1000;
    test::TempDir dir;
    {
        RecordingLog log;
        SqlitePreferences prefs(dir.path(), log);
        prefs.SetInt("TotalCoins", 0);
    }
    const int good = runInProcesses(dir.path(), 3, [](SqlitePreferences& prefs, int writer) {
        if (writer == 0) {
            for (int i = 0; i < kCoins; ++i) prefs.AddInt("TotalCoins", 1);
            prefs.SetInt("AllPaidIn", 1);
            return;
        }
        int taken = 0;
        for (;;) {
            // Read before the attempt: once everything is paid in, a failed attempt means none is left.
            const bool allPaidIn = prefs.GetInt("AllPaidIn") != 0;
            if (prefs.TakeInt("TotalCoins", 1))
                ++taken;
            else if (allPaidIn)
                break;
        }
        prefs.SetInt("Taken" + std::to_string(writer), taken);
    });
    ASSERT_EQ(good, 3) << "a writer failed or reported a problem";
    RecordingLog log;
    SqlitePreferences prefs(dir.path(), log);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 0);
    EXPECT_EQ(prefs.GetInt("Taken1") + prefs.GetInt("Taken2"), kCoins);
}

TEST(SqlitePreferencesTwoWritersLong, TenThousandAddsFromEachOfTwoProcessesAllLand) {
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
    // Twenty thousand write transactions fought over by two forked processes: slowed by a sanitizer
    // on a loaded machine, a writer can wait on the other past SQLite's busy time and fall back to
    // memory (seen under both). The 500-add case above runs there; this one in the Release build.
    GTEST_SKIP() << "run in the builds without sanitizers";
#endif
    expectNoAddLost(10'000);
}

}  // namespace
}  // namespace br
