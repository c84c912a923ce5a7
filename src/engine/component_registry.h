// Component classes by scene name. Each game folder has one registration function that the app
// and the tests call; nothing registers itself from a static initialiser (the linker would drop it).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene.h"

namespace br::engine {

enum StepBit : std::uint8_t { kFixedStepBit = 1, kUpdateStep = 2, kLateStep = 4 };

// Which of the physics, per-frame and after-frame steps a class overrides. Only components that
// have a step are walked in it.
template <class T>
constexpr std::uint8_t stepsOf() {
    std::uint8_t steps = 0;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) steps |= StepBit::kFixedStepBit;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) steps |= StepBit::kUpdateStep;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) steps |= StepBit::kLateStep;
    return steps;
}

struct ComponentClass {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::uint8_t steps = 0;
};

class ComponentRegistry {
public:
    static ComponentRegistry& global();

    // Registers T under `name` (T's own kTypeName by default). Registering again is harmless.
    template <class T>
    void add(std::string_view name = T::kTypeName) {
        classes_[std::string(name)] =
            ComponentClass{std::string(name), [] { return std::make_unique<T>(); }, stepsOf<T>()};
    }

    const ComponentClass* find(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentClass, std::less<>> classes_;
};

}  // namespace br::engine
