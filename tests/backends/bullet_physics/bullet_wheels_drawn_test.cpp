// Wheels drawn on a physics bus follow the wheels the physics simulates: they roll as it drives,
// the front ones steer with the player's steering and the rear ones never do, they ride up and
// down on their springs over a kerb or a landing and stay on the road, and a standing bus leaves
// them still.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "backends/bullet_physics/bullet_physics_step.h"
#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "platform/null/recording_log.h"
#include "vehicle_parts/vehicle_wheel.h"
#include "engine/world.h"

namespace br::test {
namespace {

using engine::SceneObject;
using vehicle::VehicleWheel;

// A box of solid ground: its top at `top`, `wide` across X centred on `x`, `deep` along Z from `z`.
struct Slab {
    float top, x, wide, z, deep;
};

// A physics bus `height` above the road (0 puts its wheels' rest on it), kerbs laid on the road.
struct BusOnRoad {
    explicit BusOnRoad(float height = 0.3f, std::vector<Slab> kerbs = {}) {
        world.setPhysics(&physics);
        std::vector<SceneObject*> roots;
        kerbs.insert(kerbs.begin(), Slab{0, 0, 400, -200, 400});
        for (const Slab& k : kerbs) {
            SceneObject& ground = world.createObject("Ground");
            ground.transform().setPosition({k.x, k.top - 0.5f, k.z + k.deep / 2});
            world.addComponent<engine::BoxColliderComponent>(ground).setSize({k.wide, 1, k.deep});
            roots.push_back(&ground);
        }
        bus = &world.createObject("Bus");
        bus->transform().setPosition({0, height, 0});
        auto& chassis = world.addComponent<engine::BoxColliderComponent>(*bus);
        chassis.setSize({2.5f, 3.0f, 11});
        chassis.setCenter({0, 1.6f, 0});
        world.addComponent<engine::RigidbodyComponent>(*bus).setMass(8000);
        vehicle = &world.addComponent<BulletVehicleController>(*bus);
        // Laid on its side, as a cylinder standing along Y is made a wheel, where the unladen
        // suspension holds it.
        const Quat onItsSide = Quat::fromEulerDegrees({0, 0, 90});
        const float axles[] = {vehicle->frontAxle, vehicle->rearAxle};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = world.createObject("Wheel" + std::to_string(i), bus);
            w.transform().setLocalRotation(onItsSide);
            w.transform().setLocalPosition({(i % 2 == 0 ? -0.5f : 0.5f) * vehicle->track,
                                            vehicle->wheelHeight - vehicle->suspensionRestLength, axles[i / 2]});
            wheels[i] = &world.addComponent<vehicle::VehicleWheel>(w);
            wheels[i]->wheel = i;
        }
        roots.push_back(bus);
        world.awaken(roots);
    }
    void seconds(float s) { world.runFrames(static_cast<long long>(s * 60 + 0.5f)); }
    bool airborne() const {
        for (const WheelPose& w : vehicle->wheelPoses())
            if (w.inContact) return false;
        return true;
    }
    // How far the springs of a standing bus give under its weight: Bullet's spring pushes with
    // stiffness x travel x the chassis mass, and the four share the weight.
    float sag() const { return 9.81f / (4 * vehicle->suspensionStiffness); }
    // Where a wheel's rolling face points, in the bus's frame: +Z when it runs straight ahead.
    Vec3 heading(int i) const {
        const Quat local = bus->transform().rotation().conjugate() * wheels[i]->transform().rotation();
        const Vec3 axle = local.rotate({0, 1, 0});  // the cylinder's axis, laid along the axle
        return cross(axle, Vec3{0, 1, 0}) * -1.0f;
    }

