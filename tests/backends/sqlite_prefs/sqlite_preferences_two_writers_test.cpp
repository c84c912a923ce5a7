// Two processes on one preferences file, as two instances of the game that both slipped past the
// instance lock (or a tool of the player's beside the game): every AddInt of each lands, none is
// overwritten by the other's read-modify-write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

// Forks `writers` processes that each add 1 to "TotalCoins" `adds` times on their own connection,
// all starting together, and returns how many of them ended well and quietly.
int addFromProcesses(const std::filesystem::path& dir, int writers, int adds) {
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
            for (int i = 0; i < adds; ++i) prefs.AddInt("TotalCoins", 1);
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

TEST(SqlitePreferencesTwoWritersLong, TenThousandAddsFromEachOfTwoProcessesAllLand) {
#if defined(__SANITIZE_THREAD__)
    // Twenty thousand write transactions fought over by two forked processes: slowed by the sanitizer,
    // a writer can wait on the other past SQLite's busy time and fall back to memory. The 500-add
    // case above runs here; this one in the builds without ThreadSanitizer.
    GTEST_SKIP() << "run in the builds without ThreadSanitizer";
#endif
    expectNoAddLost(10'000);
}

}  // namespace
}  // namespace br
