// Component classes by scene name. Each game folder has one registration function that the app
// and the tests call; nothing registers itself from a static initialiser (the linker would drop it).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registration.h"
#include "platform/scene.h"

namespace br::engine {

struct ComponentClass {
    std::string name;
    ClassRegistrar::Factory create;
    std::uint8_t steps = 0;
};

class ComponentRegistry final : public ClassRegistrar {
public:
    static ComponentRegistry& global();

    void addClass(const char* name, Factory create, std::uint8_t steps) override;
    void addProcessReset(void (*reset)()) override;

    const ComponentClass* find(std::string_view name) const;
    std::vector<std::string> names() const;
    // Puts every registered folder's process-wide values back as at program start.
    void resetProcessState() const;

private:
    std::map<std::string, ComponentClass, std::less<>> classes_;
    std::vector<void (*)()> resets_;
};

}  // namespace br::engine
