// Thin props never hide the bus: a lamp post, a tree or a sign standing between the camera the
// picture is drawn through and the driven vehicle is drawn see-through (its mesh renderers'
// alpha at `fadedAlpha`) and put back as it was once out of the way. The props are the children
// of the objects in `groups` (a level's trees, lamps and signs); each counts as an upright post of
// `propHeight` on its position, in the way when the sight line passes within `reach` of it.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/handle.h"
#include "platform/scene.h"

namespace br::engine {

class ThinPropFader final : public Component {
public:
    BR_COMPONENT_TYPE("ThinPropFader")
    void describe(Describer& d) override;
    void LateUpdate() override;
    void OnDisable() override;

    std::vector<ObjectRef> groups;
    float fadedAlpha = 0.25f;
    float reach = 1.5f;
    float propHeight = 8;

    // Whether the prop is drawn see-through now.
    bool faded(const GameObject& prop) const;

private:
    void fade(GameObject& prop, bool on);
    // The alpha each faded renderer had, by the renderer's slot.
    std::unordered_map<std::uint64_t, float> kept_;
    std::vector<ObjectRef> fadedProps_;
};

}  // namespace br::engine
