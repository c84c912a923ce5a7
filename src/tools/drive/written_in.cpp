#include "tools/drive/written_in.h"

#include <utility>

namespace br::app {

WrittenIn::WrittenIn(const engine::scene_file::SceneModel& model, std::string sceneFile)
    : scene_{std::move(sceneFile), {}}, files_(model.files) {
    // Built on the way down, parents before children, so each path costs one join.
    std::vector<std::string> paths(model.objects.size());
    for (std::size_t i = 0; i < model.objects.size(); ++i) {
        const auto& o = model.objects[i];
        std::string& path = paths[i];
        if (o.parent >= 0) {
            path = paths[static_cast<std::size_t>(o.parent)];
            path += '/';
        }
        if (o.name.empty()) {
            path += '#';
            path += std::to_string(o.siblingIndex);
        } else {
            path += o.name;
        }
        const auto file = static_cast<std::size_t>(o.file);
        // Of two objects of one path, the first is the one a path finds.
        if (file < files_.size()) byPath_.emplace(path, file);
    }
}

const engine::scene_file::ModelFile& WrittenIn::file(const std::string& objectPath) const {
    const auto found = byPath_.find(objectPath);
    return found == byPath_.end() ? scene_ : files_[found->second];
}

}  // namespace br::app
