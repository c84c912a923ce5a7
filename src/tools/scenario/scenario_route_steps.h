// The scenario steps of driving: held buttons, driver inputs, and expectations on poses and
// colliders (docs/scenarios.md, "Driving").
#pragma once

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addRouteSteps(ScenarioSteps& steps);

}  // namespace br::app::scenario
