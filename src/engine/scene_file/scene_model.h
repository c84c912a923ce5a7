// A scene file after it has been read and checked: every value converted to its field's type and
// every reference resolved to an object or component of the same file. Building a world from it
// cannot meet a content problem any more.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/describe.h"
#include "platform/types.h"

namespace br::engine::scene_file {

// An object of the model by its position in SceneModel::objects; -1 is null.
struct ObjectTarget {
    int object = -1;
};
// A component of the model: the object and the component's position on it; object -1 is null.
struct ComponentTarget {
    int object = -1;
    int component = -1;
};

using FieldValue = std::variant<int, float, bool, std::string, Vec3, Color, ObjectTarget, ComponentTarget,
                                std::vector<int>, std::vector<float>, std::vector<std::string>,
                                std::vector<ObjectTarget>, std::vector<ComponentTarget>>;

struct ModelField {
    std::string name;
    FieldValue value;
};

struct ModelBinding {
    int target = -1;
    std::string component;  // empty: the first component on the target with the operation
    std::string operation;
    OpArg argument;         // already of the operation's kind
};

struct ModelEvent {
    std::string name;
    std::vector<ModelBinding> bindings;
};

struct ModelComponent {
    std::string type;
    bool enabled = true;
    std::vector<ModelField> fields;
    std::vector<ModelEvent> events;
};

struct ModelObject {
    std::string name;
    std::string path;  // for messages; "#N" stands for a missing name
    int parent = -1;
    std::vector<int> children;
    bool active = true;
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale{1, 1, 1};
    int layer = 0;
    std::string tag = "Untagged";
    std::vector<ModelComponent> components;
};

struct SceneModel {
    // Every object in file order, parents before their children.
    std::vector<ModelObject> objects;
    std::vector<int> roots;
};

}  // namespace br::engine::scene_file
