// The peer's three physics scenes, frame by frame at 60 frames per second: a 1000 x 2 x 1000 static
// ground, one 4-wheel raycast vehicle (1500 kg, chassis 2 x 1 x 4, wheels of radius 0.4 with 0.3 of
// suspension travel, engine force 2000 on every wheel) and 0, 200 or 1,000 unit boxes that never sleep,
// stacked in rows of 20. Each is built three times: through our BulletWorld, as plain Bullet with nothing
// of ours around it, so the wrapper's own cost shows, and as scene objects of our runtime (colliders,
// bodies and the vehicle controller as components, stepped by World frames of 1/60 s with the physics
// step mirroring them), so the whole frame shows. The runtime's fixed step is 0.02 s, so its frames
// run 5 physics steps in 6 where the others run one in each.
// bench/peer_physics.sh runs these beside the peer.
//
// One benchmark iteration is one frame. A fresh scene is built every 1,000 frames, as the peer measures
// the first 1,000 frames of a fresh scene; run a multiple of 1,000 iterations.
#include <memory>
#include <string>
#include <vector>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "backends/bullet_physics/bullet_physics_step.h"
#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "backends/bullet_physics/bullet_world.h"
#include "engine/builtin_components.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerScene = 1000;
constexpr int kFramesPerRun = 3 * kFramesPerScene;

// The peer leaves its wheels at their defaults; these are the same values.
constexpr float kRestLength = 0.15f, kStiffness = 5.88f, kCompression = 0.83f, kRelaxation = 0.88f;
constexpr float kFrictionSlip = 10.5f, kRollInfluence = 0.1f, kMaxSuspensionForce = 6000;
constexpr float kWheelX[4] = {1, -1, 1, -1}, kWheelZ[4] = {1.5f, 1.5f, -1.5f, -1.5f};

br::Vec3 boxPosition(int i) { return {(i % 20) * 1.5f, 1 + (i / 20) * 1.2f, 0}; }

struct OurScene {
    explicit OurScene(int boxes) {
        br::BodyDesc ground;
        ground.owner = 1;
        ground.pose.position = {0, -1, 0};
        ground.boxes = {br::Box{{}, {1000, 2, 1000}}};
        world.addBody(ground);
        for (int i = 0; i < boxes; ++i) {
            br::BodyDesc box;
            box.owner = 100 + static_cast<br::ObjectKey>(i);
            box.pose.position = boxPosition(i);
            box.mass = 1;
            box.canSleep = false;
            world.addBody(box);
        }
        br::VehicleDesc car;
        car.owner = 2;
        car.pose.position = {-20, 2, 10};
        car.mass = 1500;
        car.chassis = br::Box{{}, {2, 1, 4}};
        car.suspensionStiffness = kStiffness;
        car.dampingCompression = kCompression;
        car.dampingRelaxation = kRelaxation;
        car.frictionSlip = kFrictionSlip;
        car.rollInfluence = kRollInfluence;
        car.maxSuspensionForce = kMaxSuspensionForce;
        car.engineForce = 2000;
        for (int i = 0; i < 4; ++i)
            car.wheels.push_back({.connection = {kWheelX[i], 0, kWheelZ[i]},
                                  .radius = 0.4f,
                                  .suspensionRestLength = kRestLength,
                                  .suspensionTravel = 0.3f,
                                  .driven = true});
        vehicle = world.addVehicle(car);
        world.setControls(vehicle, {.throttle = 1});
    }
    void frame() { world.step(kFrame); }

    br::BulletWorld world;
    br::VehicleId vehicle;
};

// The same world in Bullet's own terms: its default raycaster, no triggers, no bookkeeping. The wheels
// hang from inside the chassis box, so the chassis sits in a group of its own that the default ray
// (group 1) does not hit; otherwise every wheel would stand on its own chassis and the world would differ.
struct PlainScene {
    static constexpr int kWorldGroup = 4, kChassisGroup = 2;

