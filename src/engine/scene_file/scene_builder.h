// Building a checked scene model into a world: objects, components, fields, bindings. No
// lifecycle step runs here; the caller awakens the roots.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene_file/scene_model.h"
#include "engine/world.h"

namespace br::engine::scene_file {

// The roots, in file order; or nullopt with a line in `errors` and nothing left in the world if
// the build fails half way (a class unregistered since the check, an exception from a class).
std::optional<std::vector<SceneObject*>> buildScene(const SceneModel& model, World& world, const std::string& file,
                                                    std::vector<std::string>& errors);

}  // namespace br::engine::scene_file
