// Object paths inside one scene file: "Canvas/HUD/Coins" from a root, "./Arrow" or "../Sibling"
// from the object holding the reference, "#N" for the N-th child.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene_file/scene_model.h"

namespace br::engine::scene_file {

class PathResolver {
public:
    explicit PathResolver(const SceneModel& model) : model_(model) {}

    // The object `path` names, seen from `holder`; or -1 with `problem` set to the whole message
    // ("dangling reference \"X\": no such object", "index out of range in \"X\": ...").
    int resolve(std::string_view path, int holder, std::string& problem) const;

private:
    static constexpr int kScene = -1;  // above the roots
    int childCount(int parent) const;
    int childAt(int parent, int index) const;
    int childNamed(int parent, std::string_view name) const;

    const SceneModel& model_;
    // First child of each name, built on first lookup for objects with many children.
    mutable std::unordered_map<int, std::unordered_map<std::string_view, int>> byName_;
};

}  // namespace br::engine::scene_file
