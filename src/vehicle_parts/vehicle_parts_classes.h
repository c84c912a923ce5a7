// The bus's own parts as scene classes: its wheels, door, brake lights, engine and tyre sounds, the
// kite that rises over it and the passengers' walk. They sit over the runtime and beside the game.
#pragma once

namespace br::vehicle {

// Registers every part under its scene name.
void registerVehiclePartClasses();

}  // namespace br::vehicle
