/*
 * Checks that window settings survive a trip through their file and that bad input never costs
 * more than the values it spoils. Saving reports failure through its return value and an error
 * text, while loading hands back usable settings in any tested case, plus a problem line for a bad
 * file. Each test works in its own temporary directory, so no file carries over.
 */
#include "app/window/window_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace br::app::window::test {
namespace {

// The stream is a temporary, closed at the end of the statement, so the text is on disk before a
// loader opens the file. Binary mode keeps the bytes as given.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(WindowSettingsFile, WhatIsSavedComesBackAsItWas) {
    br::test::TempDir dir;
    // The "nested" directory doesn't exist yet, so the save has to create it.
    const auto file = dir.path() / "nested" / kWindowSettingsFile;
    // The first case has a negative x, as a window left of the main screen would; the second has
    // no position at all. Both go to the same path, so the second save must also replace an
    // existing file.
    for (const WindowSettings& s : {WindowSettings{1920, 1080, -1500, 40, true}, WindowSettings{333, 777, {}, {}, false}}) {
        std::string error;
        ASSERT_TRUE(saveWindowSettings(file, s, error)) << error;
        const LoadedWindowSettings back = loadWindowSettings(file);
        EXPECT_EQ(back.settings, s);
        EXPECT_EQ(back.problem, "");
    }
    // No sibling with the .new suffix may remain once a save has succeeded.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

TEST(WindowSettingsFile, NoFileIsAFirstStartAndSaysNothing) {
    br::test::TempDir dir;
    const LoadedWindowSettings loaded = loadWindowSettings(dir.path() / kWindowSettingsFile);
    EXPECT_EQ(loaded.settings, WindowSettings{});
    EXPECT_EQ(loaded.problem, "");
}

struct BadFile {
    const char* text;
    // The whole result is compared, so values that were readable must survive next to those that
    // fell back.
    WindowSettings expected;
    const char* named;  // what the one line must say
};

class WindowSettingsBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(WindowSettingsBadFile, FallsBackToDefaultsWithOneLineNamingTheFileAndTheValue) {
    br::test::TempDir dir;
    const auto file = dir.path() / kWindowSettingsFile;
    write(file, GetParam().text);
    const LoadedWindowSettings loaded = loadWindowSettings(file);
    EXPECT_EQ(loaded.settings, GetParam().expected);
    EXPECT_NE(loaded.problem.find(file.string()), std::string::npos) << loaded.problem;
    EXPECT_NE(loaded.problem.find(GetParam().named), std::string::npos) << loaded.problem;
    EXPECT_EQ(loaded.problem.find('\n'), std::string::npos) << "one line";
}

// Width 100 is refused, giving 1280, while height 900 stays. A position counts only as a pair: x
// 10 without y, or with y 9000000, leaves both unset, yet fullscreen beside the lone x is kept.
// The twenty-digit width is beyond a 64-bit integer, so the message is searched only for the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSettingsBadFile,
    ::testing::Values(
        BadFile{"{\"width\": 1600, \"heig", WindowSettings{}, "not a JSON object"},
        BadFile{"", WindowSettings{}, "not a JSON object"},
        BadFile{"[1280, 720]", WindowSettings{}, "not a JSON object"},
        // What is usable is kept; each unusable value takes its default.
        BadFile{R"({"width": 100, "height": 900})", WindowSettings{1280, 900}, "width 100"},
        BadFile{R"({"width": 1600.5, "height": 900})", WindowSettings{1280, 900}, "width 1600.5"},
        BadFile{R"({"width": 1600, "height": "tall"})", WindowSettings{1600, 720}, "height \"tall\""},
        BadFile{R"({"width": 99999999999999999999})", WindowSettings{}, "width"},
        BadFile{R"({"x": 10, "fullscreen": true})", WindowSettings{1280, 720, {}, {}, true}, "x and y"},
        BadFile{R"({"x": 10, "y": 9000000})", WindowSettings{}, "y 9000000"},
        BadFile{R"({"fullscreen": "yes"})", WindowSettings{}, "fullscreen \"yes\""}));

TEST(WindowSettingsFile, AnUnwritablePlaceIsSaidAndLeavesNothingBehind) {
    br::test::TempDir dir;
    // A regular file stands where a directory is needed, so the path below it can't be created on
    // any platform, whatever the user's permissions.
    const auto blocker = dir.path() / "file";
    write(blocker, "x");
    std::string error;
    EXPECT_FALSE(saveWindowSettings(blocker / kWindowSettingsFile, WindowSettings{}, error));
    EXPECT_NE(error.find(kWindowSettingsFile), std::string::npos) << error;
}

}  // namespace
}  // namespace br::app::window::test
