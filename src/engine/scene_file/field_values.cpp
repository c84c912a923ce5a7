/*
 * Converts the JSON value of one field into the typed FieldValue that the field's FieldInfo calls
 * for, or explains why it cannot. convertField picks the converter by field type; single values go
 * through its `one` helper and lists through list(), which runs the same converters on each
 * element. Afterwards numbers are held to the field's rule and content paths to the content rule.
 * Each converter returns false with a message in `problem`, and the callers attach the element's
 * index, or -1 when the value as a whole is meant.
 */
#include "engine/scene_file/field_values.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/field_rule_text.h"
#include "engine/scene_file/content_path.h"

namespace br::engine::scene_file {

namespace {

std::string wrongType(const std::string& expected, const Json& got) {
    return "wrong type: expected " + expected + ", got " + describeJson(got);
}

// On false, `out` may be partly written and must not be used. On true, places beyond the array's
// size keep what the caller put there, which toColour relies on.
bool numbers(const Json& value, size_t minCount, size_t maxCount, double* out) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        out[i] = value[i].number();
    }
    return true;
}

// A string for a message, in quotes; control characters (a NUL among them) written as \uXXXX.
std::string quotedText(std::string_view text) {
    std::string q(1, '"');
    for (const char c : text) {
        // The cast matters where char is signed: a byte of a UTF-8 letter would be negative, count
        // as below 0x20 and be escaped.
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            q += escaped;
        } else {
            if (c == '"' || c == '\\') q += '\\';
            q += c;
        }
    }
    q += '"';
    return q;
}

// Asked before a double is narrowed, since converting one beyond float's range is undefined. 1e39
// fails, and so does a NaN, because the comparison is false for it.
bool fitsFloat(double d) { return std::fabs(d) <= static_cast<double>(FLT_MAX); }

bool toObjectTarget(const Json& value, const FieldContext& context, ObjectTarget& out, std::string& problem) {
    if (value.is_null()) {
        out = {};
        return true;
    }
    if (!value.is_string()) {
        problem = wrongType("an object path or null", value);
        return false;
    }
    out.object = context.paths.resolve(value.string(), context.holder, problem);
    return out.object >= 0;
}

// Goes on after a bad element, so one pass reports each of them: for ints, [1, "a", 2.5] gives
// problems at 1 and 2. A single failure discards the whole list, while an empty array is a valid
// empty list.
template <class T, class Convert>
std::optional<FieldValue> list(const Json& value, const FieldInfo& field, std::vector<ValueProblem>& problems,
                               Convert convert) {
    if (!value.is_array()) {
        problems.push_back({-1, wrongType(fieldTypeName(field.type, field.componentType), value)});
        return std::nullopt;
    }
    std::vector<T> out(value.size());
    bool fine = true;
    for (size_t i = 0; i < value.size(); ++i) {
        std::string problem;
        if (!convert(value[i], out[i], problem)) {
            problems.push_back({static_cast<int>(i), std::move(problem)});
            fine = false;
        }
    }
    if (!fine) return std::nullopt;
    return FieldValue(std::move(out));
}

}  // namespace

