// A ray against a box, exactly: Bullet's general convex ray test iterates, costs most of a wheel's
// step and, on a long slab, misses the face by a little.
#pragma once

#include <LinearMath/btVector3.h>

namespace br {

struct BoxRayHit {
    float fraction = 0;  // along from..to, 0..1
    btVector3 normal;    // in the box's frame; pointing back at the ray's start
};

// `from` and `to` in the frame of a box centred on the origin with the given half extents. A ray that
// starts inside the box hits at fraction 0, facing back along the ray.
bool rayBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents, BoxRayHit& hit);

}  // namespace br
