// Many physics buses driving at once on one route in one world: a frame of 1/60 s through the
// runtime (each bus's controls, the fixed physics steps with every raycast vehicle, the overlaps
// with the coins they pass, the poses written back). One bus gives the cost a frame starts from;
// 50 show what each more bus adds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/null/recording_log.h"
#include "session/game_classes.h"
#include "backends/bullet_physics/bullet_physics_step.h"
#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "engine/world.h"

namespace {

using br::engine::BoxColliderComponent;
using br::engine::RigidbodyComponent;
using br::engine::SceneObject;

constexpr int kLanes = 5;
constexpr float kLaneWidth = 4.5f;
constexpr float kRowGap = 25.0f;  // between buses one behind another, metres
constexpr float kRoadLength = 3000.0f;
constexpr float kCruiseKmh = 40.0f;
constexpr int kCoinsPerLane = 150;

// A straight road of five lanes between kerbs, coins down every lane, and the buses in rows.
struct Route {
    explicit Route(int buses) {
        br::app::registerGameClasses();
        world.setPhysics(&physics);
        solid("Ground", {0, -0.5f, kRoadLength / 2 - 100}, {200, 1, kRoadLength + 400});
        const float halfRoad = kLanes * kLaneWidth / 2;
        solid("KerbLeft", {-halfRoad - 0.5f, 0.1f, kRoadLength / 2}, {1, 0.2f, kRoadLength});
        solid("KerbRight", {halfRoad + 0.5f, 0.1f, kRoadLength / 2}, {1, 0.2f, kRoadLength});
        for (int lane = 0; lane < kLanes; ++lane)
            for (int i = 0; i < kCoinsPerLane; ++i) {
                SceneObject& coin = world.createObject("Coin");
                coin.setLayer(13);
                coin.transform().setPosition({laneX(lane), 1, 60.0f + i * (kRoadLength / kCoinsPerLane)});
                auto& box = world.addComponent<BoxColliderComponent>(coin);
                box.setSize({1, 1, 0.2f});
                box.setTrigger(true);
            }
        for (int b = 0; b < buses; ++b) {
            SceneObject& o = world.createObject("Bus" + std::to_string(b));
            o.setLayer(8);
            o.transform().setPosition({laneX(b % kLanes), 0.3f, (b / kLanes) * kRowGap});
            auto& box = world.addComponent<BoxColliderComponent>(o);
            box.setSize({2.5f, 3.2f, 11});
            box.setCenter({0, 1.6f, 0});
            world.addComponent<RigidbodyComponent>(o).setMass(8000);
            auto& bus = world.addComponent<br::BulletVehicleController>(o);
            bus.maxSpeed = 60;
            bus.engineTorque = 3000;
            this->buses.push_back({&bus, laneX(b % kLanes)});
        }
        std::vector<SceneObject*> roots;
        for (const auto& r : world.roots()) roots.push_back(r.get());
        world.awaken(roots);
    }

    static float laneX(int lane) { return (lane - (kLanes - 1) / 2.0f) * kLaneWidth; }

    void solid(const char* name, br::Vec3 at, br::Vec3 size) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        world.addComponent<BoxColliderComponent>(o).setSize(size);
    }

    // Each bus holds its lane at the cruise, as drivers would.
    void drive() {
        for (const Lane& l : buses) {
            br::Transform& t = l.bus->transform();
            const br::Vec3 at = t.position();
            const br::Vec3 to = t.rotation().conjugate().rotate(br::Vec3{l.x, at.y, at.z + 15} - at);
            br::VehicleController::DriverControls c;
            c.steer = std::clamp(std::atan2(to.x, to.z) * 2.0f, -1.0f, 1.0f);
            c.throttle = l.bus->speed() < kCruiseKmh ? 1.0f : 0.0f;
            l.bus->setDriverControls(c);
        }
    }

    struct Lane {
        br::BulletVehicleController* bus;
        float x;
    };
    br::RecordingLog log;
    br::BulletPhysicsStep physics;  // outlives the world, whose teardown still runs steps
    br::engine::World world{br::Services{.log = &log}};
    std::vector<Lane> buses;
};

void BM_BusesDrivingOnOneRoute(benchmark::State& state) {
    Route route(static_cast<int>(state.range(0)));
    // Up to speed first, so the frames measured are frames of driving.
    for (int i = 0; i < 600; ++i) {
        route.drive();
        route.world.step();
    }
    for (auto _ : state) {
        route.drive();
        route.world.step();
    }
    float slowest = kCruiseKmh;
    for (const auto& l : route.buses) slowest = std::min(slowest, l.bus->speed());
    if (slowest < kCruiseKmh / 2) state.SkipWithError("a bus is not driving");
    state.counters["buses"] = static_cast<double>(state.range(0));
    state.counters["slowest_kmh"] = slowest;
}

}  // namespace

// A fixed stretch of road for every size: 30 s of driving after 10 s getting up to speed.
BENCHMARK(BM_BusesDrivingOnOneRoute)->Arg(1)->Arg(50)->Iterations(1800)->Unit(benchmark::kMicrosecond);
