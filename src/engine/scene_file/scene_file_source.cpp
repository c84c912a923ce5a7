#include "engine/scene_file/scene_file_source.h"

#include <fstream>

#include "engine/scene_file/scene_builder.h"
#include "engine/scene_file/scene_reader.h"

namespace br::engine {

namespace {

bool readText(const std::filesystem::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0) return false;
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    return static_cast<bool>(in.read(text.data(), size));
}

// Reads and checks a file into `model`; false with the problems appended.
bool readSceneFile(const std::filesystem::path& file, const std::string& name, scene_file::SceneModel& model,
                   std::vector<std::string>& problems) {
    std::string text;
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec) || !readText(file, text)) {
        problems.push_back(name + ": cannot be read");
        return false;
    }
    return scene_file::readScene(std::move(text), name, model, problems);
}

}  // namespace

SceneFileSource::SceneFileSource(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), list_(readSceneList(contentDir_)) {}

std::optional<std::vector<SceneObject*>> SceneFileSource::build(int buildIndex, World& world,
                                                                 std::vector<std::string>& errors) {
    const SceneListEntry* entry = list_.find(buildIndex);
    if (!entry) {
        errors.push_back("scenes.json: has no build index " + std::to_string(buildIndex));
        return std::nullopt;
    }
    scene_file::SceneModel model;
    if (!readSceneFile(entry->path, entry->file, model, errors)) return std::nullopt;
    return scene_file::buildScene(model, world, entry->file, errors);
}

std::vector<std::string> checkSceneFile(const std::filesystem::path& file, std::string_view displayName) {
    std::vector<std::string> problems;
    scene_file::SceneModel model;
    readSceneFile(file, displayName.empty() ? file.generic_string() : std::string(displayName), model, problems);
    return problems;
}

std::vector<std::string> checkContent(const std::filesystem::path& contentDir) {
    SceneList list = readSceneList(contentDir);
    std::vector<std::string> problems = list.problems;
    for (const auto& entry : list.scenes) {
        scene_file::SceneModel model;
        readSceneFile(entry.path, entry.file, model, problems);
    }
    return problems;
}

}  // namespace br::engine
