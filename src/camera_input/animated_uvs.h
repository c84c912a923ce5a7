// Scrolls the base texture of its object's own material sideways, `scrollSpeed` texture widths per
// second of game time since start, without wrapping: a sign, water, a conveyor belt.
#pragma once

#include "camera_input/report_once.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace br {

class AnimatedUVs final : public Component {
public:
    BR_COMPONENT_TYPE("AnimatedUVs")

    float scrollSpeed = 0.5f;
    Ref<Renderer> rend;

    void Start() override { rend = Ref<Renderer>(GetComponent<Renderer>()); }
    void Update() override;
    void describe(Describer& d) override { d.field("scrollSpeed", scrollSpeed); }

private:
    ReportOnce missing_;
};

}  // namespace br
