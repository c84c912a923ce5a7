// A scenario's `seconds S` takes only a finite number of seconds in range: a huge or non-finite S
// used to overflow the frame count and run nothing, and the step passed.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tools/scenario/scenario_runner.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

TEST(ScenarioSeconds, NonFiniteAndHugeDurationsFailTheStep) {
    const br::test::TempDir dir;
    const auto file = dir.write("s.scenario",
                                "scene 1\nseconds nan\nseconds 1e30\nseconds inf\nseconds 0.5\n"
                                "expect-scene 1\n");
    std::ostringstream out;
    ScenarioOptions options;
    options.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    options.out = &out;
    const ScenarioResult result = runScenarioFile(file, options);
    EXPECT_EQ(result.failed, 3) << out.str();
    EXPECT_EQ(result.passed, 1) << out.str();
    const std::string where = "FAILED " + file.string() + ":";
    for (const std::string& line :
         {where + "2: seconds: S \"nan\" is not a finite number; give a number from 0 to 1000000000 seconds",
          where + "3: seconds: S \"1e30\" is out of range; give a number from 0 to 1000000000 seconds",
          where + "4: seconds: S \"inf\" is not a finite number"})
        EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}

}  // namespace
}  // namespace br::app
