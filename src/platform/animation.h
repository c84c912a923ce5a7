// Animator state: named triggers and bool parameters, states played by name.
#pragma once

#include <string>
#include <string_view>

#include "platform/scene.h"

namespace br {

class Animator : public Component {
public:
    static constexpr const char* kTypeName = "Animator";
    virtual void Play(std::string_view state) = 0;
    virtual const std::string& currentState() const = 0;
    virtual void SetTrigger(std::string_view name) = 0;
    virtual void SetBool(std::string_view name, bool value) = 0;
    virtual bool GetBool(std::string_view name) const = 0;
    virtual bool applyRootMotion() const = 0;
    virtual void setApplyRootMotion(bool on) = 0;
};

}  // namespace br
