// Reading and checking a whole scene file: JSON, templates, objects, components, fields,
// references and bindings, into a SceneModel. Nothing is built here.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_file/scene_model.h"

namespace br::engine::scene_file {

// True with `model` filled when the file has no problem at all; otherwise false with one line per
// problem appended to `problems`, each starting with `file`. Files that fields name are checked
// against their folder of `contentDir` when it is given, else by their text alone.
bool readScene(std::string text, const std::string& file, SceneModel& model, std::vector<std::string>& problems,
               const std::filesystem::path* contentDir = nullptr);

}  // namespace br::engine::scene_file
