// The scenario steps that act on the game: start it, load scenes, run time, press, call, deliver
// triggers, switch objects and set preferences (docs/scenarios.md, "Steps that act").
#pragma once

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addActingSteps(ScenarioSteps& steps);

}  // namespace br::app::scenario
