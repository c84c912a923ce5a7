// How loud and on which side a sound at a place in the world is heard by the player, who hears
// from where the picture is taken: the camera drawn through, else the first active follow camera;
// a run with neither (headless) hears everything close by and in the middle. Every sound the world
// makes asks here: the vehicle's loops, and one-shot clips played through IAudio::playHeard.
#pragma once

#include "platform/audio.h"
#include "platform/types.h"

namespace br {
class Component;
}

namespace br::engine {

class World;

// Metres at which a sound of the world has faded away, unless its component says otherwise.
inline constexpr float kHearingDistance = 80;

Heard heardFrom(const World& world, Vec3 where, float hearingDistance);
// Heard where the component's own object stands.
Heard heardFrom(const Component& source, float hearingDistance);

}  // namespace br::engine
