// Which file of a scene wrote each of its objects, found by the object's path, so a check that
// looks at the built objects names the file to edit, and the include it came by, as the scene's
// own problems do ("levels/level01.scene.json (included by scenes/gameplay.scene.json includes[0])").
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene_file/scene_model.h"

namespace br::app {

class WrittenIn {
public:
    // `sceneFile` names the scene itself, for an object the model does not know.
    WrittenIn(const engine::scene_file::SceneModel& model, std::string sceneFile);
    // As a problem names it: the file, with the include it came by.
    std::string shown(const std::string& objectPath) const { return file(objectPath).shown(); }
    const engine::scene_file::ModelFile& file(const std::string& objectPath) const;
    bool knows(const std::string& objectPath) const { return byPath_.count(objectPath) > 0; }

private:
    engine::scene_file::ModelFile scene_;
    std::vector<engine::scene_file::ModelFile> files_;
    std::unordered_map<std::string, std::size_t> byPath_;
};

}  // namespace br::app
