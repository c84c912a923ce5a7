// Component classes by scene name. Each game folder has one registration function that the app
// and the tests call; nothing registers itself from a static initialiser (the linker would drop it).
// Each class's fields and operations are read once, when it is registered.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/class_table.h"
#include "platform/registration.h"
#include "platform/scene.h"

namespace br::engine {

struct ComponentClass {
    std::string name;
    ClassRegistrar::Factory create;
    std::uint8_t steps = 0;
    const ClassTable* table = nullptr;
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

    // The table of T, registered or not (tests add components of classes they never register).
    // Read from a sample made by `create` the first time; tables live as long as the process.
    const ClassTable& tableOf(const std::type_info& type, Factory create);
    template <class T>
    const ClassTable& tableOf() {
        return tableOf(typeid(T), [] { return std::unique_ptr<Component>(std::make_unique<T>()); });
    }

    // The table of the instance's class, read from the instance itself if there is none yet.
    const ClassTable& tableOf(Component& instance);

private:
    std::map<std::string, ComponentClass, std::less<>> classes_;
    std::unordered_map<std::type_index, std::unique_ptr<ClassTable>> tables_;
    std::vector<void (*)()> resets_;
};

}  // namespace br::engine
