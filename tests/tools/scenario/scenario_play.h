// Plays a scenario for a test of the runner or of its steps, and keeps what the runner printed
// beside its result, so a test can name the line that failed and what it found.
#pragma once

#include <filesystem>
#include <sstream>
#include <string>

#include "tools/scenario/scenario_runner.h"
#include "support/temp_dir.h"

namespace br::app::test {

struct PlayedScenario {
    ScenarioResult result;
    std::string output;
};

inline PlayedScenario playScenarioFile(const std::filesystem::path& file, ScenarioOptions options = {}) {
    std::ostringstream out;
    options.out = &out;
    PlayedScenario run;
    run.result = runScenarioFile(file, options);
    run.output = out.str();
    return run;
}

// Writes `text` as `fileName` in a folder of its own (the name appears in the runner's lines).
inline PlayedScenario playScenarioText(const std::string& fileName, const std::string& text,
                                       ScenarioOptions options = {}) {
    br::test::TempDir dir;
    return playScenarioFile(dir.write(fileName, text), std::move(options));
}

}  // namespace br::app::test
