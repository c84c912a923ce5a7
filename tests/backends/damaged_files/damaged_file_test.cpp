// Setting a damaged database aside, with its write-ahead log and index, in one folder whose name says
// when; a move cut short at any step is finished at the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/damaged_files/damaged_file.h"
#include "support/temp_dir.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// 2026-12-23 01:02:03 UTC
const auto kWhen = std::chrono::system_clock::time_point(std::chrono::seconds(1797987723));
constexpr const char* kFolder = "preferences.sqlite3.damaged-20261223T010203Z";

void touch(const fs::path& path, const std::string& content) { std::ofstream(path) << content; }

std::string contentOf(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A damaged set whose three files say which they are and which set they belong to.
fs::path damagedSet(const fs::path& dir, const std::string& tag) {
    const fs::path db = dir / "preferences.sqlite3";
    touch(db, tag);
    touch(fs::path(db.string() + "-wal"), tag + "-wal");
    touch(fs::path(db.string() + "-shm"), tag + "-shm");
    return db;
}

void expectWholeSet(const fs::path& folder, const std::string& tag) {
    EXPECT_EQ(namesIn(folder),
              (std::vector<std::string>{"preferences.sqlite3", "preferences.sqlite3-shm", "preferences.sqlite3-wal"}));
    EXPECT_EQ(contentOf(folder / "preferences.sqlite3"), tag);
    EXPECT_EQ(contentOf(folder / "preferences.sqlite3-wal"), tag + "-wal");
    EXPECT_EQ(contentOf(folder / "preferences.sqlite3-shm"), tag + "-shm");
}

TEST(DamagedFile, NameCarriesTheUtcTime) {
    EXPECT_EQ(damagedName("/data/preferences.sqlite3", kWhen).string(),
              "/data/preferences.sqlite3.damaged-20261223T010203Z");
}

TEST(DamagedFile, MovesTheSetIntoOneFolderAndNeverOverwritesAnEarlierOne) {
    test::TempDir dir;
    const fs::path db = damagedSet(dir.path(), "one");
    MoveAsideResult result = moveAside(db, kWhen);
    ASSERT_TRUE(result.moved) << result.error;
    EXPECT_EQ(result.movedTo, dir.path() / kFolder);
    expectWholeSet(result.movedTo, "one");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{kFolder});

    // Damaged again within the same second, this time without companions: a second folder.
    touch(db, "two");
    result = moveAside(db, kWhen);
    ASSERT_TRUE(result.moved) << result.error;
    EXPECT_EQ(result.movedTo, dir.path() / (std::string(kFolder) + "-2"));
    EXPECT_EQ(namesIn(result.movedTo), std::vector<std::string>{"preferences.sqlite3"});
    EXPECT_EQ(contentOf(result.movedTo / "preferences.sqlite3"), "two");
    expectWholeSet(dir.path() / kFolder, "one");
}

// A store in rollback-journal mode names its journal among its companions; it goes with the set, and
// the database still goes last.
TEST(DamagedFile, ASetWithARollbackJournalGoesWholeWithTheDatabaseLast) {
    test::TempDir dir;
    const fs::path db = dir.path() / "notifications.sqlite3";
    const char* companions[] = {"-journal", "-wal", "-shm"};
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) touch(fs::path(db.string() + suffix), suffix);
    std::vector<std::string> steps;
    const MoveAsideResult result =
        moveAside(db, companions, kWhen, [&](std::string_view step) { steps.emplace_back(step); });
    ASSERT_TRUE(result.moved) << result.error;
    EXPECT_EQ(steps, (std::vector<std::string>{"gathering", "-journal", "-wal", "-shm", "database", "named"}));
    EXPECT_EQ(namesIn(result.movedTo),
              (std::vector<std::string>{"notifications.sqlite3", "notifications.sqlite3-journal",
                                        "notifications.sqlite3-shm", "notifications.sqlite3-wal"}));
    EXPECT_EQ(contentOf(result.movedTo / "notifications.sqlite3-journal"), "-journal");
}

TEST(DamagedFile, ReportsAFileThatCannotBeMoved) {
    test::TempDir dir;
    const MoveAsideResult result = moveAside(dir.path() / "missing.sqlite3", kWhen);
    EXPECT_FALSE(result.moved);
    EXPECT_NE(result.error.find("missing.sqlite3"), std::string::npos) << result.error;
    EXPECT_TRUE(namesIn(dir.path()).empty());
}

// The process is killed right after each step of the move in turn; whatever it left, the next start
// ends with the whole set in one folder and nothing of it under the database's names.
TEST(DamagedFile, MoveKilledAfterAnyStepIsFinishedAtTheNextStart) {
    for (const char* step : {"gathering", "-wal", "-shm", "database", "named"}) {
        SCOPED_TRACE(step);
        test::TempDir dir;
        const fs::path db = damagedSet(dir.path(), "set");
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            moveAside(db, kWhen, [&](std::string_view done) {
                if (done == step) raise(SIGKILL);
            });
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the move went past its step";

        const std::vector<MoveAsideResult> finished = finishInterruptedMoves(db);
        if (std::string(step) == "named") {
            EXPECT_TRUE(finished.empty());
        } else {
            ASSERT_EQ(finished.size(), 1u);
            ASSERT_TRUE(finished[0].moved) << finished[0].error;
            EXPECT_EQ(finished[0].movedTo, dir.path() / kFolder);
        }
        EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{kFolder});
        expectWholeSet(dir.path() / kFolder, "set");
    }
}

TEST(DamagedFile, FinishingLeavesCompleteFoldersAndOtherFilesAlone) {
    test::TempDir dir;
    const fs::path db = damagedSet(dir.path(), "earlier");
    ASSERT_TRUE(moveAside(db, kWhen).moved);
    touch(db, "a good database");
    touch(dir.path() / "preferences.sqlite3.moving", "not one of ours");
    EXPECT_TRUE(finishInterruptedMoves(db).empty());
    EXPECT_EQ(contentOf(db), "a good database");
    EXPECT_EQ(namesIn(dir.path()),
              (std::vector<std::string>{"preferences.sqlite3", kFolder, "preferences.sqlite3.moving"}));
}

}  // namespace
}  // namespace br
