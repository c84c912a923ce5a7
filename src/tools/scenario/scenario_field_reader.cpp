/*
 * Formats each described field in the overload for its type and passes the text to take(), which
 * alone decides whether to keep it. References are only read, although the interface hands them
 * over as writable.
 */
#include "tools/scenario/scenario_field_reader.h"

#include "tools/scenario/scenario_values.h"
#include "platform/scene.h"
#include "platform/vehicle.h"

namespace br::app::scenario {

void FieldReader::field(std::string_view n, int& v) { take(n, std::to_string(v), false); }
void FieldReader::field(std::string_view n, float& v) { take(n, formatFloat(v), true); }
void FieldReader::field(std::string_view n, bool& v) { take(n, v ? "true" : "false", false); }
void FieldReader::field(std::string_view n, std::string& v) { take(n, v, false); }

void FieldReader::field(std::string_view n, ObjectRef& v) { take(n, v ? v->path() : std::string("null"), false); }

void FieldReader::componentField(std::string_view n, const ComponentRefSlot& slot) {
    Component* c = resolveComponent(slot.current());
    take(n, c ? c->gameObject().path() : std::string("null"), false);
}

// Writes to the reader directly instead of through take(), so a value found earlier is replaced.
void readAnswered(Component& component, std::string_view name, FieldReader& reader) {
    if (name != "speed") return;
    if (auto* vehicle = dynamic_cast<VehicleController*>(&component)) {
        reader.value = formatFloat(vehicle->speed());
        reader.isFloat = true;
    }
}

void FieldReader::take(std::string_view name, std::string text, bool isFloatField) {
    // The first field of the wanted name wins; a later one of the same name changes neither value
    // nor isFloat.
    if (value || name != wanted_) return;
    value = std::move(text);
    isFloat = isFloatField;
}

}  // namespace br::app::scenario