    explicit PlainScene(int boxes) {
        world.setGravity(btVector3(0, -9.81f, 0));
        const int all = btBroadphaseProxy::AllFilter;
        addBody(groundShape, 0, btVector3(0, -1, 0), true, kWorldGroup, all);
        for (int i = 0; i < boxes; ++i) {
            const br::Vec3 p = boxPosition(i);
            addBody(unitShape, 1, btVector3(p.x, p.y, p.z), false, kWorldGroup, all);
        }
        btRigidBody* chassis = addBody(chassisShape, 1500, btVector3(-20, 2, 10), false, kChassisGroup,
                                       all & ~btBroadphaseProxy::DefaultFilter);
        btRaycastVehicle::btVehicleTuning tuning;
        tuning.m_suspensionStiffness = kStiffness;
        tuning.m_suspensionCompression = kCompression;
        tuning.m_suspensionDamping = kRelaxation;
        tuning.m_frictionSlip = kFrictionSlip;
        tuning.m_maxSuspensionForce = kMaxSuspensionForce;
        tuning.m_maxSuspensionTravelCm = 30;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, &raycaster);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (int i = 0; i < 4; ++i) {
            btWheelInfo& w = vehicle->addWheel(btVector3(kWheelX[i], 0, kWheelZ[i]), btVector3(0, -1, 0),
                                               btVector3(-1, 0, 0), kRestLength, 0.4f, tuning, false);
            w.m_rollInfluence = kRollInfluence;
        }
        world.addAction(vehicle.get());
        for (int i = 0; i < 4; ++i) vehicle->applyEngineForce(2000, i);
    }
    ~PlainScene() {
        world.removeAction(vehicle.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }
    void frame() { world.stepSimulation(kFrame, 0); }

    btRigidBody* addBody(btCollisionShape& shape, float mass, const btVector3& at, bool canSleep, int group, int mask) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setIdentity();
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        if (!canSleep) bodies.back()->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(bodies.back().get(), group, mask);
        return bodies.back().get();
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(500, 1, 500)};
    btBoxShape unitShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape chassisShape{btVector3(1, 0.5f, 2)};
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

// The same scene as objects of our runtime.
struct RuntimeScene {
    explicit RuntimeScene(int boxes) {
        world.setPhysics(&physics);
        std::vector<br::engine::SceneObject*> roots;
        auto box = [&](std::string name, br::Vec3 at, br::Vec3 size, float mass) -> br::engine::SceneObject& {
            br::engine::SceneObject& o = world.createObject(std::move(name));
            o.transform().setPosition(at);
            world.addComponent<br::engine::BoxColliderComponent>(o).setSize(size);
            if (mass > 0) {
                auto& body = world.addComponent<br::engine::RigidbodyComponent>(o);
                body.setMass(mass);
                body.setCanSleep(false);  // the peer's boxes never sleep
            }
            roots.push_back(&o);
            return o;
        };
        box("Ground", {0, -1, 0}, {1000, 2, 1000}, 0);
        for (int i = 0; i < boxes; ++i) box("Box", boxPosition(i), {1, 1, 1}, 1);
        br::engine::SceneObject& car = box("Car", {-20, 2, 10}, {2, 1, 4}, 1500);
        auto& v = world.addComponent<br::BulletVehicleController>(car);
        v.track = 2;
        v.frontAxle = 1.5f;
        v.rearAxle = -1.5f;
        v.wheelHeight = 0;
        v.wheelRadius = 0.4f;
        v.suspensionRestLength = kRestLength;
        v.suspensionStiffness = kStiffness;
        v.frictionSlip = kFrictionSlip;
        v.rollInfluence = kRollInfluence;
        v.engineTorque = 2000 * 0.4f;
        v.setDriverControls({.throttle = 1});
        world.awaken(roots);
    }
    void frame() { world.step(); }

    br::RecordingLog log;
    br::BulletPhysicsStep physics;
    br::engine::World world{br::Services{.log = &log}};
};

template <class Scene>
void BM_PeerScene(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    auto scene = std::make_unique<Scene>(boxes);
    int frames = 0;
    for (auto _ : state) {
        if (frames == kFramesPerScene) {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<Scene>(boxes);
            frames = 0;
            state.ResumeTiming();
        }
        scene->frame();
        ++frames;
    }
    state.SetLabel(std::to_string(boxes) + " boxes + 1 vehicle");
}

void sceneSizes(benchmark::internal::Benchmark* b) {
    b->Arg(0)->Arg(200)->Arg(1000)->Iterations(kFramesPerRun)->Unit(benchmark::kMicrosecond)->UseRealTime();
}

BENCHMARK(BM_PeerScene<OurScene>)->Name("BM_PeerScene_Ours")->Apply(sceneSizes);
BENCHMARK(BM_PeerScene<PlainScene>)->Name("BM_PeerScene_PlainBullet")->Apply(sceneSizes);
BENCHMARK(BM_PeerScene<RuntimeScene>)->Name("BM_PeerScene_Runtime")->Apply(sceneSizes);

}  // namespace
