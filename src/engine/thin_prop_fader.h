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
    // What a group's props were at a subtree pose stamp: their places read once, and the box
    // around them on the ground, so a frame passes over a group the sight line is far from and
    // tests the others without walking their objects.
    struct KeptProp {
        ObjectRef prop;
        Vec3 base;
    };
    struct KeptGroup {
        ObjectRef group;
        std::uint64_t stamp = 0;
        int children = -1;
        std::vector<KeptProp> props;
        float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
    };
    const KeptGroup& keptOf(std::size_t index, GameObject& group);
    void fade(GameObject& prop, bool on);
    std::vector<KeptGroup> keptGroups_;
    std::vector<ObjectRef> inTheWay_;  // this frame's, kept for its storage
    // The alpha each faded renderer had, by the renderer's slot.
    std::unordered_map<std::uint64_t, float> kept_;
    std::vector<ObjectRef> fadedProps_;
};

}  // namespace br::engine
