// The ghost bus is the bus's own meshes carried to the ghost's pose: each part where it sits on the
// bus, translucent, casting no shadow; the bus itself is left as it is.
#include "render/ghost_items.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/mesh_renderer.h"
#include "engine/world.h"

namespace br::app::render::test {
namespace {

TEST(GhostItems, EachPartOfTheBusIsDrawnAtTheGhostsPoseTranslucentWithoutShadow) {
    engine::World world{Services{}};
    engine::SceneObject& bus = world.createObject("Bus");
    bus.transform().setPosition({10, 0, 5});
    engine::SceneObject& body = world.createObject("Body", &bus);
    world.addComponent<engine::MeshRenderer>(body).color = {1, 0.5f, 0, 1};
    engine::SceneObject& mirror = world.createObject("Mirror", &bus);
    mirror.transform().setLocalPosition({1, 2, 3});
    world.addComponent<engine::MeshRenderer>(mirror).color = {0, 0, 1, 0.2f};
    engine::SceneObject& off = world.createObject("Hidden", &bus);
    world.addComponent<engine::MeshRenderer>(off);
    off.SetActive(false);
    world.awaken({&bus});

    RenderSnapshot snap;
    for (int p = 0; p < kPrimitiveMeshCount; ++p) snap.meshes.push_back({static_cast<engine::PrimitiveMesh>(p), {}});
    // A quarter turn left about the vertical, 100 m away.
    const float h = std::sqrt(0.5f);
    addGhostItems({&bus, {100, 1, 0}, {0, h, 0, h}, 0.35f}, snap);

    ASSERT_EQ(snap.items.size(), 2u) << "the body and the mirror; nothing of the inactive part";
    const RenderItem& bodyItem = snap.items[0];
    EXPECT_NEAR(bodyItem.centre.x, 100, 1e-4f);
    EXPECT_NEAR(bodyItem.centre.y, 1, 1e-4f);
    EXPECT_NEAR(bodyItem.centre.z, 0, 1e-4f);
    // The mirror's (1, 2, 3) on the bus, turned a quarter: (3, 2, -1) from the ghost's origin.
    const RenderItem& mirrorItem = snap.items[1];
    EXPECT_NEAR(mirrorItem.centre.x, 103, 1e-4f);
    EXPECT_NEAR(mirrorItem.centre.y, 3, 1e-4f);
    EXPECT_NEAR(mirrorItem.centre.z, -1, 1e-4f);
    for (const RenderItem* item : {&bodyItem, &mirrorItem}) {
        EXPECT_FALSE(item->castsShadow);
        EXPECT_TRUE(snap.materials[static_cast<std::size_t>(item->material)].translucent());
    }
    EXPECT_FLOAT_EQ(snap.materials[static_cast<std::size_t>(bodyItem.material)].color.a, 0.35f);
    EXPECT_FLOAT_EQ(snap.materials[static_cast<std::size_t>(mirrorItem.material)].color.a, 0.2f)
        << "a part already fainter than the ghost stays as faint";
    EXPECT_FLOAT_EQ(bus.transform().position().x, 10) << "the bus itself is not moved";
}

}  // namespace
}  // namespace br::app::render::test
