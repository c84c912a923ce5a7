/*
 * Writes window settings files, good and damaged, into temporary folders and checks what loading
 * makes of them: the settings, the one-line problem and the name a file was set aside under. Good
 * files go through a save and a load; damaged ones are written raw, past the saving code. The bad
 * values come in two tables: files that still parse, where usable values are kept, and files of no
 * use, which must be moved away whole before the next save. The key and pad tests work on bindings
 * in memory, where a control belongs to one action at a time.
 */
#include "frontend/window_settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace br::app::window::test {
namespace {

// The stream is a temporary, closed at the end of the statement, so the text is on disk before the
// caller loads it. Binary mode keeps the bytes as given.
void write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Settings with something in every kind of place: a key in slot 0, one in slot 1, a slot emptied
// with 0, a stick direction, a button, and an action with no pad control. A save that dropped an
// emptied entry would let the default come back on loading, and the comparison would show it.
WindowSettings rebound() {
    WindowSettings s{1600, 900, 10, 20, false};
    s.keys.bind(DrivingAction::Throttle, 0, keyFromName("I"));
    s.keys.bind(DrivingAction::Handbrake, 1, keyFromName("Right Shift"));
    s.keys.bind(DrivingAction::Brake, 1, 0);
    s.keys.bindPad(DrivingAction::Throttle, PadInput::axis(3, false));  // right stick up
    s.keys.bindPad(DrivingAction::Handbrake, PadInput::button(0));      // A
    s.keys.bindPad(DrivingAction::Brake, PadInput{});
    return s;
}

TEST(WindowSettingsFile, WhatIsSavedComesBackAsItWas) {
    br::test::TempDir dir;
    // The folder "nested" does not exist yet, so the first save has to create it.
    const auto file = dir.path() / "nested" / kWindowSettingsFile;
    // The cases cover a negative x, as on a monitor left of the main one, and a window with no
    // position, which must come back as none and not as 0, 0. All three save to the same file, so
    // the later ones also check replacing an existing one.
    for (const WindowSettings& s :
         {WindowSettings{1920, 1080, -1500, 40, true}, WindowSettings{333, 777, {}, {}, false}, rebound()}) {
        std::string error;
        ASSERT_TRUE(saveWindowSettings(file, s, error)) << error;
        const LoadedWindowSettings back = loadWindowSettings(file);
        EXPECT_EQ(back.settings, s);
        EXPECT_EQ(back.problem, "");
    }
    // No file with the .new suffix may remain beside the settings after the saves.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
}

// A missing file is told apart from a damaged one: both give defaults, but here the problem stays
// empty.
TEST(WindowSettingsFile, NoFileIsAFirstStartAndSaysNothing) {
    br::test::TempDir dir;
    const LoadedWindowSettings loaded = loadWindowSettings(dir.path() / kWindowSettingsFile);
    EXPECT_EQ(loaded.settings, WindowSettings{});
    EXPECT_EQ(loaded.problem, "");
}

// The expected value is the whole settings, so a case checks what was kept as well as what fell
// back.
struct BadFile {
    const char* text;
    WindowSettings expected;
    const char* named;  // what the one line must say
};

WindowSettings brakeOn(PadInput input) {
    WindowSettings s;
    s.keys.bindPad(DrivingAction::Brake, input);
    return s;
}

// Slots 0 and 1 in the order the file lists them, ["J", "Left"]. The case using it has a bad
// throttle entry first, which must not stop this one from being read.
WindowSettings leftOnJ() {
    WindowSettings s;
    s.keys.bind(DrivingAction::Left, 0, keyFromName("J"));
    s.keys.bind(DrivingAction::Left, 1, keyFromName("Left"));
    return s;
}

class WindowSettingsBadFile : public ::testing::TestWithParam<BadFile> {};

// The message must hold both the file's path and the offending entry, with no line break.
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

// Width 100 falls back to 1280 while the height of 900 beside it stays. A position counts only as
// a pair: x 10 without y drops x but keeps fullscreen. A list of three keys is refused whole, not
// cut to its first two.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowSettingsBadFile,
    ::testing::Values(
        // What is usable is kept; each unusable value takes its default.
        BadFile{R"({"width": 100, "height": 900})", WindowSettings{1280, 900, {}, {}}, "width 100"},
        BadFile{R"({"width": 1600.5, "height": 900})", WindowSettings{1280, 900, {}, {}}, "width 1600.5"},
        BadFile{R"({"width": 1600, "height": "tall"})", WindowSettings{1600, 720, {}, {}}, "height \"tall\""},
        BadFile{R"({"width": 99999999999999999999})", WindowSettings{}, "width"},
        BadFile{R"({"x": 10, "fullscreen": true})", WindowSettings{1280, 720, {}, {}, true}, "x and y"},
        BadFile{R"({"x": 10, "y": 9000000})", WindowSettings{}, "y 9000000"},
        // A number past what a signed 64-bit integer holds is out of range too, not wrapped to -1.
        BadFile{R"({"x": 18446744073709551615, "y": 5})", WindowSettings{}, "x 18446744073709551615"},
        BadFile{R"({"x": 5, "y": 18446744073709551615})", WindowSettings{}, "y 18446744073709551615"},
        BadFile{R"({"x": 9223372036854775808, "y": 5})", WindowSettings{}, "x 9223372036854775808"},
        BadFile{R"({"width": 18446744073709551615})", WindowSettings{}, "width 18446744073709551615"},
        BadFile{R"({"fullscreen": "yes"})", WindowSettings{}, "fullscreen \"yes\""},
        // A key entry that is no key keeps that action's keys; the others are read.
        BadFile{R"({"keys": {"throttle": ["Nokey"], "left": ["J", "Left"]}})", leftOnJ(), "keys.throttle"},
        BadFile{R"({"keys": {"throttle": ["I", "W", "X"]}})", WindowSettings{}, "keys.throttle"},
        BadFile{R"({"keys": {"throttle": 5}})", WindowSettings{}, "keys.throttle 5"},
        BadFile{R"({"keys": {"jump": ["J"]}})", WindowSettings{}, "keys.jump (no such action)"},
        BadFile{R"({"keys": ["Up"]})", WindowSettings{}, "keys [\"Up\"]"},
        // The same for the pad: a bad entry keeps that action's default control.
        BadFile{R"({"pad": {"throttle": "nobutton", "brake": "y"}})", brakeOn(PadInput::button(3)), "pad.throttle"},
        BadFile{R"({"pad": {"brake": "lefttrigger-"}})", WindowSettings{}, "pad.brake \"lefttrigger-\""},
        BadFile{R"({"pad": {"brake": "leftx"}})", WindowSettings{}, "pad.brake \"leftx\""},
        BadFile{R"({"pad": {"brake": 4}})", WindowSettings{}, "pad.brake 4"},
        BadFile{R"({"pad": {"jump": "a"}})", WindowSettings{}, "pad.jump (no such action)"},
        BadFile{R"({"pad": "x"})", WindowSettings{}, "pad \"x\""}));

