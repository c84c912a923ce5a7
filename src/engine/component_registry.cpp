/*
 * Keeps two maps: classes by scene name and tables by C++ type. Registering a class makes a
 * throwaway sample to read its table, unless that type already has one, and lookups then share the
 * result.
 */
#include "engine/component_registry.h"

#include <algorithm>

namespace br::engine {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::addClass(const char* name, Factory create, std::uint8_t steps) {
    if (auto it = classes_.find(name); it != classes_.end() && it->second.create == create) return;
    const std::unique_ptr<Component> sample = create();
    // The stored address survives later insertions because the map owns each table through a
    // unique_ptr.
    classes_[name] = ComponentClass{name, create, steps, &tableOf(*sample)};
}

const ClassTable& ComponentRegistry::tableOf(const std::type_info& type, Factory create) {
    if (auto it = tables_.find(std::type_index(type)); it != tables_.end()) return *it->second;
    // The table is filed under the sample's dynamic type, so `create` must make exactly `type`, or
    // the lookup above misses again next time.
    return tableOf(*create());
}

const ClassTable& ComponentRegistry::tableOf(Component& instance) {
    auto& table = tables_[std::type_index(typeid(instance))];
    if (!table) table = ClassTable::read(instance);
    return *table;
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
