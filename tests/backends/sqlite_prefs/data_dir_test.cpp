// Choosing and creating the data directory; the environment is passed in, never the user's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "backends/sqlite_prefs/data_dir.h"
#include "backends/sqlite_prefs/prefs_files.h"
#include "backends/sqlite_prefs/unprivileged_user.h"
#include "support/temp_dir.h"

namespace br {
namespace {

namespace fs = std::filesystem;

// Gives each test a temporary directory of its own; at() makes an absolute path below it without
// creating anything.
class DataDirTest : public ::testing::Test {
protected:
    test::TempDir tmp;
    std::string at(const std::string& relative) const { return (tmp.path() / relative).string(); }
};

TEST_F(DataDirTest, ChoosesByPrecedenceAndCreatesTheDirectory) {
    struct Case {
        const char* name;
        std::optional<std::string> cli;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;
    };
    // A command line directory is used as given, while busroute is added below XDG_DATA_HOME and
    // .local/share/busroute below HOME. Each case expects a path that no earlier case has made, so
    // finding a directory there shows that this call created it.
    const Case cases[] = {
        {"command line wins", at("cli"), at("xdg"), at("home"), at("cli")},
        {"then XDG_DATA_HOME", std::nullopt, at("xdg"), at("home"), at("xdg/busroute")},
        {"then HOME", std::nullopt, std::nullopt, at("home"), at("home/.local/share/busroute")},
        {"empty XDG_DATA_HOME is ignored", std::nullopt, "", at("home2"), at("home2/.local/share/busroute")},
        {"relative XDG_DATA_HOME is ignored", std::nullopt, "relative/xdg", at("home3"),
         at("home3/.local/share/busroute")},
        {"trailing slash and dots are tidied", at("cli2/./sub/"), std::nullopt, std::nullopt, at("cli2/sub")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = resolveDataDir(c.cli, DataDirEnvironment{c.xdg, c.home});
        // Paths compare element by element, and a trailing slash counts as an empty last element,
        // so this also checks that cli2/./sub/ came back as cli2/sub.
        EXPECT_EQ(dir, fs::path(c.expected));
        EXPECT_TRUE(fs::is_directory(dir));
    }
}

TEST_F(DataDirTest, RelativeCommandLineDirectoryBecomesAbsolute) {
    const fs::path previous = fs::current_path();
    fs::current_path(tmp.path());
    const fs::path dir = resolveDataDir(std::string("saves"), DataDirEnvironment{});
    // The current directory belongs to the whole process, so it is put back before the checks and
    // before the temporary directory is removed.
    fs::current_path(previous);
    EXPECT_EQ(dir, tmp.path() / "saves");
    EXPECT_TRUE(fs::is_directory(tmp.path() / "saves"));
}

TEST_F(DataDirTest, ErrorsNameThePathAndTheFix) {
    // A regular file, which can be neither used as the data directory nor given a directory below
    // it.
    std::ofstream(tmp.path() / "plain-file") << "x";
    struct Case {
        const char* name;
        std::optional<std::string> cli;
        DataDirEnvironment env;
        std::string mentions;
    };
    // The first case passes a set but empty option, which is an error of its own and does not fall
    // through to the environment as an empty XDG_DATA_HOME does.
    const Case cases[] = {
        {"empty --data-dir", std::string(), {}, "--data-dir"},
        {"no HOME and no XDG_DATA_HOME", std::nullopt, {std::nullopt, std::nullopt}, "set HOME"},
        {"a file in the way", at("plain-file"), {}, at("plain-file")},
        {"a file where a parent should be", at("plain-file/busroute"), {}, at("plain-file/busroute")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            resolveDataDir(c.cli, c.env);
            // Records the failure without throwing, so the remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const DataDirError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
            // Each message has to offer the option as the way out, even when the cause lies in the
            // environment.
            EXPECT_NE(message.find("--data-dir"), std::string::npos) << "no fix in: " << message;
        }
    }
}

// A read-only directory still holds the player's progress, so it is used (the store reads it and keeps
// changes in memory); one that does not exist and cannot be made below it is refused.
TEST_F(DataDirTest, ReadOnlyDirectoryIsUsedOneThatCannotBeMadeIsRefused) {
    // Permission bits do not hold root back, so the checks below mean something only for an
    // ordinary user.
    BR_RUN_AS_UNPRIVILEGED_USER();
    const fs::path locked = tmp.path() / "locked";
    fs::create_directory(locked);
    // Without the write bit the directory can be listed and entered, but nothing can be made in
    // it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(resolveDataDir(locked.string(), DataDirEnvironment{}), locked);
    try {
        resolveDataDir((locked / "sub").string(), DataDirEnvironment{});
        ADD_FAILURE() << "no error";
    } catch (const DataDirError& e) {
        EXPECT_NE(std::string(e.what()).find((locked / "sub").string()), std::string::npos) << e.what();
    }
    fs::permissions(locked, fs::perms::owner_all);
}

// The game itself, as a player with a read-only data directory runs it: it starts, plays, ends well,
// and its log says which directory to make writable. As root, the game runs as nobody from copies of
// itself and its content that nobody may read.
TEST(ReadOnlyDataDirectory, GameStartsWithTheSavedProgress) {
    const bool asNobody = geteuid() == 0;
    if (asNobody) {
        if (auto why = prefs_test::whyNobodyCannotRun()) GTEST_SKIP() << "running as root, and " << *why;
    }
    fs::path executable = fs::path(BR_BINARY_DIR) / "busroute";
    fs::path content = fs::path(BR_SOURCE_DIR) / "content";
    ASSERT_TRUE(fs::exists(executable)) << executable << " is not built";
    if (asNobody) {
        executable = prefs_test::readableCopy(executable);
        content = prefs_test::readableCopy(content);
    }
    test::TempDir scratch;
    const fs::path data = scratch.path() / "data";
    fs::create_directory(data);
    prefs_test::savedWithRecentValuesInLog(data);
    // SQLite keeps the index of its write-ahead log in this file and cannot make a new one in a
    // read-only directory, so the game has to read the saved values without it. It must go while
    // the directory is still writable.
    fs::remove(data / "preferences.sqlite3-shm");
    if (asNobody) {
        // Execute without read lets nobody pass through the scratch directory to the data below
        // it, but not list it.
        fs::permissions(scratch.path(), fs::perms::others_exec, fs::perm_options::add);
        prefs_test::giveToNobody(data);
    }
    // This replaces the whole mode and leaves group and others nothing, so the game can enter the
    // directory only as its owner. It comes last because the setup above writes there.
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);

    const prefs_test::ProcessResult run =
        prefs_test::runProcess({executable.string(), "--headless", "--frames", "30", "--data-dir", data.string(),
                                "--content", content.string()},
                               asNobody);
    // Write permission is needed again to delete the files in it when the scratch directory is
    // removed.
    fs::permissions(data, fs::perms::owner_all);
    // Tested before the exit code, since a refused switch of user would otherwise look like a
    // failure of the game.
    if (asNobody && prefs_test::setprivRefused(run)) GTEST_SKIP() << "setpriv cannot switch to nobody: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("make the directory \"" + data.string() + "\" writable"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("its saved values were read"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace br
