// Registering component classes with the runtime. Each game folder has one function,
// `void register<Folder>Classes(ClassRegistrar&)`, that the app and the tests call.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/scene.h"

namespace br {

// Set beside the steps when a class has no first-frame step of its own (Start not overridden): one
// that has no other step either needs nothing from the first-frame queue. Left clear, Start is
// queued and called as ever.
inline constexpr std::uint8_t kNoFirstFrameStep = 8;

// Which of the physics, per-frame and after-frame steps a class overrides (bits 1, 2, 4), and
// kNoFirstFrameStep. Only components that have a step are walked in it.
template <class T>
constexpr std::uint8_t stepsOf() {
    std::uint8_t steps = 0;
    if (std::is_same_v<decltype(&T::Start), void (Component::*)()>) steps |= kNoFirstFrameStep;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) steps |= 1;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) steps |= 2;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) steps |= 4;
    return steps;
}

class ClassRegistrar {
public:
    using Factory = std::unique_ptr<Component> (*)();
    virtual ~ClassRegistrar() = default;

    // Registers T under its scene name (T::kTypeName unless given). Registering again is harmless.
    template <class T>
    void add(const char* name = T::kTypeName) {
        addClass(
            name, [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, stepsOf<T>());
    }
    virtual void addClass(const char* name, Factory create, std::uint8_t steps) = 0;

    // A function that puts the folder's process-wide values back as at program start. The scenario
    // runner calls every one before each file; tests call them between cases.
    virtual void addProcessReset(void (*reset)()) = 0;
};

}  // namespace br
