#include "engine/scene_file/scene_templates.h"

#include <vector>

#include "engine/scene_file/closest_name.h"

namespace br::engine::scene_file {

namespace {

// Removes every "template" key below a template object, reporting each; returns how many.
int stripNested(Json& object) {
    int found = 0;
    if (!object.is_object()) return 0;
    if (object.erase("template")) ++found;
    if (auto c = object.find("children"); c != object.end() && c->is_array())
        for (Json& child : *c) found += stripNested(child);
    return found;
}

void mergeComponents(Json& base, const Json& overrides) {
    std::vector<bool> matched(base.size(), false);
    for (const Json& own : overrides) {
        const Json* type = own.is_object() && own.contains("type") ? &own["type"] : nullptr;
        size_t at = base.size();
        if (type)
            for (size_t i = 0; i < base.size(); ++i)
                if (!matched[i] && base[i].is_object() && base[i].contains("type") && base[i]["type"] == *type) {
                    at = i;
                    break;
                }
        if (at == base.size()) {
            base.push_back(own);
            matched.push_back(true);
            continue;
        }
        matched[at] = true;
        Json& target = base[at];
        for (const auto& [key, value] : own.items()) {
            if (key == "fields" && value.is_object() && target.contains("fields") && target["fields"].is_object()) {
                for (const auto& [field, v] : value.items()) target["fields"][field] = v;
            } else {
                target[key] = value;
            }
        }
    }
}

}  // namespace

TemplateSet::TemplateSet(const Json* templates, Problems& problems) : problems_(problems) {
    if (!templates) return;
    if (!templates->is_object()) {
        problems_.add("", "wrong type: \"templates\" expects an object of templates by name, got " +
                              describeJson(*templates));
        return;
    }
    for (const auto& [name, definition] : templates->items()) {
        const std::string where = "template \"" + name + "\"";
        if (!definition.is_object()) {
            problems_.add(where, "wrong type: expected an object, got " + describeJson(definition));
            broken_[name] = true;
            continue;
        }
        Json copy = definition;
        if (stripNested(copy) > 0) {
            problems_.add(where, "templates may not use templates");
            broken_[name] = true;
        }
        templates_.emplace(name, std::move(copy));
    }
}

const Json& TemplateSet::expand(const Json& definition, const std::string& where) {
    if (!definition.is_object()) return definition;
    auto use = definition.find("template");
    if (use == definition.end()) return definition;

    const Json* base = nullptr;
    std::string name;
    if (!use->is_string()) {
        problems_.add(where, "wrong type: \"template\" expects a template name, got " + describeJson(*use));
    } else {
        name = use->get<std::string>();
        if (auto t = templates_.find(name); t != templates_.end()) {
            base = &t->second;
        } else if (!broken_.count(name)) {
            std::vector<std::string> names;
            for (const auto& [n, t2] : templates_) names.push_back(n);
            problems_.add(where, "unknown template \"" + name + "\"" + didYouMean(name, names));
        }
    }

    Json merged = base ? *base : Json::object();
    for (const auto& [key, value] : definition.items()) {
        if (key == "template") continue;
        auto mine = merged.find(key);
        if (key == "components" && mine != merged.end() && mine->is_array() && value.is_array()) {
            mergeComponents(*mine, value);
        } else if (key == "children" && mine != merged.end() && mine->is_array() && value.is_array()) {
            for (const Json& child : value) mine->push_back(child);
        } else {
            merged[key] = value;
        }
    }
    if (base && !merged.contains("name")) merged["name"] = name;
    expanded_.push_back(std::move(merged));
    return expanded_.back();
}

}  // namespace br::engine::scene_file
