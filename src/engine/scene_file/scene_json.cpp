/*
 * Words JSON values for error messages; only a float with a fraction is quoted with its digits.
 */
#include "engine/scene_file/scene_json.h"

#include <cmath>

namespace br::engine::scene_file {

std::string shortDump(const Json& value) {
    std::string text = value.dump();
    constexpr size_t kMax = 40;
    // Keeps 37 bytes and adds three dots, so a cut text is exactly 40 long.
    if (text.size() > kMax) text = text.substr(0, kMax - 3) + "...";
    return text;
}

std::string describeJson(const Json& value) {
    switch (value.type()) {
        case Json::Type::Null: return "null";
        case Json::Type::Bool: return value.boolean() ? "true" : "false";
        case Json::Type::String: return "a string";
        case Json::Type::Array: return "an array";
        case Json::Type::Object: return "an object";
        case Json::Type::Integer: return "an integer";
        case Json::Type::Float: {
            const double d = value.number();
            // A float such as 3.0 equals its truncation and is plainly "a number"; 2.5 differs and
            // is shown with its value.
            return d == std::trunc(d) ? "a number" : shortDump(value) + " (a number with a fraction)";
        }
    }
    return "an unreadable value";
}

}  // namespace br::engine::scene_file
