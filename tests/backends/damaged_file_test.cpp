// Setting a damaged database aside under a name that says when.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "backends/sqlite_prefs/damaged_file.h"
#include "support/temp_dir.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// 2026-12-23 01:02:03 UTC
const auto kWhen = std::chrono::system_clock::time_point(std::chrono::seconds(1797987723));

// The temporary stream closes at the end of the statement, so the content is on disk before the
// next line runs; an existing file is replaced.
void touch(const fs::path& path, const char* content) { std::ofstream(path) << content; }

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// comparison with the expected text.
std::string contentOf(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DamagedFile, NameCarriesTheUtcTime) {
    // 1797987723 is 20810 whole days plus 3723 seconds, and 3723 seconds is 01:02:03, hence
    // 010203Z whatever time zone the machine is in.
    EXPECT_EQ(damagedName("/data/preferences.sqlite3", kWhen).string(),
              "/data/preferences.sqlite3.damaged-20261223T010203Z");
}

TEST(DamagedFile, MovesDatabaseWithItsCompanionsAndNeverOverwritesAnEarlierOne) {
    test::TempDir dir;
    const fs::path db = dir.path() / "preferences.sqlite3";
    const fs::path first = dir.path() / "preferences.sqlite3.damaged-20261223T010203Z";

    touch(db, "one");
    // The suffix is joined to the string because operator/ would make it a child of the database
    // path.
    touch(fs::path(db.string() + "-wal"), "one-wal");
    touch(fs::path(db.string() + "-shm"), "one-shm");
    MoveAsideResult result = moveAside(db, kWhen);
    ASSERT_TRUE(result.moved) << result.error;
    EXPECT_EQ(result.movedTo, first);
    EXPECT_EQ(contentOf(first), "one");
    // The companion suffix follows the time stamp, since SQLite looks for a log under the
    // database's full name plus "-wal".
    EXPECT_EQ(contentOf(fs::path(first.string() + "-wal")), "one-wal");
    EXPECT_EQ(contentOf(fs::path(first.string() + "-shm")), "one-shm");
    EXPECT_FALSE(fs::exists(db));
    EXPECT_FALSE(fs::exists(fs::path(db.string() + "-wal")));

    // Damaged again within the same second: a second name, the first one untouched.
    touch(db, "two");
    // There are no companions this time, and the move must succeed without them.
    result = moveAside(db, kWhen);
    ASSERT_TRUE(result.moved) << result.error;
    EXPECT_EQ(result.movedTo, fs::path(first.string() + "-2"));
    EXPECT_EQ(contentOf(result.movedTo), "two");
    EXPECT_EQ(contentOf(first), "one");
}

TEST(DamagedFile, ReportsAFileThatCannotBeMoved) {
    test::TempDir dir;
    const MoveAsideResult result = moveAside(dir.path() / "missing.sqlite3", kWhen);
    EXPECT_FALSE(result.moved);
    EXPECT_NE(result.error.find("missing.sqlite3"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace br
