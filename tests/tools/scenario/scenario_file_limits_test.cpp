// A scenario file is read whole before it plays: one far past any real script, or something that
// is no file (a pipe would block, a device never ends), is refused unread with one line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"
#include "tools/scenario/scenario_script.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;

TEST(ScenarioFileLimits, WhatIsNoScriptIsRefusedUnreadWithOneLine) {
    test::TempDir dir;
    const fs::path big = dir.path() / "big.scenario";
    {
        std::ofstream out(big, std::ios::binary);
        const std::string comments(1024 * 1024, '#');
        for (int i = 0; i < 17; ++i) out << comments;
    }
    const fs::path pipe = dir.path() / "pipe.scenario";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const struct {
        fs::path file;
        const char* says;
    } cases[] = {
        {big, "above the limit of 16 MB for scenario files"},
        {pipe, "is a pipe, not a file of its own"},
        {"/dev/zero", "is a device, not a file of its own"},
        {dir.path(), "is a folder, not a file of its own"},
        {dir.path() / "missing.scenario", "cannot be read (No such file or directory)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(readScenario(c.file, error).has_value()) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    // Just under the limit it is read.
    fs::resize_file(big, 16 * 1024 * 1024);
    std::string error;
    EXPECT_TRUE(readScenario(big, error).has_value()) << error;
}

}  // namespace
}  // namespace br::app
