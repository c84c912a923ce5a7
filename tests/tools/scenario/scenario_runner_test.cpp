/*
 * Checks the scenario runner as a whole: how it counts and reports failures, its closing summary
 * and exit code, and how a script is split into numbered lines of words. Most tests play a file,
 * either one kept with the scenarios or one written to a temporary folder, and then search the
 * captured output for the expected messages. The parser is tested directly on a string, since the
 * line numbers in those messages come from it.
 */
#include "tools/scenario/scenario_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tools/scenario/scenario_script.h"
#include "scenario_play.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

const std::filesystem::path kScenarios = std::filesystem::path(BR_SOURCE_DIR) / "tests" / "scenarios";

using test::PlayedScenario;

PlayedScenario play(const std::filesystem::path& file) {
    ScenarioOptions options;
    options.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    return test::playScenarioFile(file, options);
}

TEST(ScenarioRunner, PlaysItsOwnExampleWithEveryExpectationPassing) {
    const PlayedScenario run = play(kScenarios / "examples" / "runner-basics.scenario");
    EXPECT_EQ(run.result.failed, 0) << run.output;
    EXPECT_GT(run.result.passed, 10);
}

TEST(ScenarioRunner, FailedExpectationsNameFileLineExpectedAndActual) {
    const auto file = kScenarios / "expected-failures" / "wrong-text.scenario";
    const PlayedScenario run = play(file);
    EXPECT_EQ(run.result.passed, 1);
    EXPECT_EQ(run.result.failed, 3);
    const std::string where = "FAILED " + file.string() + ":";
    EXPECT_NE(run.output.find(where + "5: expect-text Canvas/Label: expected \"Goodbye\", got \"Hello\""),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find(where + "6: press: \"Canvas/Hidden\" is not shown"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(where + "7: expect-log: expected the line \"a line nobody writes\""), std::string::npos)
        << run.output;
}

TEST(ScenarioRunner, SummaryLineAndExitCodeCoverEveryFile) {
    // This test calls the runner for several files directly, because the play helper handles a
    // single file and returns no exit code.
    std::ostringstream out;
    ScenarioOptions options;
    options.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    options.out = &out;
    const int code = runScenarioFiles(
        {kScenarios / "examples" / "runner-basics.scenario", kScenarios / "expected-failures" / "wrong-text.scenario"},
        options);
    // One failing file is enough to make the exit code 1, even though the first file passes.
    EXPECT_EQ(code, 1);
    const std::string text = out.str();
    // The output ends with a newline, so the search starts one character before it and finds the
    // end of the line above. If the summary were the only line, rfind would give npos, and adding
    // 1 wraps to 0, the start of the text.
    const auto lastLine = text.substr(text.rfind('\n', text.size() - 2) + 1);
    EXPECT_TRUE(lastLine.ends_with(" passed, 3 failed\n")) << lastLine;
}

TEST(ScenarioRunner, BrokenStepsCountAsFailures) {
    br::test::TempDir dir;
    const std::string runnerContent = (kScenarios / "fixtures" / "runner").string();
    const auto file = dir.write("broken.scenario", "content " + runnerContent + "\n" +
                                                       "scene 0\n"
                                                       "no-such-step 1\n"
                                                       "press Canvas/Nowhere\n"
                                                       "frames many\n"
                                                       "call Speaker AudioSource.Play 3\n");
    const PlayedScenario run = play(file);
    EXPECT_EQ(run.result.failed, 4) << run.output;
    EXPECT_NE(run.output.find(":3: no-such-step: unknown step"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(":4: press: no object at \"Canvas/Nowhere\""), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(":6: call: AudioSource.Play takes no argument"), std::string::npos) << run.output;
}

TEST(ScenarioScript, SplitsWordsQuotesAndComments) {
    std::string error;
    const auto lines = parseScenario("# heading\n\nexpect-log \"a \\\"b\\\" c\"  # trailing\n  frames\t3\r\n", error);
    ASSERT_TRUE(lines) << error;
    ASSERT_EQ(lines->size(), 2u);
    EXPECT_EQ((*lines)[0].number, 3);
    ASSERT_EQ((*lines)[0].words.size(), 2u);
    EXPECT_EQ((*lines)[0].words[1].text, "a \"b\" c");
    EXPECT_TRUE((*lines)[0].words[1].quoted);
    EXPECT_EQ((*lines)[1].words[1].text, "3");
    // A quote has to close on the line it opens on; otherwise the whole parse yields nothing and
    // the error names the line.
    EXPECT_FALSE(parseScenario("expect-log \"open\n", error));
    EXPECT_EQ(error, "line 1: unterminated quote");
}

}  // namespace
}  // namespace br::app
