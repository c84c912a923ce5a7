// A process killed in the middle of a burst of writes loses none of the writes that had returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

std::string burstKey(std::int32_t i) { return "Burst" + std::to_string(i); }

// The child writes three keys per step (an int of its own, the shared counter, a string) and only
// then reports the step through the pipe, so every reported step has fully returned.
[[noreturn]] void writeBurst(const std::filesystem::path& dir, int reportFd) {
    RecordingLog log;
    SqlitePreferences prefs(dir, log);
    for (std::int32_t i = 0; i < 10'000'000; ++i) {
        prefs.SetInt(burstKey(i), i);
        prefs.SetInt("TotalCoins", i);
        prefs.SetString("LastBurst", burstKey(i));
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(3);
    }
    _exit(2);  // the parent should have killed us long before
}

TEST(SqlitePreferencesKill, EveryReportedWriteSurvivesSigkillMidBurst) {
    test::TempDir dir;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(fds[0]);
        writeBurst(dir.path(), fds[1]);
    }
    close(fds[1]);

    // Let a few hundred writes through, then kill the child while it is still writing.
    std::int32_t last = -1;
    std::int32_t step = 0;
    while (last < 300 && read(fds[0], &step, sizeof step) == sizeof step) last = step;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    // Steps already in the pipe had returned before the kill too.
    while (read(fds[0], &step, sizeof step) == sizeof step) last = step;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    ASSERT_GE(last, 300);

    RecordingLog log;
    SqlitePreferences prefs(dir.path(), log);
    for (std::int32_t i = 0; i <= last; ++i) ASSERT_EQ(prefs.GetInt(burstKey(i)), i) << "step " << i;
    // The step in flight at the kill may or may not have landed, never anything older.
    EXPECT_GE(prefs.GetInt("TotalCoins"), last);
    EXPECT_LE(prefs.GetInt("TotalCoins"), last + 1);
    const std::string lastBurst = prefs.GetString("LastBurst");
    EXPECT_TRUE(lastBurst == burstKey(last) || lastBurst == burstKey(last + 1)) << lastBurst;
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

}  // namespace
}  // namespace br
