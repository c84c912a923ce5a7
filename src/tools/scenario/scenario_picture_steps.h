// The scenario step that saves a picture of the moment it is reached (docs/scenarios.md,
// "Pictures"), so a level designer can look at any moment of play.
#pragma once

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addPictureSteps(ScenarioSteps& steps);

}  // namespace br::app::scenario
