// Scenes from the content folder: the scene list gives build indices, each scene file is checked
// completely and built only when it has no problem at all (docs/scene-files.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene_file/bounded_read.h"
#include "engine/scene_file/scene_list.h"
#include "engine/scene_file/scene_model.h"
#include "engine/world.h"

namespace br::engine {

class SceneFileSource final : public SceneSource {
public:
    // Reads `contentDir`/scenes.json now. A scene file is read and checked when it is first built,
    // and again whenever its size or modification time differs from when it was last read, so an
    // edited file takes effect on its next load; a reload of an unchanged one builds from the model
    // checked then, once each file its fields name is judged as before. Files above the size
    // limit are refused unread.
    explicit SceneFileSource(std::filesystem::path contentDir, SceneFileLimits limits = {});

    // Whether the scene list had no problem.
    bool ok() const { return list_.problems.empty(); }
    // The scene list's problems, one line each.
    const std::vector<std::string>& problems() const { return list_.problems; }
    const SceneList& list() const { return list_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

    bool has(int buildIndex) const override { return list_.find(buildIndex) != nullptr; }
    std::optional<std::vector<SceneObject*>> build(int buildIndex, World& world,
                                                   std::vector<std::string>& errors) override;

private:
    // A file's checked model and what identified the file when it was read.
    struct Checked {
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        std::shared_ptr<const scene_file::SceneModel> model;
    };
    std::shared_ptr<const scene_file::SceneModel> checkedModel(const SceneListEntry& entry,
                                                               std::vector<std::string>& errors);
    bool stillJudgedAlike(const scene_file::SceneModel& model) const;

    std::filesystem::path contentDir_;
    SceneFileLimits limits_;
    SceneList list_;
    std::unordered_map<std::string, Checked> checked_;  // by the file's path
};

// Checks one scene file without building it: every problem, one line each, named by
// `displayName` (the path as given when empty). Empty when the file is fine. Without a content
// folder, the files its fields name are checked by their text alone.
std::vector<std::string> checkSceneFile(const std::filesystem::path& file, std::string_view displayName = {},
                                        const SceneFileLimits& limits = {});

// Checks the scene list and every scene file it names, with the files their fields name, exactly
// as loading them would.
std::vector<std::string> checkContent(const std::filesystem::path& contentDir, const SceneFileLimits& limits = {});

}  // namespace br::engine