// Files that cannot be used at all: each is renamed aside, whole, so the player's window place and keys
// are not overwritten at exit, and the next save writes a fresh file beside it.
struct UnusableFile {
    // The file is made by a function because some cases are no text at all but a folder, a link or
    // a pipe.
    const char* what;
    std::function<void(const std::filesystem::path& file)> make;
    const char* named;
};

// The oversized case is valid JSON followed by spaces, so only its size can be the reason to
// refuse it. Reading /dev/zero never ends, and opening a pipe nobody writes to waits, so the
// loader must look at the kind of file before reading; otherwise the test hangs.
const UnusableFile kUnusableFiles[] = {
    {"cut short", [](const auto& f) { write(f, "{\"width\": 1600, \"heig"); }, "is not a JSON object"},
    {"empty", [](const auto& f) { write(f, ""); }, "is not a JSON object"},
    {"an array", [](const auto& f) { write(f, "[1280, 720]"); }, "is not a JSON object"},
    {"past the size limit",
     [](const auto& f) { write(f, "{\"width\": 1600}" + std::string(kMostWindowSettingsBytes, ' ')); },
     "above the limit of 1 MB for window settings"},
    {"a folder", [](const auto& f) { std::filesystem::create_directory(f); }, "is a folder, not a file of its own"},
    {"a link to /dev/zero", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
     "is a device, not a file of its own"},
    {"a pipe", [](const auto& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }, "is a pipe, not a file of its own"},
};

