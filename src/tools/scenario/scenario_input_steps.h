// The scenario steps of player input: touches by finger, the pointer, named axes, the screen's
// size, and expectations on a camera's view and the pointer's lock (docs/scenarios.md, "Input").
#pragma once

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addInputSteps(ScenarioSteps& steps);

}  // namespace br::app::scenario
