// Every number of the command line is checked before anything runs: a value that is not finite or
// lies out of range stops the program with a message naming the option and a non-zero exit code,
// instead of a run that overflows its frame count and reports success.
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "session/command_line_numbers.h"
#include "session/number_checks.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// What one run of the program left behind. The exit code stays -1 if the pipe could not be opened
// or the command did not end by exiting, so a test that expects 0 fails then.
struct Ran {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// Runs the built program headless through the shell and waits for it to end. The arguments go into
// the command unquoted, so one string can carry several options split at the spaces.
Ran runBusroute(const std::string& arguments) {
    // A fresh data directory keeps runs apart from each other and from real saved data. It must
    // outlive the child, which pclose waits for below.
    const br::test::TempDir data;
    // The dummy driver lets SDL run without a sound device. popen captures standard output alone,
    // so 2>&1 is what brings the error messages into the text the tests search.
    const std::string command = "SDL_AUDIODRIVER=dummy '" + (fs::path(BR_BINARY_DIR) / "busroute").string() +
                                "' --headless --data-dir '" + data.path().string() + "' " + arguments + " 2>&1";
    Ran ran;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return ran;
    // The pipe is read to its end before pclose: closing it early could end a child that is still
    // writing with SIGPIPE and change its exit code.
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) ran.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS takes the 2 out again.
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ran;
}

TEST(CommandLineNumbers, EveryNumericOptionRefusesNonFiniteAndOutOfRangeValues) {
    // Rows may give just the beginning of a message, since it is searched for as a substring;
    // where the range is written out, its limits are checked too. 4294967296 is one past the
    // largest 32-bit seed, and 1e3 is refused for --frames because a whole number takes no
    // exponent.
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--seconds 1e30", "--seconds: \"1e30\" is out of range; give a number from 0 to 1000000000"},
        {"--seconds 2e17", "--seconds: \"2e17\" is out of range"},
        {"--seconds nan", "--seconds: \"nan\" is not a finite number"},
        {"--seconds inf", "--seconds: \"inf\" is not a finite number"},
        {"--seconds -1", "--seconds: \"-1\" is out of range"},
        {"--frames 99999999999999999999",
         "--frames: \"99999999999999999999\" is out of range; give a whole number "
         "from 0 to 60000000000"},
        {"--frames 1e3", "--frames: \"1e3\" is not a whole number"},
        {"--seed -1", "--seed: \"-1\" is out of range; give a whole number from 0 to 4294967295"},
        {"--seed 4294967296", "--seed: \"4294967296\" is out of range"},
        {"--scene 1000001", "--scene: \"1000001\" is out of range; give a whole number from 0 to 1000000"},
        {"--scene nan", "--scene: \"nan\" is not a whole number"},
        {"--max-scene-file-mb 0", "--max-scene-file-mb: \"0\" is out of range; give a whole number from 1 to 1048576"},
        {"--window-size 1920",
         "--window-size: \"1920\" is not a size; give WIDTHxHEIGHT, each a whole number from "
         "320 to 16384"},
        {"--window-size 1920x100",
         "--window-size: \"1920x100\": the height \"100\" is out of range; give a whole "
         "number from 320 to 16384"},
        {"--window-size 1e4x720", "--window-size: \"1e4x720\": the width \"1e4\" is not a whole number"},
    };
    for (const auto& c : cases) {
        const Ran ran = runBusroute(c.arguments);
        EXPECT_NE(ran.exitCode, 0) << c.arguments << "\n" << ran.output;
        EXPECT_THAT(ran.output, HasSubstr(c.message)) << c.arguments;
        // A headless run prints this when it finishes, so its absence shows that the refusal came
        // instead of a run and not after one.
        EXPECT_THAT(ran.output, Not(HasSubstr("headless run ended"))) << c.arguments;
    }
}

TEST(CommandLineNumbers, ValuesInRangeStillRun) {
    // The seed stands at the very top of its range, which must still be accepted.
    const Ran ran = runBusroute("--seconds 0.5 --seed 4294967295 --scene 1 --max-scene-file-mb 64 --no-autopilot");
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    // Half a second makes 30 frames, as a headless run steps 60 frames for a second of play.
    EXPECT_THAT(ran.output, HasSubstr("headless run ended after 30 frames"));
}

// A window's size is for a window: a headless run refuses it rather than running at a size it
// never shows. Asking for the autopilot and for none at once is refused too.
TEST(CommandLineNumbers, WindowOnlyOptionsAreRefusedWhereTheyCannotHold) {
    for (const char* arguments : {"--window-size 1920x1080", "--autopilot --no-autopilot"}) {
        const Ran ran = runBusroute(arguments);
        EXPECT_NE(ran.exitCode, 0) << arguments << "\n" << ran.output;
        // The first row names just one option, but runBusroute adds --headless itself, and that is
        // what --window-size clashes with.
        EXPECT_THAT(ran.output, HasSubstr("excludes")) << arguments;
        EXPECT_THAT(ran.output, Not(HasSubstr("headless run ended"))) << arguments;
    }
    // Headless runs drive anyway, so the window's flag changes nothing there.
    const Ran ran = runBusroute("--frames 1 --autopilot");
    EXPECT_EQ(ran.exitCode, 0) << ran.output;
    EXPECT_THAT(ran.output, HasSubstr("headless run ended after 1 frames"));
}

