// Converting the JSON of one field to the field's type, references resolved against the model.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene_file/class_catalog.h"
#include "engine/scene_file/content_path.h"
#include "engine/scene_file/scene_json.h"
#include "engine/scene_file/scene_model.h"
#include "engine/scene_file/scene_paths.h"

namespace br::engine::scene_file {

// Plain values. Each returns false with `problem` set to the whole message
// ("wrong type: expected an int, got a string", "out of range: ...").
bool toInt(const Json& value, int& out, std::string& problem);
bool toFloat(const Json& value, float& out, std::string& problem);
bool toVec3(const Json& value, Vec3& out, std::string& problem);
bool toColour(const Json& value, Color& out, std::string& problem);

// What references are checked against: the model's objects and the class of each of their
// components (classes[object][component]).
struct FieldContext {
    const SceneModel& model;
    const PathResolver& paths;
    const std::vector<std::vector<const ClassInfo*>>& classes;
    ClassCatalog& catalog;
    int holder = -1;  // the object holding the field, for relative paths
    // The content folder's checker, when the files that fields name are to be looked at on disk too
    // (symbolic links that lead outside it); null to check their text only.
    ContentFileChecker* contentFiles = nullptr;
};

struct ValueProblem {
    int element = -1;  // the list element at fault, or -1 for the field as a whole
    std::string what;
};

// The value, or nullopt with one or more problems (a list reports every bad element).
std::optional<FieldValue> convertField(const FieldInfo& field, const Json& value, const FieldContext& context,
                                       std::vector<ValueProblem>& problems);

// The component of a reference: a path (the first component of the field's type there), or
// { "object": PATH, "component": TYPE }, or null.
bool toComponentTarget(const Json& value, const char* fieldType, bool (*accepts)(Component*),
                       const FieldContext& context, ComponentTarget& out, std::string& problem);

}  // namespace br::engine::scene_file
