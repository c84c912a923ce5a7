// One of the shipped buses, as the gameplay scene holds it, on a flat slab of road of its own far
// from the town, driven frame by frame by its driver controls: what a player's keys would do to it.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "engine/world.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "support/temp_dir.h"

namespace br::app::test_drive {

constexpr float kPi = 3.14159265f;
// Far from every level, so nothing of the town is touched.
constexpr Vec3 kSlabAt{4000, 0, 4000};

inline SessionConfig shippedConfig(const std::filesystem::path& dataDir) {
    registerGameClasses();
    resetProcessState();
    SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = dataDir;
    config.ads.online = false;
    return config;
}

struct ShippedBus {
    explicit ShippedBus(int index) : session(shippedConfig(data.path())) {
        engine::World& world = session.world();
        loaded = session.scenesReadable() && world.loadSceneNow(1);
        if (!loaded) return;
        engine::SceneObject& slab = world.createObject("TestSlab");
        slab.transform().setPosition(kSlabAt + Vec3{0, -0.5f, 0});
        world.addComponent<engine::BoxColliderComponent>(slab).setSize({800, 1, 3000});
        world.awaken({&slab});
        object = world.findObject("Vehicles/Bus" + std::to_string(index));
        if (!object) return;
        bus = object->GetComponent<BulletVehicleController>();
        object->transform().setPosition(kSlabAt + Vec3{0, 0.3f, -1400});
        object->transform().setRotation(Quat{});
        object->SetActive(true);
        world.runFrames(60);  // settled on its springs
    }

    float yawDegrees() const {
        const Vec3 f = object->transform().rotation().rotate({0, 0, 1});
        return std::atan2(f.x, f.z) * 180 / kPi;
    }
    // One frame with the throttle and brake holding `kmh`, and the steering as given.
    void frameAt(float kmh, float steer) {
        const float error = kmh - bus->speed();
        VehicleController::DriverControls c;
        c.throttle = std::clamp(error / 5.0f, 0.0f, 1.0f);
        c.brake = error < -2 ? std::clamp(-error / 10.0f, 0.0f, 1.0f) : 0.0f;
        c.steer = steer;
        bus->setDriverControls(c);
        session.world().step();
    }
    void holdFor(float seconds, float kmh, float steer = 0) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) frameAt(kmh, steer);
    }
    void controlsFor(float seconds, VehicleController::DriverControls c) {
        for (int f = 0; f < static_cast<int>(seconds * 60 + 0.5f); ++f) {
            bus->setDriverControls(c);
            session.world().step();
        }
    }

    test::TempDir data;
    GameSession session;
    bool loaded = false;
    engine::SceneObject* object = nullptr;
    BulletVehicleController* bus = nullptr;
};

}  // namespace br::app::test_drive
