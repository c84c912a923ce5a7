/*
 * Checks the game's log. LogFile hands out a stream whose lines are appended to a file and copied
 * to a second stream if one is given; at a size limit it moves the file to .1 and starts a new
 * one. If the file cannot be opened or moved, logging goes on and the reason is told. Inner blocks
 * end the LogFile before the results are read back, and the last test checks the place logFilePath
 * derives from the environment.
 */
#include "session/log_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writing leaves the position at the end, so the stream is flushed and rewound before it is read.
std::string readAll(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, f)) out.append(buffer, n);
    return out;
}

TEST(LogFile, EveryLineGoesToTheFileAndToStandardOutputAlike) {
    br::test::TempDir dir;
    // Stands in for standard output. The test owns it and closes it after the LogFile that writes
    // to it is gone.
    std::FILE* out = std::tmpfile();
    // Neither folder exists yet in the fresh directory, so LogFile has to make them.
    const auto file = dir.path() / "state" / "busroute" / kLogFileName;
    {
        LogFile log(file, out);
        ASSERT_TRUE(log.open()) << log.error();
        std::fputs("Level n 0\n", log.stream());
        std::fputs("[busroute] a diagnostic\n", log.stream());
        // Line-buffered: each line is in the file as soon as it is written, so a crash keeps it.
        EXPECT_EQ(read(file), "Level n 0\n[busroute] a diagnostic\n");
    }
    EXPECT_EQ(readAll(out), "Level n 0\n[busroute] a diagnostic\n");
    std::fclose(out);
    // A second run adds to it.
    {
        // With nullptr there is no second stream and just the file is written.
        LogFile again(file, nullptr);
        std::fputs("next run\n", again.stream());
    }
    EXPECT_EQ(read(file), "Level n 0\n[busroute] a diagnostic\nnext run\n");
}

TEST(LogFile, PastItsLimitTheLogStartsAfreshKeepingTheOneBefore) {
    br::test::TempDir dir;
    const auto file = dir.path() / kLogFileName;
    // With its newline a line is 100 bytes, so ten of them fill the limit of 1000 exactly.
    const std::string line(99, 'x');
    {
        LogFile log(file, nullptr, 1000);
        // 2500 bytes are more than two files of 1000 can hold, so the log rotates more than once
        // and the oldest lines go.
        for (int i = 0; i < 25; ++i) std::fprintf(log.stream(), "%s\n", line.c_str());
    }
    const auto current = std::filesystem::file_size(file);
    const auto before = std::filesystem::file_size(file.string() + ".1");
    EXPECT_LE(current, 1000u);
    EXPECT_LE(before, 1000u);
    EXPECT_EQ((current + before) % 100, 0u) << "rotated between lines, never inside one";
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2")) << "at most twice the limit is kept";
}

TEST(LogFile, AFileAlreadyPastTheLimitIsSetAsideAtStart) {
    br::test::TempDir dir;
    const auto file = dir.path() / kLogFileName;
    std::ofstream(file) << std::string(2000, 'o');
    {
        LogFile log(file, nullptr, 1000);
        std::fputs("fresh\n", log.stream());
    }
    EXPECT_EQ(read(file), "fresh\n");
    // The old file is moved whole, although it is twice the limit.
    EXPECT_EQ(std::filesystem::file_size(file.string() + ".1"), 2000u);
}

// The rename of a rotation can fail (a data directory the game cannot write, here a folder in the way
// of busroute.log.1): the old log is then kept and appended to, up to twice the limit, as much as a
// rotation would ever keep, and the reason is said once, in the log and on standard output.
TEST(LogFile, ARotationThatCannotRenameKeepsTheOldLogAndSaysWhyOnce) {
    const std::string old(1500, 'o');
    const std::string line(99, 'x');
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "past the limit at start" : "past the limit while writing");
        br::test::TempDir dir;
        const auto file = dir.path() / kLogFileName;
        // 1500 bytes are past the limit when the log opens; 950 are not, but the first line of 100
        // would make 1050, so the rotation is tried while writing.
        std::ofstream(file) << (atStart ? old : old.substr(0, 950));
        // A file cannot be renamed onto a folder, whatever rights the user has, and the entry
        // inside keeps a plain remove from clearing it away.
        std::filesystem::create_directories(dir.path() / (std::string(kLogFileName) + ".1") / "in-the-way");
        std::FILE* out = std::tmpfile();
        {
            LogFile log(file, out, 1000);
            EXPECT_TRUE(log.open()) << log.error();
            // These 3000 bytes would take either starting size past twice the limit, so the upper
            // bound is reached in both cases.
            for (int i = 0; i < 30; ++i) std::fprintf(log.stream(), "%s\n", line.c_str());
        }
        const std::string kept = read(file);
        EXPECT_EQ(kept.rfind(atStart ? old : old.substr(0, 950), 0), 0u) << "the old log is kept whole";
        // The 200 bytes over twice the limit leave room for the note on the failed rotation.
        EXPECT_LE(kept.size(), 2000u + 200u) << "no more than a rotation would keep, and its notes";
        const std::string said = readAll(out);
        for (const std::string& where : {kept, said}) {
            const auto first = where.find("cannot be rotated");
            ASSERT_NE(first, std::string::npos) << where;
            EXPECT_EQ(where.find("cannot be rotated", first + 1), std::string::npos) << "said once";
            EXPECT_NE(where.find(file.string()), std::string::npos);
        }
        std::fclose(out);
    }
}

TEST(LogFile, AnUnwritablePlaceIsSaidAndTheLogStillReachesStandardOutput) {
    br::test::TempDir dir;
    // A regular file stands where a folder is needed, so opening a log beneath it fails even for a
    // privileged user.
    std::ofstream(dir.path() / "blocker") << "x";
    std::FILE* out = std::tmpfile();
    {
        LogFile log(dir.path() / "blocker" / kLogFileName, out);
        EXPECT_FALSE(log.open());
        EXPECT_NE(log.error().find("blocker"), std::string::npos) << log.error();
        // The stream can still be written to after a failed open; the lines then reach the second
        // stream alone.
        std::fputs("still said\n", log.stream());
    }
    EXPECT_EQ(readAll(out), "still said\n");
    std::fclose(out);
}

TEST(LogFile, ItsPlaceFollowsTheXdgStateRules) {
    struct Case {
        const char* state;
        const char* home;
        std::optional<std::filesystem::path> expected;
    };
    // A relative XDG_STATE_HOME is passed over like an empty one in favour of .local/state under
    // HOME. With both empty there is no place for a log and the result is nullopt.
    const Case cases[] = {
        {"/state", "/home/driver", std::filesystem::path("/state/busroute/busroute.log")},
        {"", "/home/driver", std::filesystem::path("/home/driver/.local/state/busroute/busroute.log")},
        {"relative/state", "/home/driver", std::filesystem::path("/home/driver/.local/state/busroute/busroute.log")},
        {"", "", std::nullopt},
    };
    for (const Case& c : cases) {
        br::test::ScopedEnv state("XDG_STATE_HOME", c.state);
        br::test::ScopedEnv home("HOME", c.home);
        EXPECT_EQ(logFilePath(), c.expected) << c.state << " " << c.home;
    }
}

}  // namespace
}  // namespace br::app
