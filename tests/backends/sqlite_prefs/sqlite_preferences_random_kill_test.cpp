// Kills at random moments: while the store opens, creates its table, replays a write-ahead log left by
// the last kill, checkpoints on close, sets a damaged file aside, and while the game itself plays;
// while the notification store sets a damaged set aside; and two instances racing on one data
// directory, with the instance lock and past it.
// After every kill SQLite's own integrity check passes on the files as left, the next start reports
// nothing wrong, and no write that had returned is lost. Rounds are bounded by count and time; the
// long run is labelled slow.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "backends/notifications/notification_store.h"
#include "backends/sqlite_prefs/prefs_files.h"
#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "platform/null/recording_log.h"
#include "session/instance_lock.h"
#include "support/temp_dir.h"

namespace br {
namespace {

using namespace prefs_test;
using Clock = std::chrono::steady_clock;

fs::path databaseIn(const fs::path& dir) { return dir / SqlitePreferences::kFileName; }

std::string slotKey(std::int32_t counter) { return "Slot" + std::to_string(counter % 50); }

// What one killed child had reported: the last counter value whose writes had all returned.
struct Killed {
    std::optional<std::int32_t> last;
};

// Runs `work` in a child that reports counters through a pipe, kills it after `delay`, and collects
// every counter it had reported.
template <class Work>
Killed killAfter(std::chrono::microseconds delay, Work work) {
    int fds[2];
    if (pipe(fds) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        work(fds[1]);
        _exit(0);
    }
    close(fds[1]);
    std::this_thread::sleep_for(delay);
    kill(child, SIGKILL);
    Killed killed;
    std::int32_t value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) killed.last = value;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return killed;
}

void report(int fd, std::int32_t value) {
    if (write(fd, &value, sizeof value) != sizeof value) _exit(3);
}

// Opens, writes a few steps (the counter, then a slot that names it), closes, and again, until killed.
[[noreturn]] void writeAndReopen(const fs::path& dir, std::int32_t counter, std::uint32_t seed, int fd) {
    std::mt19937 random(seed);
    for (;;) {
        RecordingLog log;
        SqlitePreferences prefs(dir, log);
        for (int n = static_cast<int>(random() % 30) + 1; n > 0; --n) {
            ++counter;
            prefs.SetInt("Counter", counter);
            prefs.SetString(slotKey(counter), std::to_string(counter));
            report(fd, counter);
        }
    }
}

// Opens a copy of the files as the kill left them with the store, as the next start would, and checks
// what it reads against what the killed process had reported; returns the counter it read.
std::int32_t expectNothingLost(const fs::path& dir, const Killed& killed, std::int32_t before) {
    EXPECT_EQ(integrityOfCopy(databaseIn(dir)), "ok");
    test::TempDir copy;
    for (const char* suffix : {"", "-wal"}) {
        const fs::path file(databaseIn(dir).string() + suffix);
        if (fs::exists(file)) fs::copy_file(file, fs::path(databaseIn(copy.path()).string() + suffix));
    }
    RecordingLog log;
    SqlitePreferences prefs(copy.path(), log);
    EXPECT_TRUE(prefs.persistent());
    EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
    const std::int32_t counter = prefs.GetInt("Counter");
    const std::int32_t last = killed.last.value_or(before);
    // The step in flight at the kill may or may not have landed, never anything older.
    EXPECT_GE(counter, last);
    EXPECT_LE(counter, last + 1);
    if (killed.last) {
        EXPECT_EQ(prefs.GetString(slotKey(last)), std::to_string(last));
    }
    return counter;
}

// A damaged set whose files say what they are.
void damagedSet(const fs::path& dir) {
    std::string garbage;
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) % 251);
    writeBytes(databaseIn(dir), garbage);
    writeBytes(fs::path(databaseIn(dir).string() + "-wal"), "damaged log");
    writeBytes(fs::path(databaseIn(dir).string() + "-shm"), std::string(32768, '\x5a'));
}

