// World poses are kept between reads; after any change of a local pose here or above, or a new
// child, a read gives exactly the pose composed afresh from the local values up the chain.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

Vec3 times(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// The pose as composed from the local values, walking up the parents each time: the offset is
// stretched by the parent's scale in the world, every ancestor's scale included.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

Pose composed(const SceneObject& o) {
    if (!o.parentObject()) return {o.localPosition(), o.localRotation(), o.localScale()};
    const Pose up = composed(*o.parentObject());
    return {up.position + up.rotation.rotate(times(o.localPosition(), up.scale)), up.rotation * o.localRotation(),
            times(up.scale, o.localScale())};
}

void expectPoseComposed(const SceneObject& o) {
    const Pose want = composed(o);
    EXPECT_EQ(o.position(), want.position) << o.path();
    EXPECT_EQ(o.rotation(), want.rotation) << o.path();
    EXPECT_EQ(o.worldScale(), want.scale) << o.path();
}

void expectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
}

using WorldPoseTest = WorldTest;

TEST_F(WorldPoseTest, EveryScaleAboveAnObjectStretchesItsOffset) {
    struct Case {
        const char* what;
        Vec3 grandparentScale, parentScale;
        Quat parentRotation;
        Vec3 childOffset, wantOffset, wantScale;  // the child's, from the grandparent
    };
    const Case cases[] = {
        {"a scaled grandparent, an unscaled parent", {2, 2, 2}, {1, 1, 1}, {}, {1, 0, 0}, {2, 0, 0}, {2, 2, 2}},
        {"both scaled: the scales multiply", {2, 2, 2}, {3, 1, 0.5f}, {}, {1, 1, 1}, {6, 2, 1}, {6, 2, 1}},
        {"a parent turned a quarter right stretches along its own axes",
         {1, 1, 1},
         {1, 1, 4},
         Quat::fromEulerDegrees({0, 90, 0}),
         {0, 0, 1},
         {4, 0, 0},
         {1, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& grandparent = object("Grandparent");
        grandparent.setLocalPosition({10, 0, 0});
        grandparent.setLocalScale(c.grandparentScale);
        SceneObject& parent = object("Parent", &grandparent);
        parent.setLocalScale(c.parentScale);
        parent.setLocalRotation(c.parentRotation);
        SceneObject& child = object("Child", &parent);
        child.setLocalPosition(c.childOffset);
        expectNear(child.position() - grandparent.position(), c.wantOffset, "where the child sits");
        expectNear(child.worldScale(), c.wantScale, "the child's scale");

        // Setting the world position back is the inverse: the same local offset.
        child.setPosition(child.position());
        expectNear(child.localPosition(), c.childOffset, "local offset after setPosition");
        child.setPosition(grandparent.position() + c.wantOffset * 2);
        expectNear(child.localPosition(), c.childOffset * 2, "local offset for twice the world offset");

        // A scale changed far above a child already read reaches it.
        grandparent.setLocalScale(times(c.grandparentScale, {3, 3, 3}));
        expectNear(child.position() - grandparent.position(), c.wantOffset * 6, "after the grandparent grew");
        expectNear(child.worldScale(), c.wantScale * 3, "the child's scale after the grandparent grew");
        world.destroy(grandparent);
        world.step();
    }
}

TEST_F(WorldPoseTest, EveryKindOfChangeAboveALeafReachesItsNextRead) {
    // Each change is made to the middle of a chain whose leaf has been read just before.
    const std::vector<std::pair<const char*, void (*)(SceneObject&)>> changes = {
        {"local position",
         [](SceneObject& o) {
             o.setLocalPosition({1, 2, 3});
         }},
        {"local rotation",
         [](SceneObject& o) {
             o.setLocalRotation(Quat::fromEulerDegrees({0, 90, 0}));
         }},
        {"local scale",
         [](SceneObject& o) {
             o.setLocalScale({2, 3, 4});
         }},
        {"world position",
         [](SceneObject& o) {
             o.setPosition({-5, 0, 7});
         }},
        {"world rotation",
         [](SceneObject& o) {
             o.setRotation(Quat::fromEulerDegrees({30, 0, 10}));
         }},
        {"look at",
         [](SceneObject& o) {
             o.lookAt({10, 4, -3});
         }},
        {"rotate around",
         [](SceneObject& o) {
             o.rotateAround({1, 0, 1}, {0, 1, 0}, 45);
         }},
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

// What was read of a subtree stands while its pose stamp reads the same: every change that can
// move a pose in it gives another stamp, and a move beside it or a read does not.
TEST_F(WorldPoseTest, ASubtreesPoseStampChangesWithEveryMoveInOrAboveItAndNothingElse) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& child, SceneObject& sibling)> change;
        bool moves;
    };
    const std::vector<Case> cases = {
        {"a child moved",
         [](SceneObject&, SceneObject& c, SceneObject&) {
             c.setLocalPosition({0, 0, 1});
         },
         true},
        {"a child scaled",
         [](SceneObject&, SceneObject& c, SceneObject&) {
             c.setLocalScale({2, 2, 2});
         },
         true},
        {"the root turned",
         [](SceneObject& r, SceneObject&, SceneObject&) {
             r.setRotation(Quat::fromEulerDegrees({0, 5, 0}));
         },
         true},
        {"a grandchild added", [this](SceneObject&, SceneObject& c, SceneObject&) { object("New", &c); }, true},
        {"a child removed",
         [this](SceneObject&, SceneObject& c, SceneObject&) {
             world.destroy(c);
             world.step();
         },
         true},
        {"a sibling moved",
         [](SceneObject&, SceneObject&, SceneObject& s) {
             s.setLocalPosition({3, 0, 0});
         },
         false},
        {"a pose read", [](SceneObject&, SceneObject& c, SceneObject&) { (void)c.position(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& root = object("Root");
        SceneObject& holder = object("Holder", &root);
        SceneObject& child = object("Child", &holder);
        SceneObject& sibling = object("Sibling", &root);
        (void)child.position();
        const std::uint64_t before = holder.subtreePoseStamp();
        c.change(root, child, sibling);
        EXPECT_EQ(holder.subtreePoseStamp() != before, c.moves);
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
