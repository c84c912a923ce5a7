// The scenario steps of the network and the simulated ad network: switch the network, set the
// network's answers, let its thread deliver, act as the player on a shown ad, and check the
// banners and the full-screen ad on screen (docs/scenarios.md, "The network and ads").
#pragma once

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addAdSteps(ScenarioSteps& steps);

}  // namespace br::app::scenario
