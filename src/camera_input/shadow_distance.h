// Sets how far from the camera shadows are drawn, for the whole game, when its object is created.
// The setting outlives the object, as a quality setting does.
#pragma once

#include "platform/render.h"
#include "platform/scene.h"

namespace br {

class ShadowDistance final : public Component {
public:
    BR_COMPONENT_TYPE("ShadowDistance")

    float shadowDistance = 2000;

    void Awake() override { RenderSettings::shadowDistance = shadowDistance; }
    void describe(Describer& d) override { d.field("shadowDistance", shadowDistance); }
};

}  // namespace br
