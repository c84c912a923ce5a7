// Reading and checking a whole scene file: JSON, templates, objects, components, fields,
// references and bindings, into a SceneModel. Nothing is built here.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_file/scene_model.h"

namespace br::engine::scene_file {

// A scene file as an include finds it.
struct IncludedFile {
    std::string name;            // as messages name it, and as a cycle is told: the same file, the same name
    std::filesystem::path path;  // on disk, so that its own includes are found from its folder
    std::string text;
    std::string problem;  // what follows `file "X"` when it cannot be used: "does not exist", ...
};

// Finds and reads the file that `from` names in one of its includes, written as `file` (relative to
// `from`'s folder). Only `name` and `path` of `from` are looked at.
using IncludeOpener = std::function<IncludedFile(const IncludedFile& from, std::string_view file)>;

// True with `model` filled when the file has no problem at all; otherwise false with one line per
// problem appended to `problems`, each starting with the name of the file it is in. Files that
// fields name are checked against their folder of `contentDir` when it is given, else by their text
// alone. The files the scene includes are found by `includes` from `path` (the file on disk); without
// an opener every include is refused.
bool readScene(std::string text, const std::string& file, SceneModel& model, std::vector<std::string>& problems,
               const std::filesystem::path* contentDir = nullptr, const IncludeOpener* includes = nullptr,
               const std::filesystem::path& path = {});

}  // namespace br::engine::scene_file
