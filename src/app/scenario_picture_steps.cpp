/*
 * Registers the screenshot step, which hands the running session and a file path to the drawing
 * callback and turns a failed save into a step error.
 */
#include "app/scenario_picture_steps.h"

#include <filesystem>
#include <string>

#include "app/scenario_values.h"

namespace br::app::scenario {

namespace {

namespace fs = std::filesystem;

void stepScreenshot(ScenarioContext& run, const ScenarioLine& l) {
    if (!run.arity(l, 1, 1, "screenshot FILE")) return;
    // Calling an empty std::function would throw, so a run without one is told apart first.
    if (!run.picture())
        return run.stepError(l, "this run cannot draw (busroute scenario takes pictures only where a window opens)");
    const fs::path file = l.words[1].text;
    std::string error;
    if (!run.picture()(run.session(), file, error))
        run.stepError(l, "no picture of " + quote(file.string()) + ": " + error);
}

}  // namespace

void addPictureSteps(ScenarioSteps& steps) { steps["screenshot"] = &stepScreenshot; }

}  // namespace br::app::scenario
