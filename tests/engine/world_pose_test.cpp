// World poses are kept between reads; after any change of a local pose here or above, or a new
// child, a read gives exactly the pose composed afresh from the local values up the chain.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

// The pose as composed from the local values, walking up the parents each time.
struct Pose {
    Vec3 position;
    Quat rotation;
};

Pose composed(const SceneObject& o) {
    if (!o.parentObject()) return {o.localPosition(), o.localRotation()};
    const SceneObject& p = *o.parentObject();
    const Pose up = composed(p);
    const Vec3 s = p.localScale();
    const Vec3 l = o.localPosition();
    return {up.position + up.rotation.rotate({l.x * s.x, l.y * s.y, l.z * s.z}), up.rotation * o.localRotation()};
}

void expectPoseComposed(const SceneObject& o) {
    const Pose want = composed(o);
    EXPECT_EQ(o.position(), want.position) << o.path();
    EXPECT_EQ(o.rotation(), want.rotation) << o.path();
}

using WorldPoseTest = WorldTest;

TEST_F(WorldPoseTest, EveryKindOfChangeAboveALeafReachesItsNextRead) {
    // Each change is made to the middle of a chain whose leaf has been read just before.
    const std::vector<std::pair<const char*, void (*)(SceneObject&)>> changes = {
        {"local position", [](SceneObject& o) { o.setLocalPosition({1, 2, 3}); }},
        {"local rotation", [](SceneObject& o) { o.setLocalRotation(Quat::fromEulerDegrees({0, 90, 0})); }},
        {"local scale", [](SceneObject& o) { o.setLocalScale({2, 3, 4}); }},
        {"world position", [](SceneObject& o) { o.setPosition({-5, 0, 7}); }},
        {"world rotation", [](SceneObject& o) { o.setRotation(Quat::fromEulerDegrees({30, 0, 10})); }},
        {"look at", [](SceneObject& o) { o.lookAt({10, 4, -3}); }},
        {"rotate around", [](SceneObject& o) { o.rotateAround({1, 0, 1}, {0, 1, 0}, 45); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        SceneObject& root = object("Root");
        root.setLocalPosition({10, 0, 0});
        root.setLocalRotation(Quat::fromEulerDegrees({0, 30, 0}));
        SceneObject& middle = object("Middle", &root);
        middle.setLocalPosition({0, 1, 2});
        SceneObject& leaf = object("Leaf", &middle);
        leaf.setLocalPosition({1, 0, 1});
        leaf.setLocalRotation(Quat::fromEulerDegrees({0, 0, 15}));
        const Vec3 before = leaf.position();
        expectPoseComposed(leaf);

        change(middle);
        expectPoseComposed(leaf);
        expectPoseComposed(middle);
        EXPECT_NE(leaf.position(), before);
        world.destroy(root);
        world.step();
    }
}

TEST_F(WorldPoseTest, InterleavedChangesAndReadsOverATreeAlwaysReadFresh) {
    // Reads and changes at random places of a growing tree, so a read often finds part of a chain
    // fresh and part of it changed, and marking meets children that are already marked.
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto value = [&] { return static_cast<float>(pick(2001) - 1000) / 100.0f; };
    std::vector<SceneObject*> all{&object("Root")};
    for (int i = 0; i < 2000; ++i) {
        SceneObject& o = *all[static_cast<size_t>(pick(static_cast<int>(all.size())))];
        switch (pick(7)) {
            case 0: o.setLocalPosition({value(), value(), value()}); break;
            case 1: o.setLocalRotation(Quat::fromEulerDegrees({value(), value() * 18, value()})); break;
            case 2: o.setLocalScale({1 + value() / 20, 1, 1 - value() / 20}); break;
            case 3: o.setPosition({value(), value(), value()}); break;
            case 4:
                if (all.size() < 40) {
                    SceneObject& child = object("Child" + std::to_string(i), &o);
                    child.setLocalPosition({value(), 0, value()});
                    all.push_back(&child);
                }
                break;
            default: expectPoseComposed(o); break;
        }
        if (HasFailure()) return;
    }
    for (SceneObject* o : all) expectPoseComposed(*o);
}

}  // namespace
}  // namespace br::engine::test
