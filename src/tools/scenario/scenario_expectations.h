// The scenario steps that check what the game logs, saves, shows and asks of its devices
// (docs/scenarios.md, "Expectations"); each counts as one passed or failed check.
#pragma once

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addExpectations(ScenarioSteps& steps);

}  // namespace br::app::scenario