// Calls readSize directly, without starting the program. One range serves both sides and includes
// its ends, as 320x320 and 16384x16384 show, and a leading plus is allowed.
TEST(CommandLineNumbers, ReadASizeAsWidthByHeightEachSideInItsRange) {
    std::string problem;
    const struct {
        const char* text;
        long long width, height;
    } good[] = {
        {"1920x1080", 1920, 1080}, {"320x320", 320, 320}, {"16384x16384", 16384, 16384}, {"+640x+480", 640, 480}};
    for (const auto& c : good) {
        const auto size = readSize(c.text, 320, 16384, problem);
        ASSERT_TRUE(size) << c.text << ": " << problem;
        EXPECT_EQ(size->width, c.width) << c.text;
        EXPECT_EQ(size->height, c.height) << c.text;
    }
    // The text is split at the first small x and the rest belongs to the height, so 1920x1080x2
    // complains of "1080x2". With no such x the text is not a size at all, while an empty side is
    // reported as a bad width or height. The twenty nines do not fit in 64 bits, yet count as out
    // of range, not as something other than a number.
    const struct {
        const char* text;
        const char* problem;
    } bad[] = {
        {"", "\"\" is not a size; give WIDTHxHEIGHT, each a whole number from 320 to 16384, as 1920x1080"},
        {"1920*1080", "\"1920*1080\" is not a size"},
        {"1920X1080", "\"1920X1080\" is not a size"},
        {"x1080", "\"x1080\": the width \"\" is not a whole number; give a whole number from 320 to 16384"},
        {"1920x", "\"1920x\": the height \"\" is not a whole number"},
        {"319x1080", "\"319x1080\": the width \"319\" is out of range; give a whole number from 320 to 16384"},
        {"1920x16385", "\"1920x16385\": the height \"16385\" is out of range"},
        {"-1920x1080", "the width \"-1920\" is out of range"},
        {"1920x1080x2", "the height \"1080x2\" is not a whole number"},
        {"1920 x 1080", "the width \"1920 \" is not a whole number"},
        {"99999999999999999999x1080", "the width \"99999999999999999999\" is out of range"},
    };
    for (const auto& c : bad) {
        // Cleared so that the message of the row before cannot pass for this one's.
        problem.clear();
        EXPECT_FALSE(readSize(c.text, 320, 16384, problem)) << c.text;
        EXPECT_THAT(problem, HasSubstr(c.problem)) << c.text;
    }
}

// Both readers return an empty optional for a bad text and put the reason in problem.
TEST(NumberChecks, ReadOnlyPlainDecimalsWithinTheirRange) {
    std::string problem;
    EXPECT_EQ(readWholeNumber("+7", 0, 10, problem), 7);
    EXPECT_EQ(readWholeNumber("10", 0, 10, problem), 10);  // both ends belong to the range
    EXPECT_EQ(readFiniteNumber("0", 0, 1e9, problem), 0.0);
    // The finite-number reader takes an exponent, and its upper end belongs to the range as well.
    EXPECT_EQ(readFiniteNumber("1e9", 0, 1e9, problem), 1e9);
    EXPECT_EQ(readFiniteNumber("2.5", 0, 1e9, problem), 2.5);
    // The whole text has to be a number. strtol in base 10 would skip the space before 5, stop at
    // the one after it and read 0x10 as 0; here they are refused.
    for (const char* text : {"", " 5", "5 ", "0x10", "1.5", "five"}) {
        problem.clear();
        EXPECT_EQ(readWholeNumber(text, 0, 10, problem), std::nullopt) << text;
        EXPECT_THAT(problem, HasSubstr("is not a whole number; give a whole number from 0 to 10")) << text;
    }
    // 1e-400 is too small for a double and is refused, not rounded to 0; 1000000000.5 is half a
    // unit past the upper end.
    for (const char* text : {"", "0x10", "1,5", "1e", "-nan", "infinity", "1e-400", "1000000000.5"}) {
        problem.clear();
        EXPECT_EQ(readFiniteNumber(text, 0, 1e9, problem), std::nullopt) << text;
        // Only the shared end of the message is compared, as the reason before it differs from
        // text to text.
        EXPECT_THAT(problem, HasSubstr("; give a number from 0 to 1000000000")) << text;
    }
}

}  // namespace
}  // namespace br::app