bool toInt(const Json& value, int& out, std::string& problem) {
    if (value.is_number_integer()) {
        // The range is tested on the wide integer, before the cast could lose bits: 3000000000 is
        // refused, not wrapped.
        const auto i = value.integer();
        if (i < INT_MIN || i > INT_MAX) {
            problem = "out of range: " + value.dump() + " does not fit an int";
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (value.is_number_float()) {
        // 3.0 is an int written as a float; 2.5 is not.
        const double d = value.number();
        // A NaN also ends here, as it is unequal even to itself.
        if (d != std::trunc(d)) {
            problem = wrongType("an int", value);
            return false;
        }
        // An infinity passes the whole-number test above and is stopped here, before a cast that
        // would be undefined for it.
        if (d < INT_MIN || d > INT_MAX) {
            problem = "out of range: " + value.dump() + " does not fit an int";
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    problem = wrongType("an int", value);
    return false;
}

// Integers are accepted too. Only the range is checked, not the precision: 0.1 is rounded to the
// nearest float without a message.
bool toFloat(const Json& value, float& out, std::string& problem) {
    if (!value.is_number()) {
        problem = wrongType("a number", value);
        return false;
    }
    const double d = value.number();
    if (!fitsFloat(d)) {
        problem = "out of range: " + value.dump() + " does not fit a float";
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool toVec3(const Json& value, Vec3& out, std::string& problem) {
    double v[3];
    if (!numbers(value, 3, 3, v)) {
        problem = wrongType("a vector [x, y, z]", value);
        return false;
    }
    for (double d : v)
        if (!fitsFloat(d)) {
            problem = "out of range: " + value.dump() + " does not fit a vector of floats";
            return false;
        }
    out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
    return true;
}

bool toColour(const Json& value, Color& out, std::string& problem) {
    // Alpha starts at 1, so [1, 0, 0] comes out as opaque red; the first three are overwritten
    // whenever the shape is right.
    double v[4] = {1, 1, 1, 1};
    if (!numbers(value, 3, 4, v)) {
        problem = wrongType("a colour [r, g, b] or [r, g, b, a]", value);
        return false;
    }
    // Values outside the range are refused, not clamped, so a colour written as [255, 0, 0] is
    // reported.
    for (double d : v)
        if (d < 0 || d > 1) {
            problem = "out of range: colour components run from 0 to 1, got " + shortDump(value);
            return false;
        }
    out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3])};
    return true;
}

// Finds the first component on the named object that the field accepts, and gives its object and
// component indices. A plain path takes any accepted component; the object form also demands the
// exact registered type name, which tells apart several candidates on one object. `accepts` is
// called without a check, so it must not be null.
bool toComponentTarget(const Json& value, const char* fieldType, bool (*accepts)(Component*),
                       const FieldContext& context, ComponentTarget& out, std::string& problem) {
    if (value.is_null()) {
        out = {};
        return true;
    }
    const auto expected = [&] {
        return std::string("a path, { \"object\": PATH, \"component\": TYPE } or null for a ") + fieldType +
               " reference";
    };
    Json path = value;
    std::optional<std::string> wanted;  // the component type the reference names, if it names one
    if (value.is_object()) {
        for (const auto [key, v] : value.members())
            if (key != "object" && key != "component") {
                problem = "unknown key \"" + std::string(key) +
                          "\" in a component reference (it has \"object\" and \"component\")";
                return false;
            }
        auto o = value.find("object");
        auto c = value.find("component");
        if (!o || !o->is_string() || !c || !c->is_string()) {
            problem =
                "wrong type: a component reference written as an object needs a string \"object\" and a "
                "string \"component\"";
            return false;
        }
        path = *o;
        wanted = std::string(c->string());
        // Looked up before the object is searched, so that a misspelt type is reported as unknown
        // and not as missing from that object.
        if (!context.catalog.find(*wanted)) {
            problem = "unknown component \"" + *wanted + "\"";
            return false;
        }
    } else if (!value.is_string()) {
        problem = wrongType(expected(), value);
        return false;
    }
    const std::string_view text = path.string();
    const int object = context.paths.resolve(text, context.holder, problem);
    // resolve() was handed `problem`, so its message is passed on as it stands.
    if (object < 0) return false;
    const auto& components = context.model.objects[static_cast<size_t>(object)].components;
    // Runs parallel to the object's components: classes[i] must describe components[i], and both
    // need an entry for each object.
    const auto& classes = context.classes[static_cast<size_t>(object)];
    bool namedButWrong = false;
    for (size_t i = 0; i < components.size(); ++i) {
        if (wanted && components[i].type != *wanted) continue;
        if (classes[i]->isA(accepts)) {
            out = {object, static_cast<int>(i)};
            return true;
        }
        // Reached only by a component that was not accepted. It records that the type asked for is
        // there but does not suit the field, which deserves a different message from a type that
        // is absent.
        namedButWrong = wanted.has_value();
    }
    if (namedButWrong) {
        problem = "wrong type: the " + *wanted + " component at \"" + std::string(text) + "\" is not a " + fieldType;
    } else {
        problem = "dangling reference \"" + std::string(text) + "\": it has no " +
                  (wanted ? *wanted : std::string(fieldType)) + " component";
    }
    return false;
}

// Returns nullopt exactly when something was added to `problems`, except for a field type outside
// the switch, which gives nullopt silently.
std::optional<FieldValue> convertField(const FieldInfo& field, const Json& value, const FieldContext& context,
                                       std::vector<ValueProblem>& problems) {
    std::string problem;
    // `out` is passed by value merely to choose the type: the call hands in an empty int, Vec3 or
    // the like, and the converter fills this copy.
    auto one = [&](auto&& convert, auto out) -> std::optional<FieldValue> {
        if (convert(value, out, problem)) return FieldValue(std::move(out));
        problems.push_back({-1, std::move(problem)});
        return std::nullopt;
    };
    auto objectTarget = [&](const Json& v, ObjectTarget& out, std::string& p) {
        return toObjectTarget(v, context, out, p);
    };
    auto componentTarget = [&](const Json& v, ComponentTarget& out, std::string& p) {
        return toComponentTarget(v, field.componentType, field.accepts, context, out, p);
    };
    auto string = [](const Json& v, std::string& out, std::string& p) {
        if (!v.is_string()) {
            p = wrongType("a string", v);
            return false;
        }
        out = std::string(v.string());
        return true;
    };
    auto boolean = [](const Json& v, bool& out, std::string& p) {
        if (!v.is_boolean()) {
            p = wrongType("true or false", v);
            return false;
        }
        out = v.boolean();
        return true;
    };
    // A number of the right type may still lie outside what the describe() allows. It is judged,
    // and shown, as the file writes it.
    auto limited = [&](std::optional<FieldValue> converted) -> std::optional<FieldValue> {
        // Nothing is checked after a failed conversion. That spares a second message for the same
        // value, and it guarantees that each JSON value read below is a number.
        if (!converted || !field.rule || !field.rule->limits()) return converted;
        bool fine = true;
        auto check = [&](const Json& number, int element) {
            if (auto problem = outOfRange(*field.rule, number.number())) {
                problems.push_back({element, std::move(*problem)});
                fine = false;
            }
        };
        // Int and Float fields cannot arrive here with an array, since their conversion would have
        // failed, so an array means a list field. Each element out of range is reported under its
        // own index.
        if (value.is_array())
            for (size_t i = 0; i < value.size(); ++i) check(value[i], static_cast<int>(i));
        else
            check(value, -1);
        if (!fine) return std::nullopt;
        return converted;
    };
    switch (field.type) {
        case FieldType::Int: return limited(one(toInt, int{}));
        case FieldType::Float: return limited(one(toFloat, float{}));
        case FieldType::Bool: return one(boolean, bool{});
        case FieldType::String: {
            auto converted = one(string, std::string{});
            if (converted && field.namesContent) {
                const std::string& path = std::get<std::string>(*converted);
                // With a checker the path is also followed on disk, and the checker notes it among
                // the paths asked about; without one only its text is judged. Either way a missing
                // file is not reported here.
                const auto problem = context.contentFiles ? context.contentFiles->resolve(field.content(), path).problem
                                                          : contentPathProblem(path, field.content());
                if (problem) {
                    problems.push_back({-1, "content path " + quotedText(path) + " " + *problem});
                    return std::nullopt;
                }
            }
            return converted;
        }
        case FieldType::Vector: return one(toVec3, Vec3{});
        case FieldType::Colour: return one(toColour, Color{});
        case FieldType::Object: return one(objectTarget, ObjectTarget{});
        case FieldType::Component: return one(componentTarget, ComponentTarget{});
        case FieldType::IntList: return limited(list<int>(value, field, problems, toInt));
        case FieldType::FloatList: return limited(list<float>(value, field, problems, toFloat));
        case FieldType::StringList: return list<std::string>(value, field, problems, string);
        case FieldType::ObjectList: return list<ObjectTarget>(value, field, problems, objectTarget);
        case FieldType::ComponentList: return list<ComponentTarget>(value, field, problems, componentTarget);
    }
    return std::nullopt;
}

}  // namespace br::engine::scene_file
