// Every service a component asks its runtime for exists: a runtime built without one gets a
// stand-in that does nothing, so game code never tests a service for null.
#pragma once

#include "platform/services.h"

namespace br::null {

// The set given, with every missing service filled in:
// - preferences that keep nothing and read every key as missing (0, 0.0, ""), so a run without
//   a store behaves as a fresh install that is never saved;
// - a device log that writes each line to stderr and keeps none, so a diagnostic is never lost
//   and a long run does not grow;
// - audio that plays nothing and reads its master volume as full, haptics that do nothing, a
//   link opener that opens nothing, random values that are always the lowest of their range,
//   a clock that stands at the Unix epoch in UTC, a notification service that schedules nothing,
//   settings with an empty product name, an ad network whose ads never load and send nothing,
//   and a network probe that finds no network.
// The stand-ins hold no state, so one of each serves every runtime of the process.
Services withNullServices(Services services);

}  // namespace br::null
