// Templates of a scene file: reusable objects that instances copy and then override.
//
// `"template": "Name"` copies the template, then applies the instance's own keys over it: plain
// keys replace; `components` are matched by type (the first template component of that type not
// matched yet) and their `fields` merged key by key, other component keys replaced, components of
// a type the template lacks appended; `children` are appended. An instance without a name takes
// the template's, or else the template's own name in "templates". Templates may not use templates.
#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/scene_file/problems.h"
#include "engine/scene_file/scene_json.h"

namespace br::engine::scene_file {

class TemplateSet {
public:
    // Reads the file's "templates" object (null when the file has none), reporting its problems.
    TemplateSet(const Json* templates, Problems& problems);

    // The object as the scene means it: `definition` itself when it uses no template, else the
    // merged copy (owned here, so it lives as long as this set). An unknown template is reported
    // at `where` and the instance's own keys are used alone.
    const Json& expand(const Json& definition, const std::string& where);

private:
    std::map<std::string, Json, std::less<>> templates_;
    std::map<std::string, bool, std::less<>> broken_;  // reported already; instances say nothing more
    std::deque<Json> expanded_;
    Problems& problems_;
};

}  // namespace br::engine::scene_file
