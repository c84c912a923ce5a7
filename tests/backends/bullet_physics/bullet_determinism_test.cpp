#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "backends/bullet_physics/bullet_world.h"
#include "backends/bullet_physics/bullet_scenes.h"

namespace br {
namespace {

using namespace bullet_scenes;

// A busy world: a stack of boxes the bus drives into, a gate, and inputs that change as it goes.
struct BusyWorld {
    BulletWorld world;
    std::vector<BodyId> boxes;
    VehicleId bus;

    BusyWorld() {
        addGround(world);
        for (int i = 0; i < 60; ++i)
            boxes.push_back(world.addBody(unitBox(100 + i, {(i % 10) * 1.1f - 5, 0.5f + (i / 10) * 1.05f, 25})));
        world.addTrigger(
            {.owner = 50, .pose = {{0, 0, 12}, Quat::fromEulerDegrees({0, 20, 0})}, .box = {{0, 2, 0}, {8, 4, 1}}});
        bus = world.addVehicle(busDesc());
    }

    void step(int i) {
        const float phase = static_cast<float>(i % 97) / 97.0f;
        world.setControls(
            bus, {.throttle = i < 300 ? 0.8f : -0.3f, .brake = i % 50 < 5 ? 0.5f : 0.0f, .steer = phase * 2 - 1});
        world.step(kStep);
    }

    // Every number the world reports, as bits.
    std::vector<std::uint32_t> state() const {
        std::vector<std::uint32_t> bits;
        auto put = [&](float v) { bits.push_back(std::bit_cast<std::uint32_t>(v)); };
        auto putVec = [&](Vec3 v) { put(v.x), put(v.y), put(v.z); };
        auto putBody = [&](BodyId id) {
            const Pose p = world.pose(id);
            putVec(p.position);
            put(p.rotation.x), put(p.rotation.y), put(p.rotation.z), put(p.rotation.w);
            putVec(world.linearVelocity(id));
            putVec(world.angularVelocity(id));
        };
        for (BodyId id : boxes) putBody(id);
        putBody(world.vehicleBody(bus));
        put(world.speedKmh(bus));
        for (const WheelState& w : world.wheels(bus)) {
            putVec(w.position);
            put(w.rotation.x), put(w.rotation.y), put(w.rotation.z), put(w.rotation.w);
            put(w.spinRadians), put(w.suspensionLength), put(w.inContact ? 1.0f : 0.0f);
        }
        for (const OverlapEvent& e : world.overlapEvents())
            bits.push_back(static_cast<std::uint32_t>(e.pair.body)), bits.push_back(e.began);
        return bits;
    }
};

TEST(BulletDeterminism, TheSameCallsGiveBitIdenticalRuns) {
    constexpr int kSteps = 500;
    std::vector<std::vector<std::uint32_t>> first;
    {
        // Two worlds side by side in one process, stepped in turn: nothing is shared between them.
        auto a = std::make_unique<BusyWorld>();
        auto b = std::make_unique<BusyWorld>();
        for (int i = 0; i < kSteps; ++i) {
            a->step(i);
            b->step(i);
            first.push_back(a->state());
            ASSERT_EQ(first.back(), b->state()) << "step " << i;
        }
    }
    // A third built after both are gone, at other addresses.
    std::vector<int> ballast(1000);
    auto c = std::make_unique<BusyWorld>();
    int gateEvents = 0;
    for (int i = 0; i < kSteps; ++i) {
        c->step(i);
        ASSERT_EQ(first[i], c->state()) << "step " << i;
        gateEvents += static_cast<int>(c->world.overlapEvents().size());
    }
    // The run did something worth comparing: the bus drove off and through the gate.
    EXPECT_GE(gateEvents, 2);
    const Pose end = c->world.pose(c->world.vehicleBody(c->bus));
    EXPECT_GT(end.position.length(), 10);
}

}  // namespace
}  // namespace br
