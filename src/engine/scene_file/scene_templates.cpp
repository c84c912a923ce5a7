/*
 * Merges an instance object with the template it names into one JSON object. The constructor first
 * takes in the definitions, reports bad ones and marks the objects nested under them. After that,
 * expand looks up the name, starts from the template's members and lays the instance's over them,
 * leaving arrays of components to mergeComponents. Each merge works on a fresh vector of keys and
 * values, and the result is made in the shared document.
 */
#include "engine/scene_file/scene_templates.h"

#include "engine/scene_file/closest_name.h"

namespace br::engine::scene_file {

namespace {

using Members = std::vector<JsonDocument::Member>;

// The members of an object; a template's own "template" key (reported already) is left out.
Members membersOf(const Json& object, bool dropTemplate = false) {
    Members out;
    out.reserve(object.size());
    for (const auto [key, value] : object.members())
        if (!dropTemplate || key != "template") out.push_back({key, value});
    return out;
}

// Sets `key` in `members`, in place when present, else at the end.
void put(Members& members, std::string_view key, const Json& value) {
    // Replacing in place keeps a key's position, so the template's keys come first in their own
    // order and keys that only the instance has follow.
    for (auto& m : members)
        if (m.key == key) {
            m.value = value;
            return;
        }
    members.push_back({key, value});
}

// The pointer goes into `members`, and a put that appends may move the elements, so use it before
// anything is appended.
const Json* valueOf(const Members& members, std::string_view key) {
    for (const auto& m : members)
        if (m.key == key) return &m.value;
    return nullptr;
}

// A missing or non-string "type" matches nothing, not even another component without one, so such
// an override is appended.
bool sameType(const Json& a, const Json& b) {
    const auto ta = a.find("type");
    const auto tb = b.find("type");
    return ta && tb && ta->is_string() && tb->is_string() && ta->string() == tb->string();
}

}  // namespace

TemplateSet::TemplateSet(JsonDocument& document, std::optional<Json> templates, Problems& problems)
    : document_(document), problems_(problems) {
    if (!templates) return;
    if (!templates->is_object()) {
        problems_.add(
            "", "wrong type: \"templates\" expects an object of templates by name, got " + describeJson(*templates));
        return;
    }
    for (const auto [key, definition] : templates->members()) {
        const std::string name(key);
        const std::string where = "template \"" + name + "\"";
        if (!definition.is_object()) {
            problems_.add(where, "wrong type: expected an object, got " + describeJson(definition));
            // Left out of templates_ but remembered here, so expand finds no base and adds no
            // second problem for each instance.
            broken_[name] = true;
            continue;
        }
        // Starts with the definition's own key; markObjects then sets it for children at any
        // depth, so a template gets one such problem however many nested uses it has.
        bool nested = definition.contains("template");
        markObjects(definition, nested);
        if (nested) {
            problems_.add(where, "templates may not use templates");
            broken_[name] = true;
        }
        // Kept even when it was reported for nesting: expand drops its "template" key and hands
        // back its marked children unexpanded, so instances still get the rest.
        templates_.emplace(name, definition);
    }
}

// Marks the children of a template, at every depth, so that their "template" keys are ignored.
void TemplateSet::markObjects(const Json& object, bool& nested) {
    const auto children = object.find("children");
    if (!children || !children->is_array()) return;
    for (size_t i = 0; i < children->size(); ++i) {
        const Json child = (*children)[i];
        if (!child.is_object()) continue;
        nested = nested || child.contains("template");
        const size_t node = document_.nodeIndex(child);
        // The vector reaches only as far as the highest marked index, which is why expand checks
        // the bound before reading it; an index past the end was never marked.
        if (inTemplate_.size() <= node) inTemplate_.resize(node + 1, false);
        inTemplate_[node] = true;
        markObjects(child, nested);
    }
}

Json TemplateSet::expand(const Json& definition, const std::function<std::string()>& where) {
    if (!definition.is_object()) return definition;
    const auto use = definition.find("template");
    if (!use) return definition;
    const size_t node = document_.nodeIndex(definition);
    if (node < inTemplate_.size() && inTemplate_[node]) return definition;

    // Stays null for a name of the wrong type, an unknown one or a broken one; the merge below
    // then starts from no members.
    const Json* base = nullptr;
    std::string name;
    if (!use->is_string()) {
        problems_.add(where(), "wrong type: \"template\" expects a template name, got " + describeJson(*use));
    } else {
        name = std::string(use->string());
        if (auto t = templates_.find(name); t != templates_.end()) {
            base = &t->second;
        } else if (!broken_.count(name)) {
            std::vector<std::string> names;
            for (const auto& [n, t2] : templates_) names.push_back(n);
            problems_.add(where(), "unknown template \"" + name + "\"" + didYouMean(name, names));
        }
    }

    Members merged = base ? membersOf(*base, true) : Members{};
    for (const auto [key, value] : definition.members()) {
        if (key == "template") continue;
        // Null when the template lacks the key. In that case, or when either side is not an array,
        // the instance's value is taken whole.
        const Json* mine = valueOf(merged, key);
        if (key == "components" && mine && mine->is_array() && value.is_array()) {
            put(merged, key, mergeComponents(*mine, value));
        } else if (key == "children" && mine && mine->is_array() && value.is_array()) {
            // The template's children keep their indexes: two of them and one from the instance
            // give three, with the instance's at index 2.
            std::vector<Json> children;
            for (size_t i = 0; i < mine->size(); ++i) children.push_back((*mine)[i]);
            for (size_t i = 0; i < value.size(); ++i) children.push_back(value[i]);
            put(merged, key, document_.makeArray(children));
        } else {
            put(merged, key, value);
        }
    }
    // Has to follow the merge, so that a name from either side wins over the template's key.
    if (base && !valueOf(merged, "name")) put(merged, "name", document_.makeString(name));
    return document_.makeObject(merged);
}

Json TemplateSet::mergeComponents(const Json& base, const Json& overrides) {
    std::vector<Json> out;
    for (size_t i = 0; i < base.size(); ++i) out.push_back(base[i]);
    // Sized before anything is appended, so appended overrides are never matched. With template
    // types A, B and overrides A, A, the first override merges into index 0; the second finds it
    // taken and is appended, giving A, B, A.
    std::vector<bool> matched(out.size(), false);
    for (size_t k = 0; k < overrides.size(); ++k) {
        const Json own = overrides[k];
        // The size of `out` stands for no match, since real matches are below it.
        size_t at = out.size();
        if (own.is_object())
            for (size_t i = 0; i < matched.size(); ++i)
                if (!matched[i] && out[i].is_object() && sameType(out[i], own)) {
                    at = i;
                    break;
                }
        if (at == out.size()) {
            out.push_back(own);
            continue;
        }
        matched[at] = true;
        Members component = membersOf(out[at]);
        for (const auto [key, value] : own.members()) {
            const Json* fields = valueOf(component, key);
            if (key == "fields" && fields && fields->is_object() && value.is_object()) {
                // Fields merge one level deep: {x: 1, y: 2} overridden by {x: 3} gives {x: 3, y:
                // 2}, but a field whose value is an object is replaced whole.
                Members merged = membersOf(*fields);
                for (const auto [field, v] : value.members()) put(merged, field, v);
                put(component, key, document_.makeObject(merged));
            } else {
                put(component, key, value);
            }
        }
        out[at] = document_.makeObject(component);
    }
    return document_.makeArray(out);
}

}  // namespace br::engine::scene_file
