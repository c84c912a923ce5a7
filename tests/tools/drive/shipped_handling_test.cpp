// The shipped buses as a keyboard drives them: a short tap of a steering key at town speed is a
// small correction that ends when the key is let go, and full lock at a corner's speed turns the
// bus inside the narrowest shipped road's corner, kerb to kerb.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tools/drive/shipped_bus.h"

namespace br::app {
namespace {

using test_drive::ShippedBus;

// The narrowest road of the shipped levels, kerb to kerb (Level5's), metres.
constexpr float kNarrowestRoad = 8;

class ShippedHandling : public ::testing::TestWithParam<int> {};

TEST_P(ShippedHandling, ATapOfASteeringKeyAtTownSpeedTurnsALittleAndStopsTurningSoonAfter) {
    ShippedBus b(GetParam());
    ASSERT_TRUE(b.loaded && b.bus);
    b.holdFor(12, 30);
    ASSERT_NEAR(b.bus->speed(), 30, 2);
    const float before = b.yawDegrees();
    b.holdFor(0.2f, 30, 1);
    b.holdFor(0.6f, 30);
    const float at = b.yawDegrees();
    b.holdFor(0.1f, 30);
    const float rate = (b.yawDegrees() - at) / 0.1f;
    b.holdFor(2, 30);
    const float turned = b.yawDegrees() - before;
    EXPECT_GE(turned, 2) << "degrees";
    EXPECT_LE(turned, 12) << "degrees";
    EXPECT_LT(std::fabs(rate), 1) << "degrees per second, 0.6 s after the key was let go";
}

// Full lock at 15 km/h turns the bus about one centre, each point of it on a circle of its own.
// Into a right-angle corner of the narrowest road, square at its kerbs, that centre stands off the
// inner kerb's corner by some (x, z): the tail swings out no farther than the incoming road's outer
// kerb (x >= tail - road), the front no farther than the outgoing road's (z >= front - road), and the
// inner kerb's corner stays inside the circle of the bus's nearest point (x^2 + z^2 <= inner^2).
TEST_P(ShippedHandling, FullLockAtFifteenKmhTakesTheNarrowestCornerBetweenTheKerbs) {
    ShippedBus b(GetParam());
    ASSERT_TRUE(b.loaded && b.bus);
    b.holdFor(6, 15);
    b.holdFor(6, 15, 1);  // into the circle
    struct Pose {
        Vec3 at;
        Quat turn;
    };
    std::vector<Pose> poses;
    for (int f = 0; f < 8 * 60; ++f) {
        b.frameAt(15, 1);
        poses.push_back({b.object->transform().position(), b.object->transform().rotation()});
    }
    ASSERT_NEAR(b.bus->speed(), 15, 2);
    // The centre: the circle through three points a third of the record apart.
    const Vec3 p = poses[0].at, q = poses[poses.size() / 3].at, r = poses[2 * poses.size() / 3].at;
    const float ax = p.x, az = p.z, bx = q.x, bz = q.z, cx = r.x, cz = r.z;
    const float d = 2 * (ax * (bz - cz) + bx * (cz - az) + cx * (az - bz));
    ASSERT_GT(std::fabs(d), 1e-3f) << "the bus drove straight";
    const float ux =
        ((ax * ax + az * az) * (bz - cz) + (bx * bx + bz * bz) * (cz - az) + (cx * cx + cz * cz) * (az - bz)) / d;
    const float uz =
        ((ax * ax + az * az) * (cx - bx) + (bx * bx + bz * bz) * (ax - cx) + (cx * cx + cz * cz) * (bx - ax)) / d;
    const auto* chassis = b.object->GetComponent<engine::BoxColliderComponent>();
    ASSERT_NE(chassis, nullptr);
    const float halfWidth = chassis->size().x / 2, halfLength = chassis->size().z / 2, middle = chassis->center().z;
    float inner = 1e9f, front = 0, tail = 0;
    for (const Pose& pose : poses) {
        // The centre in the bus's own frame, from the middle of its footprint.
        const Vec3 c = pose.turn.conjugate().rotate(Vec3{ux, pose.at.y, uz} - pose.at) - Vec3{0, 0, middle};
        inner = std::min(inner, std::hypot(c.x - std::clamp(c.x, -halfWidth, halfWidth),
                                           c.z - std::clamp(c.z, -halfLength, halfLength)));
        for (float side : {-1.0f, 1.0f}) {
            front = std::max(front, std::hypot(c.x - side * halfWidth, c.z - halfLength));
            tail = std::max(tail, std::hypot(c.x - side * halfWidth, c.z + halfLength));
        }
    }
    const float x = std::max(0.0f, tail - kNarrowestRoad), z = std::max(0.0f, front - kNarrowestRoad);
    EXPECT_LE(std::hypot(x, z), inner) << "nearest point " << inner << " m from the centre, front corner " << front
                                       << " m, tail " << tail << " m";
}

INSTANTIATE_TEST_SUITE_P(EveryBus, ShippedHandling, ::testing::Range(0, 6),
                         [](const auto& info) { return "Bus" + std::to_string(info.param); });

}  // namespace
}  // namespace br::app
