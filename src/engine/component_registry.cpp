#include "engine/component_registry.h"

#include <algorithm>

namespace br::engine {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::addClass(const char* name, Factory create, std::uint8_t steps) {
    classes_[name] = ComponentClass{name, create, steps};
}

void ComponentRegistry::addProcessReset(void (*reset)()) {
    if (std::find(resets_.begin(), resets_.end(), reset) == resets_.end()) resets_.push_back(reset);
}

const ComponentClass* ComponentRegistry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, cls] : classes_) out.push_back(name);
    return out;
}

void ComponentRegistry::resetProcessState() const {
    for (auto reset : resets_) reset();
}

}  // namespace br::engine
