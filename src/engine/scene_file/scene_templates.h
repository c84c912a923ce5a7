// Templates of a scene file: reusable objects that instances copy and then override.
//
// `"template": "Name"` copies the template, then applies the instance's own keys over it: plain
// keys replace; `components` are matched by type (the first template component of that type not
// matched yet) and their `fields` merged key by key, other component keys replaced, components of
// a type the template lacks appended; `children` are appended. An instance without a name takes
// the template's, or else the template's own name in "templates". Templates may not use templates.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene_file/problems.h"
#include "engine/scene_file/scene_json.h"

namespace br::engine::scene_file {

class TemplateSet {
public:
    // Reads the file's "templates" object (absent when the file has none), reporting its problems.
    // Merged objects are made in `document`.
    TemplateSet(JsonDocument& document, std::optional<Json> templates, Problems& problems);

    // The object as the scene means it: `definition` itself when it uses no template, else the
    // merged object. An unknown template is reported at `where` and the instance's own keys are
    // used alone. A "template" key inside a template (already reported) is ignored.
    Json expand(const Json& definition, const std::function<std::string()>& where);

private:
    void markObjects(const Json& object, bool& nested);
    Json mergeComponents(const Json& base, const Json& overrides);

    JsonDocument& document_;
    std::map<std::string, Json, std::less<>> templates_;
    std::map<std::string, bool, std::less<>> broken_;  // reported already; instances say nothing more
    std::vector<bool> inTemplate_;                     // by node: an object inside a template
    Problems& problems_;
};

}  // namespace br::engine::scene_file
