// How loud and on which side a sound at a place in the world is heard by the player, who hears
// from where the picture is taken: the camera drawn through, else the first active follow camera;
// a run with neither (headless) hears everything close by and in the middle.
#pragma once

#include "platform/types.h"

namespace br::engine {

class World;

struct Heard {
    float gain = 1;  // 1 beside the listener, falling to 0 at the hearing distance
    float pan = 0;   // -1 left .. 1 right
};

Heard heardFrom(const World& world, Vec3 where, float hearingDistance);

}  // namespace br::engine