// After a kill anywhere in setting the damaged set aside and starting afresh, the next start ends
// with the set whole in one folder and a sound store beside it.
void expectDamagedSetWholeAndStoreSound(const fs::path& dir, const Killed& killed) {
    RecordingLog log;
    auto prefs = std::make_unique<SqlitePreferences>(dir, log);
    EXPECT_TRUE(prefs->persistent()) << joined(log.lines());
    for (const auto& line : log.lines()) {
        EXPECT_TRUE(line.find("is damaged") != std::string::npos ||
                    line.find("finished setting aside") != std::string::npos)
            << line;
    }
    EXPECT_GE(prefs->GetInt("Counter"), killed.last.value_or(0));
    prefs.reset();

    const std::regex folderName(R"(preferences\.sqlite3\.damaged-\d{8}T\d{6}Z)");
    std::vector<std::string> folders;
    for (const auto& name : namesIn(dir)) {
        if (std::regex_match(name, folderName)) {
            folders.push_back(name);
        } else {
            EXPECT_TRUE(name.starts_with("preferences.sqlite3") && !name.ends_with(".moving")) << name;
        }
    }
    ASSERT_EQ(folders.size(), 1u) << joined(namesIn(dir));
    const fs::path moved = dir / folders[0];
    EXPECT_EQ(readBytes(moved / "preferences.sqlite3-wal"), "damaged log");
    EXPECT_EQ(readBytes(moved / "preferences.sqlite3").size(), 8192u);
    EXPECT_TRUE(fs::exists(moved / "preferences.sqlite3-shm"));
}

struct Budget {
    int rounds;
    std::chrono::seconds time;
};

// Three kinds of round in turn: kills on one long-lived data directory (opening, replaying the log
// the last kill left, writing, checkpointing on close), kills while a fresh directory gets its table,
// and kills while a damaged file is set aside.
void killRounds(const Budget& budget) {
    const std::uint32_t seed = static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    test::TempDir root;
    const fs::path shared = root.path() / "shared";
    fs::create_directory(shared);
    std::int32_t counter = 0;
    const auto end = Clock::now() + budget.time;
    int round = 0;
    // The time budget ends the rounds early only once each kind has run: a slow machine checks less,
    // never nothing.
    for (; round < budget.rounds && (round < 3 || Clock::now() < end) && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::uint32_t childSeed = random();
        switch (round % 3) {
            case 0: {
                const auto delay = std::chrono::microseconds(random() % 6000);
                const Killed killed = killAfter(delay, [&](int fd) { writeAndReopen(shared, counter, childSeed, fd); });
                counter = expectNothingLost(shared, killed, counter);
                break;
            }
            case 1: {
                const fs::path fresh = root.path() / ("fresh" + std::to_string(round));
                fs::create_directory(fresh);
                const auto delay = std::chrono::microseconds(random() % 1500);
                const Killed killed = killAfter(delay, [&](int fd) { writeAndReopen(fresh, 0, childSeed, fd); });
                expectNothingLost(fresh, killed, 0);
                fs::remove_all(fresh);
                break;
            }
            case 2: {
                const fs::path damaged = root.path() / ("damaged" + std::to_string(round));
                fs::create_directory(damaged);
                damagedSet(damaged);
                const auto delay = std::chrono::microseconds(random() % 1500);
                const Killed killed = killAfter(delay, [&](int fd) { writeAndReopen(damaged, 0, childSeed, fd); });
                expectDamagedSetWholeAndStoreSound(damaged, killed);
                fs::remove_all(damaged);
                break;
            }
        }
    }
    EXPECT_GE(round, 3) << "not one round of each kind ran";
}

TEST(SqlitePreferencesKill, KillsAtRandomMomentsLoseNothingAndLeaveSoundFiles) {
    killRounds({90, std::chrono::seconds(3)});
}

TEST(SqlitePreferencesKillLong, ThousandsOfKillsAtRandomMoments) { killRounds({3000, std::chrono::seconds(40)}); }

