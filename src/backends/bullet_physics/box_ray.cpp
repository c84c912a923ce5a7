/*
 * Narrows the span enter..leave of the segment by each pair of faces in turn; the ray hits if some
 * span is left.
 */
#include "backends/bullet_physics/box_ray.h"

#include <algorithm>
#include <cmath>

namespace br {

bool rayBox(const btVector3& from, const btVector3& to, const btVector3& halfExtents, BoxRayHit& hit) {
    const btVector3 d = to - from;
    float enter = 0, leave = 1;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        const float h = halfExtents[axis];
        // Parallel to these faces, the ray misses unless it starts between them; this also avoids
        // dividing by zero.
        if (d[axis] == 0) {
            if (from[axis] < -h || from[axis] > h) return false;
            continue;
        }
        // With h 1, from -3 and to 1: near 0.5, far 1.
        float near = (-h - from[axis]) / d[axis];
        float far = (h - from[axis]) / d[axis];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    hit.fraction = enter;
    if (enterAxis < 0) {
        hit.normal = -d.normalized();  // started inside
    } else {
        hit.normal = btVector3(0, 0, 0);
        hit.normal[enterAxis] = d[enterAxis] > 0 ? -1.0f : 1.0f;
    }
    return true;
}

}  // namespace br
