// What the one line says when the preferences cannot be kept on disk names the real cause: a disk
// already full at start is a full disk (not "disk I/O error"), and a file nobody may read is
// unreadable (not "read-only").
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "backends/sqlite_prefs/prefs_files.h"
#include "backends/sqlite_prefs/sqlite_preferences.h"
#include "backends/sqlite_prefs/unprivileged_user.h"
#include "platform/null/recording_log.h"
#include "support/temp_dir.h"

namespace br {
namespace {

using namespace prefs_test;

// A small file system of its own, filled to the last byte, for as long as the object lives.
class FullDisk {
public:
    FullDisk() {
        if (::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, "size=128k") != 0) {
            why_ = std::string("no tmpfs can be mounted here (") + std::strerror(errno) + ")";
            return;
        }
        mounted_ = true;
        const fs::path data = dir_.path() / "data";
        fs::create_directory(data);
        // A save as a killed run leaves it, its index to be made afresh by whoever opens it next.
        savedWithRecentValuesInLog(data);
        fs::remove(data / "preferences.sqlite3-shm");
        std::ofstream filler(dir_.path() / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {}
    }
    ~FullDisk() {
        if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    const std::string& whyNot() const { return why_; }
    fs::path data() const { return dir_.path() / "data"; }

private:
    test::TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

TEST(PreferencesWording, ADiskAlreadyFullAtStartIsCalledFull) {
    const FullDisk disk;
    if (!disk.whyNot().empty()) GTEST_SKIP() << disk.whyNot();
    RecordingLog log;
    SqlitePreferences prefs(disk.data(), log);
    EXPECT_FALSE(prefs.persistent());
    ASSERT_EQ(log.lines().size(), 1u) << joined(log.lines());
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find("the disk that holds " + inQuotes(disk.data().string()) + " is full"), std::string::npos)
        << line;
    EXPECT_NE(line.find("free some disk space"), std::string::npos) << line;
    EXPECT_EQ(line.find("disk I/O error"), std::string::npos) << line;
    // The run goes on with its values in memory.
    expectSavedValues(prefs);
    prefs.SetInt("TotalCoins", 7);
    EXPECT_EQ(prefs.GetInt("TotalCoins"), 7);
}

TEST(PreferencesWording, AFileNobodyMayReadIsCalledUnreadable) {
    BR_RUN_AS_UNPRIVILEGED_USER();
    test::TempDir dir;
    savedWithRecentValuesInLog(dir.path());
    const fs::path database = dir.path() / SqlitePreferences::kFileName;
    chmod(database.c_str(), 0);
    RecordingLog log;
    {
        SqlitePreferences prefs(dir.path(), log);
        EXPECT_FALSE(prefs.persistent());
    }
    chmod(database.c_str(), 0644);
    ASSERT_EQ(log.lines().size(), 1u) << joined(log.lines());
    const std::string& line = log.lines()[0];
    EXPECT_NE(line.find(inQuotes(database.string()) + " is unreadable"), std::string::npos) << line;
    EXPECT_NE(line.find("make the file " + inQuotes(database.string()) + " readable and writable"), std::string::npos)
        << line;
    EXPECT_EQ(line.find("read-only"), std::string::npos) << line;
    RecordingLog later;
    SqlitePreferences reopened(dir.path(), later);
    expectSavedValues(reopened);
}

}  // namespace
}  // namespace br