// The game itself killed while it plays headless, round after round on one data directory: progress
// saved before it started stays, and the files stay sound.
void killTheGame(const Budget& budget) {
    const fs::path executable = fs::path(BR_BINARY_DIR) / "busroute";
    ASSERT_TRUE(fs::exists(executable)) << executable << " is not built";
    const std::string content = (fs::path(BR_SOURCE_DIR) / "content").string();
    const std::uint32_t seed = static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    test::TempDir data;
    {
        RecordingLog log;
        SqlitePreferences prefs(data.path(), log);
        prefs.SetInt("TotalCoins", 777);
        prefs.SetInt("Buy2", 1);
        prefs.SetInt("Counter", 0);
    }
    const auto end = Clock::now() + budget.time;
    for (int round = 0; round < budget.rounds && Clock::now() < end && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const auto delay = std::chrono::microseconds(random() % 120'000);
        killAfter(delay, [&](int) {
            const int quiet = ::open("/dev/null", O_WRONLY);
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            execl(executable.c_str(), executable.c_str(), "--headless", "--seconds", "60", "--data-dir",
                  data.path().c_str(), "--content", content.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        });
        EXPECT_EQ(integrityOfCopy(databaseIn(data.path())), "ok");
        RecordingLog log;
        SqlitePreferences prefs(data.path(), log);
        EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
        // The autopilot may complete a level and earn coins before the kill; nothing saved is lost.
        EXPECT_GE(prefs.GetInt("TotalCoins"), 777);
        EXPECT_EQ(prefs.GetInt("Buy2"), 1);
    }
}

TEST(SqlitePreferencesKill, TheGameKilledWhilePlayingKeepsItsProgress) { killTheGame({12, std::chrono::seconds(3)}); }

TEST(SqlitePreferencesKillLong, TheGameKilledWhilePlayingManyTimes) { killTheGame({300, std::chrono::seconds(40)}); }

// ---------------------------------------------------------------- the notification store's move aside

// A damaged notification store whose files say what they are (a log and its index; SQLite itself
// drops a rollback journal that is no journal when it opens the set).
void damagedNotificationSet(const fs::path& dir) {
    const fs::path store = dir / NotificationStore::kFileName;
    std::string garbage;
    for (int i = 0; i < 8192; ++i) garbage += static_cast<char>((i * 131 + 7) % 251);
    writeBytes(store, garbage);
}

// Opens the store again and again (the first open sets the damaged set aside) until killed.
[[noreturn]] void openNotificationsUntilKilled(const fs::path& dir, int fd) {
    for (std::int32_t round = 0;; ++round) {
        RecordingLog log;
        NotificationStore store(dir, log);
        report(fd, round);
    }
}

void notificationKillRounds(const Budget& budget) {
    const std::uint32_t seed = static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    test::TempDir root;
    const auto end = Clock::now() + budget.time;
    int round = 0;
    for (; round < budget.rounds && (round < 3 || Clock::now() < end) && !::testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path dir = root.path() / ("store" + std::to_string(round));
        fs::create_directory(dir);
        damagedNotificationSet(dir);
        const auto delay = std::chrono::microseconds(random() % 2000);
        killAfter(delay, [&](int fd) { openNotificationsUntilKilled(dir, fd); });

        RecordingLog log;
        {
            NotificationStore store(dir, log);
            EXPECT_TRUE(store.persistent());
            EXPECT_TRUE(store.scheduled().empty());
        }
        for (const auto& line : log.lines()) {
            EXPECT_TRUE(line.find("is damaged") != std::string::npos ||
                        line.find("finished setting aside") != std::string::npos)
                << line;
        }
        const std::regex folderName(R"(notifications\.sqlite3\.damaged-\d{8}T\d{6}Z)");
        std::vector<std::string> folders;
        for (const auto& name : namesIn(dir)) {
            if (std::regex_match(name, folderName))
                folders.push_back(name);
            else
                EXPECT_TRUE(name.starts_with("notifications.sqlite3") && !name.ends_with(".moving")) << name;
        }
        ASSERT_EQ(folders.size(), 1u) << joined(namesIn(dir));
        EXPECT_EQ(readBytes(dir / folders[0] / "notifications.sqlite3").size(), 8192u) << "the damaged file, whole";
        fs::remove_all(dir);
    }
    EXPECT_GE(round, 3);
}

TEST(NotificationStoreKill, AMoveAsideKilledAtAnyMomentIsFinishedWholeAtTheNextStart) {
    notificationKillRounds({60, std::chrono::seconds(3)});
}

TEST(SqlitePreferencesKillLong, NotificationMoveAsideKilledManyTimes) {
    notificationKillRounds({1500, std::chrono::seconds(30)});
}

// ---------------------------------------------------------------- two instances racing

// What one of two racing children reported: whether it held the lock (when it asked for one), and
// the last of its adds that had returned.
struct Racer {
    pid_t pid = 0;
    int fd = -1;
    bool held = false;
    std::int32_t adds = 0;
};

// Starts a child that takes the instance lock when `locking` (and stops at once without it), then
// adds 1 to "TotalCoins" until killed, reporting each add that returned.
Racer startRacer(const fs::path& dir, bool locking) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::optional<app::InstanceLock> lock;
        if (locking) {
            lock.emplace(dir);
            if (lock->outcome() != app::InstanceLock::Outcome::Held) {
                report(fds[1], -1);
                _exit(0);
            }
        }
        RecordingLog log;
        SqlitePreferences prefs(dir, log);
        report(fds[1], 0);
        for (std::int32_t i = 1;; ++i) {
            prefs.AddInt("TotalCoins", 1);
            report(fds[1], i);
        }
    }
    close(fds[1]);
    return {child, fds[0]};
}

