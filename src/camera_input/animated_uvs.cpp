/*
 * Computes the offset from total elapsed time instead of adding steps, so frame rate causes no
 * drift.
 */
#include "camera_input/animated_uvs.h"

#include "platform/runtime.h"

namespace br {

void AnimatedUVs::Update() {
    Renderer* r = rend.get();
    if (!r) return missing_(*this, "no renderer on this object: nothing to scroll");
    r->setTextureOffset("_MainTex", {runtime().time().sinceStart() * scrollSpeed, 0});
}

}  // namespace br
