// Small component classes for the scene-file tests: one field of every kind the loader reads, an
// operation of every argument kind, and a little type hierarchy for component references.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "engine/component_registry.h"
#include "platform/scene.h"

namespace br::engine::scene_test {

// What the test components did, in order ("Everything:Awake", "Everything:Toggle(true)", ...).
inline std::vector<std::string>& sceneJournal() {
    static std::vector<std::string> journal;
    return journal;
}

class Target : public Component {
public:
    BR_COMPONENT_TYPE("Target")
    void describe(Describer& d) override { d.field("id", id); }
    int id = 0;
};

// Also a Target, so a Ref<Target> field accepts it.
class SpecialTarget final : public Target {
public:
    BR_COMPONENT_TYPE("SpecialTarget")
};

class Other final : public Component {
public:
    BR_COMPONENT_TYPE("Other")
};

class Everything final : public Component {
public:
    BR_COMPONENT_TYPE("Everything")
    void Awake() override { sceneJournal().push_back(gameObject().name() + ":Awake"); }
    void describe(Describer& d) override {
        d.field("count", count);
        d.field("speed", speed);
        d.field("flag", flag);
        d.field("label", label);
        d.field("offset", offset);
        d.field("tint", tint);
        d.field("buddy", buddy);
        d.field("counts", counts);
        d.field("speeds", speeds);
        d.field("labels", labels);
        d.field("buddies", buddies);
        d.field("target", target);
        d.field("targets", targets);
        d.op("Ping", this, &Everything::Ping);
        d.op("Toggle", this, &Everything::Toggle);
        d.op("SetCount", this, &Everything::SetCount);
        d.op("SetSpeed", this, &Everything::SetSpeed);
        d.op("Say", this, &Everything::Say);
    }
    void Ping() { note("Ping"); }
    void Toggle(bool on) { note(on ? "Toggle(true)" : "Toggle(false)"); }
    void SetCount(int n) { note("SetCount(" + std::to_string(n) + ")"); }
    void SetSpeed(float v) { note("SetSpeed(" + std::to_string(v) + ")"); }
    void Say(std::string text) { note("Say(" + text + ")"); }

    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset;
    Color tint;
    ObjectRef buddy;
    std::vector<int> counts;
    std::vector<float> speeds;
    std::vector<std::string> labels;
    std::vector<ObjectRef> buddies;
    Ref<Target> target;
    std::vector<Ref<Target>> targets;

private:
    void note(const std::string& what) { sceneJournal().push_back(gameObject().name() + ":" + what); }
};

// Its description fails from the second reading on: a check reads it once, a build again. Stands
// for a class that fails while a checked scene is being built.
class Fragile final : public Component {
public:
    BR_COMPONENT_TYPE("Fragile")
    static inline int describes = 0;
    void describe(Describer& d) override {
        if (++describes > 1) throw std::runtime_error("Fragile broke");
        d.field("value", value);
    }
    int value = 0;
};

inline void registerSceneTestComponents() {
    registerEngineComponents();
    auto& r = ComponentRegistry::global();
    r.add<Target>();
    r.add<SpecialTarget>();
    r.add<Other>();
    r.add<Everything>();
    r.add<Fragile>();
}

}  // namespace br::engine::scene_test
