// The scenario steps of pausing play: pause and resume as Escape does in the window, leave through
// the pause panel's Restart and Quit, and check the pause, the time scale and the game time
// (docs/scenarios.md, "Pausing").
#pragma once

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addPauseSteps(ScenarioSteps& steps);

}  // namespace br::app::scenario