TEST(WindowSettingsFile, AFileThatCannotBeUsedIsSetAsideNotOverwritten) {
    // A fixed time makes the name predictable: 4 January 2027, 03:00 gives 20270104T030000Z.
    const auto now = std::chrono::sys_days{std::chrono::year{2027} / 1 / 4} + std::chrono::hours{3};
    for (const auto& c : kUnusableFiles) {
        SCOPED_TRACE(c.what);
        br::test::TempDir dir;
        const auto file = dir.path() / kWindowSettingsFile;
        c.make(file);
        // The link itself is looked at, not what it points to. Contents are read for regular files
        // only, since the device and the pipe would block here too.
        const auto kind = std::filesystem::symlink_status(file).type();
        const std::string bytes = kind == std::filesystem::file_type::regular ? readAll(file) : std::string();

        const LoadedWindowSettings loaded = loadWindowSettings(file, now);
        EXPECT_EQ(loaded.settings, WindowSettings{});
        EXPECT_TRUE(loaded.maySave);
        const auto aside = dir.path() / "window-settings.json.damaged-20270104T030000Z";
        EXPECT_EQ(loaded.setAside, aside);
        EXPECT_NE(loaded.problem.find(c.named), std::string::npos) << loaded.problem;
        EXPECT_NE(loaded.problem.find("set it aside as " + aside.string()), std::string::npos) << loaded.problem;
        EXPECT_EQ(loaded.problem.find('\n'), std::string::npos) << "one line";
        // Asked through symlink_status, so a link left in place would count as existing whatever
        // its target.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file)));
        // The entry must have been moved as it is: a link is still a link and a pipe still a pipe,
        // not a copy of what could be read from it.
        ASSERT_EQ(std::filesystem::symlink_status(aside).type(), kind);
        if (kind == std::filesystem::file_type::regular) {
            // Compared as a bool so that a failure does not print more than a megabyte of text.
            EXPECT_TRUE(readAll(aside) == bytes);
        }

        std::string error;
        ASSERT_TRUE(saveWindowSettings(file, rebound(), error)) << error;
        EXPECT_EQ(loadWindowSettings(file, now).settings, rebound());
        EXPECT_EQ(std::filesystem::symlink_status(aside).type(), kind) << "the one set aside stays";

        // A second damaged file in the same second takes the next free name.
        write(file, "not json");
        // The time is the same and the first name is taken, so -2 is added and the earlier file is
        // not replaced.
        EXPECT_EQ(loadWindowSettings(file, now).setAside, aside.string() + "-2");
    }
}

TEST(WindowSettingsFile, APadControlNamedForTwoActionsDrivesTheOneNamedLast) {
    br::test::TempDir dir;
    const auto file = dir.path() / kWindowSettingsFile;
    // The file does not mention the throttle, which therefore starts from its default, the right
    // trigger, and loses it to the brake. An empty string is a valid entry meaning no control, so
    // no problem is reported.
    write(file, R"({"pad": {"brake": "righttrigger+", "left": ""}})");
    const LoadedWindowSettings loaded = loadWindowSettings(file);
    EXPECT_EQ(loaded.problem, "");
    const ControlBindings& c = loaded.settings.keys;
    EXPECT_EQ(c.padOf(DrivingAction::Brake), PadInput::axis(kRightTriggerAxis, true));
    EXPECT_EQ(c.padOf(DrivingAction::Throttle), PadInput{}) << "the trigger left the throttle";
    EXPECT_EQ(c.padOf(DrivingAction::Left), PadInput{});
    EXPECT_EQ(c.padOf(DrivingAction::Right), PadInput::axis(0, true)) << "untouched: the default";
}

