/*
 * Finds each parsed line's first word in one table of step functions and calls the match with that
 * file's context, in file order. A file is parsed whole before its session starts, so a syntax
 * error on the last line keeps even the first step from running. A run over several files adds up
 * their counts and turns the sum into the exit code.
 */
#include "tools/scenario/scenario_runner.h"

#include <string>

#include "session/game_classes.h"
#include "tools/scenario/scenario_actions.h"
#include "tools/scenario/scenario_ad_steps.h"
#include "tools/scenario/scenario_context.h"
#include "tools/scenario/scenario_expectations.h"
#include "tools/scenario/scenario_input_steps.h"
#include "tools/scenario/scenario_notification_steps.h"
#include "tools/scenario/scenario_pause_steps.h"
#include "tools/scenario/scenario_picture_steps.h"
#include "tools/scenario/scenario_route_steps.h"
#include "tools/scenario/scenario_script.h"

namespace br::app {

namespace {

// Built on the first call and shared by the files that follow, so the steps get what belongs to
// one run only through their context argument.
const scenario::ScenarioSteps& everyStep() {
    static const scenario::ScenarioSteps steps = [] {
        scenario::ScenarioSteps all;
        scenario::addActingSteps(all);
        scenario::addExpectations(all);
        scenario::addNotificationSteps(all);
        scenario::addRouteSteps(all);
        scenario::addAdSteps(all);
        scenario::addInputSteps(all);
        scenario::addPauseSteps(all);
        scenario::addPictureSteps(all);
        return all;
    }();
    return steps;
}

void runLine(scenario::ScenarioContext& run, const ScenarioLine& l) {
    const auto& steps = everyStep();
    // The first word is there to read because parseScenario drops lines without words.
    const auto it = steps.find(l.words[0].text);
    if (it == steps.end()) return run.stepError(l, "unknown step (see docs/scenarios.md)");
    it->second(run, l);
}

}  // namespace

ScenarioResult runScenarioFile(const std::filesystem::path& file, const ScenarioOptions& options) {
    registerGameClasses();
    scenario::ScenarioContext run(file, options);
    std::string error;
    const auto lines = readScenario(file, error);
    if (!lines) {
        run.fail(0, error);
        return run.result();
    }
    if (!run.hasDataDir()) {
        run.fail(0, "cannot make a temporary data directory");
        return run.result();
    }
    run.startSession();
    for (const ScenarioLine& line : *lines) runLine(run, line);
    return run.result();
}

int runScenarioFiles(const std::vector<std::filesystem::path>& files, const ScenarioOptions& options) {
    ScenarioResult total;
    for (const auto& file : files) {
        *options.out << "== " << file.string() << '\n';
        const ScenarioResult r = runScenarioFile(file, options);
        *options.out << "== " << file.string() << ": " << r.passed << " passed, " << r.failed << " failed\n";
        total.passed += r.passed;
        total.failed += r.failed;
    }
    *options.out << total.passed << " passed, " << total.failed << " failed" << std::endl;
    // An empty list of files gives 0 as well.
    return total.failed == 0 ? 0 : 1;
}

}  // namespace br::app
