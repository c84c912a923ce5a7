// The scenario steps of the local clock and the notification service: set and advance the clock,
// and check the channels, the schedule and what was shown (docs/scenarios.md, "The clock and
// notifications").
#pragma once

#include <optional>
#include <string>

#include "tools/scenario/scenario_context.h"

namespace br::app::scenario {

void addNotificationSteps(ScenarioSteps& steps);

// A number of seconds with at most seven fractional digits ("-3600", "0.0000001"), exactly, as
// ticks of 100 ns; nullopt for anything else or beyond 10,000,000,000 s either way.
std::optional<Ticks> parseSecondsExactly(const std::string& text);
// Ticks as seconds, with as many fractional digits as they need ("86400", "-0.5").
std::string formatSeconds(Ticks ticks);

}  // namespace br::app::scenario
