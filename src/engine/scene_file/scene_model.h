// A scene file after it has been read and checked: every value converted to its field's type and
// every reference resolved to an object or component of the same file. Building a world from it
// cannot meet a content problem any more.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/describe.h"
#include "platform/types.h"

namespace br::engine {
struct ComponentClass;
}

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

using FieldValue =
    std::variant<int, float, bool, std::string, Vec3, Color, ObjectTarget, ComponentTarget, std::vector<int>,
                 std::vector<float>, std::vector<std::string>, std::vector<ObjectTarget>, std::vector<ComponentTarget>>;

struct ModelField {
    std::string name;
    FieldValue value;
};

struct ModelBinding {
    int target = -1;
    std::string component;  // empty: the first component on the target with the operation
    std::string operation;
    OpArg argument;  // already of the operation's kind
};

struct ModelEvent {
    std::string name;
    std::vector<ModelBinding> bindings;
};

struct ModelComponent {
    std::string type;
    // The registry's entry for `type` when the file was checked: a class registered again under
    // its name is replaced in that entry, and none is ever taken out, so a kept model builds its
    // components without looking each name up. Null: looked up by name.
    const ComponentClass* registered = nullptr;
    bool enabled = true;
    std::vector<ModelField> fields;
    std::vector<ModelEvent> events;
};

struct ModelObject {
    std::string name;      // empty when the file gives none (the file is refused then)
    int siblingIndex = 0;  // among its siblings, for "#N" in messages when the name is missing
    int parent = -1;
    std::vector<int> children;
    bool active = true;
    Vec3 position;
    Vec3 rotation;  // Euler degrees
    Vec3 scale{1, 1, 1};
    int layer = 0;
    std::string tag = "Untagged";
    std::vector<ModelComponent> components;
    int file = 0;  // of SceneModel::files: the file that wrote it
};

// A file the scene names in a content folder (a sound clip), as it was found when the scene was
// checked against the disk.
struct NamedContentFile {
    // Held as text: the folder a field names lives in its class's catalog entry, which the model
    // outlives.
    std::string folder, extension;
    std::string path;
    ContentFolder content() const { return {folder, extension}; }
};

// A file a scene's objects come from, as its problems name it.
struct ModelFile {
    std::string name;    // "levels/level01.scene.json"
    std::string cameBy;  // "scenes/gameplay.scene.json includes[0]"; empty for the scene's own file
    // "levels/level01.scene.json (included by scenes/gameplay.scene.json includes[0])"
    std::string shown() const { return cameBy.empty() ? name : name + " (included by " + cameBy + ")"; }
};

struct SceneModel {
    // Every object in file order, parents before their children.
    std::vector<ModelObject> objects;
    std::vector<int> roots;
    // Each distinct file the scene names, when it was checked against a content folder: a model
    // kept for later loads holds only while each of them is still judged as it was.
    std::vector<NamedContentFile> contentFiles;
    // The files its objects were written in: the scene's own first, then each included file, so a
    // check that looks at the built objects can name the file to edit.
    std::vector<ModelFile> files;
};

// "Canvas/HUD/Coins", for messages; "#N" stands for a missing name. Built only when a message
// needs it, so a good file pays nothing for it.
inline std::string objectPath(const SceneModel& model, int index) {
    std::string path;
    for (int at = index; at >= 0; at = model.objects[static_cast<size_t>(at)].parent) {
        const ModelObject& o = model.objects[static_cast<size_t>(at)];
        std::string segment = o.name.empty() ? std::string("#").append(std::to_string(o.siblingIndex)) : o.name;
        path = path.empty() ? std::move(segment) : segment + "/" + path;
    }
    return path;
}

}  // namespace br::engine::scene_file