    RecordingLog log;
    BulletPhysicsStep physics;  // outlives the world, whose teardown still runs steps
    engine::World world{Services{.log = &log}};
    SceneObject* bus = nullptr;
    BulletVehicleController* vehicle = nullptr;
    vehicle::VehicleWheel* wheels[4] = {};
};

class BulletWheelsDrawnTest : public ::testing::Test, public BusOnRoad {};

TEST_F(BulletWheelsDrawnTest, WheelsRollForwardAsTheBusDrivesAndStandStillWhenItStands) {
    seconds(1);
    const float settled = wheels[0]->spinRadians();
    const Quat settledPose = wheels[0]->transform().localRotation();
    seconds(0.5f);
    EXPECT_NEAR(wheels[0]->spinRadians(), settled, 0.01f) << "a standing bus leaves its wheels (all but) still";

    vehicle->setDriverControls({.throttle = 1});
    seconds(2);
    ASSERT_GT(vehicle->speed(), 5);
    const float spin = wheels[0]->spinRadians();
    seconds(0.1f);
    // At speed v a free-rolling wheel of radius r turns v / r radians a second, growing forward.
    const float expected = vehicle->speed() / 3.6f * 0.1f / vehicle->wheelRadius;
    EXPECT_NEAR(std::remainder(wheels[0]->spinRadians() - spin, 6.2831853f), expected, expected * 0.25f);
    EXPECT_NE(wheels[0]->transform().localRotation(), settledPose);
}

TEST_F(BulletWheelsDrawnTest, FrontWheelsSteerWithThePlayerAndRearWheelsStayStraight) {
    seconds(1);
    struct Case {
        float steer;
        float sideOfFront;  // the sign of the front wheels' heading across the bus
    };
    for (const Case c : {Case{1, 1}, Case{-1, -1}, Case{0, 0}}) {
        vehicle->setDriverControls({.throttle = 0.2f, .steer = c.steer});
        seconds(0.3f);
        for (int front : {0, 1}) {
            const Vec3 h = heading(front);
            if (c.sideOfFront == 0)
                EXPECT_NEAR(h.x, 0, 1e-3f) << "steer " << c.steer << ", wheel " << front;
            else
                EXPECT_GT(h.x * c.sideOfFront, 0.3f) << "steer " << c.steer << ", wheel " << front << " (+X is right)";
            EXPECT_GT(h.z, 0.5f) << "still rolling ahead, not sideways";
        }
        for (int rear : {2, 3}) EXPECT_NEAR(heading(rear).x, 0, 1e-3f) << "steer " << c.steer << ", wheel " << rear;
    }
}

TEST_F(BulletWheelsDrawnTest, TheWheelsReportFullGripRollingAndLoseItThrownIntoATurnOnTheHandBrake) {
    seconds(1);
    vehicle->setDriverControls({.throttle = 1});
    seconds(3);
    for (const WheelPose& w : vehicle->wheelPoses()) EXPECT_FLOAT_EQ(w.grip, 1) << "rolling on the road";
    vehicle->setDriverControls({.throttle = 1, .handbrake = 1, .steer = 1});
    float least = 1;
    for (int f = 0; f < 30; ++f) {
        world.step();
        for (const WheelPose& w : vehicle->wheelPoses()) least = std::min(least, w.grip);
    }
    EXPECT_LT(least, 0.9f) << "the tyres slide";
}

TEST_F(BulletWheelsDrawnTest, AStandingBusSettlesOnItsSpringsWithItsWheelsDrawnOnTheRoad) {
    seconds(3);
    float before[4];
    for (int i = 0; i < 4; ++i) before[i] = wheels[i]->travel();
    seconds(0.5f);
    float sum = 0;
    for (int i = 0; i < 4; ++i) {
        const float travel = wheels[i]->travel();
        sum += travel;
        EXPECT_NEAR(travel, before[i], 1e-3f) << "wheel " << i << " has settled";
        EXPECT_GT(travel, 0.5f * sag()) << "wheel " << i << ": the springs carry the weight, pressed in";
        EXPECT_LT(travel, vehicle->suspensionTravel) << "wheel " << i;
        // The drawn wheel rides up into the body as the springs give, so it stays on the road.
        EXPECT_NEAR(wheels[i]->transform().position().y, vehicle->wheelRadius, 0.01f) << "wheel " << i;
        EXPECT_FLOAT_EQ(vehicle->wheelPoses()[static_cast<std::size_t>(i)].travel, travel) << "wheel " << i;
    }
    EXPECT_NEAR(sum / 4, sag(), 0.1f * sag()) << "together the four carry the bus";
}

TEST(BulletWheelsLanding, ADroppedBusHangsItsWheelsAtRestThenLandsWithinTheirTravel) {
    struct Case {
        float height;        // of the bus's origin over the road at the start
        bool pressesHarder;  // the landing presses a spring beyond what the standing bus does
    };
    for (const Case c : {Case{0.3f, false}, Case{1.5f, true}, Case{4, true}}) {
        BusOnRoad t(c.height);
        float most = 0, least = 1, airborneTravel = 0;
        for (int f = 0; f < 240; ++f) {
            t.world.step();
            for (const vehicle::VehicleWheel* w : t.wheels) {
                most = std::max(most, w->travel());
                least = std::min(least, w->travel());
                if (t.airborne()) airborneTravel = std::max(airborneTravel, std::fabs(w->travel()));
            }
        }
        const float limit = t.vehicle->suspensionTravel;
        EXPECT_EQ(airborneTravel, 0) << "from " << c.height << " m: in the air a wheel hangs at rest";
        EXPECT_GE(least, 0) << "from " << c.height << " m";
        EXPECT_LE(most, limit + 1e-4f) << "from " << c.height << " m: never beyond the suspension's travel";
        if (c.pressesHarder) {
            EXPECT_GT(most, t.sag() * 1.3f) << "from " << c.height << " m: the landing presses the springs in";
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(t.wheels[i]->transform().position().y, t.vehicle->wheelRadius, 0.02f)
                << "from " << c.height << " m, wheel " << i << ": settled on the road again";
    }
}

TEST(BulletWheelsOverAKerb, TheWheelsOnTheKerbRideUpWithinTheirTravelAndTheOthersHardlyMove) {
    constexpr float kKerb = 0.15f;
    struct Case {
        const char* what;
        Slab kerb;
        bool rises[4];  // front left, front right, rear left, rear right
    };
    const Case cases[] = {
        {"across the road", {kKerb, 0, 10, 12, 1.5f}, {true, true, true, true}},
        {"under the left wheels", {kKerb, -1.05f, 0.8f, 12, 1.5f}, {true, false, true, false}},
    };
    for (const Case& c : cases) {
        BusOnRoad t(0.3f, {c.kerb});
        t.seconds(2);
        float settled[4], most[4];
        for (int i = 0; i < 4; ++i) most[i] = settled[i] = t.wheels[i]->travel();
        t.vehicle->setDriverControls({.throttle = 0.6f});
        float least = 1;
        for (int f = 0; f < 600 && t.bus->transform().position().z < 30; ++f) {
            t.world.step();
            for (int i = 0; i < 4; ++i) {
                most[i] = std::max(most[i], t.wheels[i]->travel());
                least = std::min(least, t.wheels[i]->travel());
            }
        }
        ASSERT_GT(t.bus->transform().position().z, 20) << c.what << ": the bus has crossed the kerb";
        EXPECT_GE(least, 0) << c.what;
        for (int i = 0; i < 4; ++i) {
            EXPECT_LE(most[i], t.vehicle->suspensionTravel + 1e-4f) << c.what << ", wheel " << i;
            if (c.rises[i])
                EXPECT_GT(most[i] - settled[i], 0.5f * kKerb) << c.what << ", wheel " << i << " rides up onto it";
            else
                EXPECT_LT(most[i] - settled[i], 0.3f * kKerb) << c.what << ", wheel " << i << " stays on the road";
        }
    }
}

}  // namespace
}  // namespace br::test
