#include "engine/scene_file/scene_file_source.h"

#include "engine/scene_file/bounded_read.h"
#include "engine/scene_file/content_path.h"
#include "engine/scene_file/scene_builder.h"
#include "engine/scene_file/scene_reader.h"

namespace br::engine {

namespace {

// Reads and checks a file into `model`; false with the problems appended. Files that fields name are
// checked on disk when `contentDir` is given.
bool readSceneFile(const std::filesystem::path& file, const std::string& name, const SceneFileLimits& limits,
                   const std::filesystem::path* contentDir, scene_file::SceneModel& model,
                   std::vector<std::string>& problems) {
    std::string text, problem;
    if (readBoundedFile(file, limits.maxFileBytes, text, problem) != ReadResult::Read) {
        problems.push_back(name + ": " + problem);
        return false;
    }
    return scene_file::readScene(std::move(text), name, model, problems, contentDir);
}

}  // namespace

SceneFileSource::SceneFileSource(std::filesystem::path contentDir, SceneFileLimits limits)
    : contentDir_(std::move(contentDir)), limits_(limits), list_(readSceneList(contentDir_, limits_)) {}

std::optional<std::vector<SceneObject*>> SceneFileSource::build(int buildIndex, World& world,
                                                                std::vector<std::string>& errors) {
    const SceneListEntry* entry = list_.find(buildIndex);
    if (!entry) {
        errors.push_back("scenes.json: has no build index " + std::to_string(buildIndex));
        return std::nullopt;
    }
    const auto model = checkedModel(*entry, errors);
    if (!model) return std::nullopt;
    return scene_file::buildScene(*model, world, entry->file, errors);
}

// Whether every file the model names would pass again, leading where it led: one replaced by a
// link out of the content folder since is caught by reading the scene afresh.
bool SceneFileSource::stillJudgedAlike(const scene_file::SceneModel& model) const {
    ContentFileChecker files(contentDir_);
    for (const auto& named : model.contentFiles)
        if (files.resolve(named.content(), named.path).problem) return false;
    return true;
}

std::shared_ptr<const scene_file::SceneModel> SceneFileSource::checkedModel(const SceneListEntry& entry,
                                                                            std::vector<std::string>& errors) {
    // A file that cannot be looked at is read as ever, so the read names what is wrong.
    std::error_code sizeError, timeError;
    const std::uintmax_t size = std::filesystem::file_size(entry.path, sizeError);
    const auto modified = std::filesystem::last_write_time(entry.path, timeError);
    const bool known = !sizeError && !timeError;
    const std::string key = entry.path.string();
    if (known)
        if (auto it = checked_.find(key); it != checked_.end() && it->second.size == size &&
                                          it->second.modified == modified && stillJudgedAlike(*it->second.model))
            return it->second.model;
    checked_.erase(key);
    auto model = std::make_shared<scene_file::SceneModel>();
    if (!readSceneFile(entry.path, entry.file, limits_, &contentDir_, *model, errors)) return nullptr;
    if (known) checked_[key] = {size, modified, model};
    return model;
}

std::vector<std::string> checkSceneFile(const std::filesystem::path& file, std::string_view displayName,
                                        const SceneFileLimits& limits) {
    std::vector<std::string> problems;
    scene_file::SceneModel model;
    readSceneFile(file, displayName.empty() ? file.generic_string() : std::string(displayName), limits, nullptr, model,
                  problems);
    return problems;
}

std::vector<std::string> checkContent(const std::filesystem::path& contentDir, const SceneFileLimits& limits) {
    SceneList list = readSceneList(contentDir, limits);
    std::vector<std::string> problems = list.problems;
    for (const auto& entry : list.scenes) {
        scene_file::SceneModel model;
        readSceneFile(entry.path, entry.file, limits, &contentDir, model, problems);
    }
    return problems;
}

}  // namespace br::engine
