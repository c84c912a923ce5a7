// Reads one field of a component as the text a scenario writes for it: numbers as printed, true or
// false, texts as they are, references as the path of the object they name or "null".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/describe_tools.h"

namespace br::app::scenario {

class FieldReader final : public engine::IgnoringDescriber {
public:
    explicit FieldReader(std::string wanted) : wanted_(std::move(wanted)) {}
    using engine::IgnoringDescriber::field;
    void field(std::string_view n, int& v) override;
    void field(std::string_view n, float& v) override;
    void field(std::string_view n, bool& v) override;
    void field(std::string_view n, std::string& v) override;
    void field(std::string_view n, ObjectRef& v) override;
    void componentField(std::string_view n, const ComponentRefSlot& slot) override;

    std::optional<std::string> value;  // nullopt while no readable field of that name was seen
    bool isFloat = false;

private:
    void take(std::string_view name, std::string text, bool isFloatField);
    std::string wanted_;
};

// What a component's platform interface answers beside its described fields, which no scene writes:
// a vehicle's "speed" (km/h, signed, as of the last physics step). Left unset for any other name.
void readAnswered(Component& component, std::string_view name, FieldReader& reader);

}  // namespace br::app::scenario
