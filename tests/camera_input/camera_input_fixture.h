// A runtime with a recording log and its own input and screen, and helpers to build small scenes of
// camera and input behaviours directly (no scene file).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "support/log_lines.h"

namespace br::test {

// A scene of its own; tables of cases build one per case.
struct CameraScene {
    RecordingLog log;
    engine::World world{Services{.log = &log}};
    engine::InputState& input = world.inputState();

    engine::SceneObject& object(std::string name, Vec3 position = {}, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.createObject(std::move(name), parent);
        o.setLocalPosition(position);
        return o;
    }
    template <class T>
    T& add(engine::SceneObject& o) {
        return world.addComponent<T>(o);
    }
    // A camera of the given field of view, on an object of its own at `position`.
    Camera& camera(std::string name, float fov, Vec3 position = {}) {
        auto& c = add<engine::CameraComponent>(object(std::move(name), position));
        c.setFieldOfView(fov);
        return c;
    }
    void awaken(std::vector<engine::SceneObject*> roots) { world.awaken(roots); }
    void frames(int count = 1) { world.runFrames(count); }
    std::vector<std::string> diagnostics() const { return diagnosticLines(log); }
    std::vector<std::string> lines() const { return gameLines(log); }
};

class CameraInputTest : public ::testing::Test, public CameraScene {};

inline Vec3 forwardOf(const GameObject& o) {
    return const_cast<GameObject&>(o).transform().rotation().rotate({0, 0, 1});
}

}  // namespace br::test