TEST(WindowSettingsKeys, AKeyDrivesOneActionSoRebindingItTakesItFromTheOther) {
    const int w = keyFromName("W"), up = keyFromName("Up"), space = keyFromName("Space");
    // 0 stands for no key; were W unknown, the checks below would be about nothing.
    ASSERT_NE(w, 0);
    ControlBindings keys = ControlBindings::defaults();
    EXPECT_EQ(keys.actionOf(w), DrivingAction::Throttle);
    keys.bind(DrivingAction::Brake, 0, w);
    EXPECT_EQ(keys.actionOf(w), DrivingAction::Brake);
    // Only W is taken away: Up stays in the first slot and the second is empty.
    EXPECT_EQ(keys.of(DrivingAction::Throttle), (std::array<int, 2>{up, 0}));
    keys.bind(DrivingAction::Handbrake, 0, 0);  // no key: nothing else changes
    EXPECT_EQ(keys.actionOf(space), std::nullopt);
    EXPECT_EQ(keys.actionOf(w), DrivingAction::Brake);
    // An action has slots 0 and 1. The call must be refused before the key is taken from its
    // owner, or Up would end up driving nothing.
    keys.bind(DrivingAction::Handbrake, 2, up);  // no such place
    EXPECT_EQ(keys.actionOf(up), DrivingAction::Throttle);
    EXPECT_EQ(keyName(w), "W");
    EXPECT_EQ(keyName(0), "");
}

TEST(WindowSettingsKeys, APadControlDrivesOneActionAndIsWrittenByItsSdlName) {
    ControlBindings c = ControlBindings::defaults();
    const PadInput x = PadInput::button(2), a = PadInput::button(0);
    EXPECT_EQ(c.padActionOf(x), DrivingAction::Handbrake);
    c.bindPad(DrivingAction::Throttle, x);
    EXPECT_EQ(c.padActionOf(x), DrivingAction::Throttle);
    EXPECT_EQ(c.padOf(DrivingAction::Handbrake), PadInput{});
    // The false direction is turned into true on binding, so the brake still gets a control that
    // can be pulled.
    c.bindPad(DrivingAction::Brake, PadInput::axis(kLeftTriggerAxis, false));  // a trigger pulls one way only
    EXPECT_EQ(c.padOf(DrivingAction::Brake), PadInput::axis(kLeftTriggerAxis, true));
    EXPECT_EQ(c.padActionOf(a), std::nullopt);

    struct Named {
        PadInput input;
        const char* key;
        const char* shown;
    };
    // Each control goes to its file key and back, and has a separate name for the screen. No
    // control is written as an empty string but shown as "-".
    for (const Named& n :
         {Named{PadInput{}, "", "-"}, Named{x, "x", "X"}, Named{PadInput::axis(0, false), "leftx-", "Left stick left"},
          Named{PadInput::axis(3, true), "righty+", "Right stick down"},
          Named{PadInput::axis(kRightTriggerAxis, true), "righttrigger+", "Right trigger"},
          Named{PadInput::button(11), "dpup", "D-pad up"}}) {
        SCOPED_TRACE(n.key);
        EXPECT_EQ(padInputKey(n.input), n.key);
        EXPECT_EQ(padInputName(n.input), n.shown);
        EXPECT_EQ(padInputFromKey(n.key), n.input);
    }
    // An unknown key gives nullopt, which differs from the empty control that "" stands for. A
    // trigger's minus direction is refused here, while bindPad turns it round.
    EXPECT_EQ(padInputFromKey("jump"), std::nullopt);
    EXPECT_EQ(padInputFromKey("righttrigger-"), std::nullopt);
}

TEST(WindowSettingsFile, AnUnwritablePlaceIsSaidAndLeavesNothingBehind) {
    br::test::TempDir dir;
    // A regular file stands where a folder is needed, so the save fails whatever the user's
    // permissions, even for root.
    const auto blocker = dir.path() / "file";
    write(blocker, "x");
    std::string error;
    EXPECT_FALSE(saveWindowSettings(blocker / kWindowSettingsFile, WindowSettings{}, error));
    EXPECT_NE(error.find(kWindowSettingsFile), std::string::npos) << error;
}

}  // namespace
}  // namespace br::app::window::test