void collect(Racer& r) {
    std::int32_t value = 0;
    bool first = true;
    while (read(r.fd, &value, sizeof value) == sizeof value) {
        if (first) r.held = value >= 0;
        first = false;
        if (value > 0) r.adds = value;
    }
    close(r.fd);
    waitpid(r.pid, nullptr, 0);
}

// Two instances started together on one data directory and killed at a random moment: with the
// lock, one of them plays and the other is refused; without it, both add; either way every add that
// returned is in the store, the files are sound, and no lock outlives the kill.
void raceRounds(const Budget& budget) {
    const std::uint32_t seed = static_cast<std::uint32_t>(Clock::now().time_since_epoch().count());
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    test::TempDir dir;
    std::int32_t total = 0;
    const auto end = Clock::now() + budget.time;
    int round = 0;
    for (; round < budget.rounds && (round < 2 || Clock::now() < end) && !::testing::Test::HasFailure(); ++round) {
        const bool locking = round % 2 == 0;
        SCOPED_TRACE("round " + std::to_string(round) + (locking ? " with the lock" : " past the lock"));
        Racer a = startRacer(dir.path(), locking);
        Racer b = startRacer(dir.path(), locking);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
        kill(a.pid, SIGKILL);
        kill(b.pid, SIGKILL);
        collect(a);
        collect(b);
        if (locking) {
            EXPECT_FALSE(a.held && b.held) << "both held the lock";
        }
        EXPECT_EQ(integrityOfCopy(databaseIn(dir.path())), "ok");
        RecordingLog log;
        {
            SqlitePreferences prefs(dir.path(), log);
            const std::int32_t stored = prefs.GetInt("TotalCoins");
            // The add in flight at each kill may or may not have landed, never one that returned.
            EXPECT_GE(stored, total + a.adds + b.adds);
            EXPECT_LE(stored, total + a.adds + b.adds + 2);
            total = stored;
        }
        EXPECT_TRUE(log.lines().empty()) << joined(log.lines());
        EXPECT_EQ(app::InstanceLock(dir.path()).outcome(), app::InstanceLock::Outcome::Held)
            << "a killed holder left its lock behind";
    }
    EXPECT_GE(round, 2);
}

TEST(SqlitePreferencesKill, TwoInstancesRacingAndKilledLoseNoAdd) { raceRounds({40, std::chrono::seconds(3)}); }

TEST(SqlitePreferencesKillLong, TwoInstancesRacingAndKilledManyTimes) { raceRounds({1000, std::chrono::seconds(30)}); }

}  // namespace
}  // namespace br
