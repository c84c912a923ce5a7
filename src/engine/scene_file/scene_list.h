// The scene list, content/scenes.json: which scene file has which build index.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene_file/bounded_read.h"

namespace br::engine {

// The highest build index a scene list may give.
inline constexpr int kMostBuildIndex = 1'000'000;

struct SceneListEntry {
    int index = 0;
    std::string name;
    std::string file;            // as written, relative to the content folder; used in messages
    std::filesystem::path path;  // the file itself
};

struct SceneList {
    // Entries that passed every check of their own, in build-index order. An index given twice
    // is left out altogether.
    std::vector<SceneListEntry> scenes;
    // One line per problem, each naming the file and what is wrong.
    std::vector<std::string> problems;

    const SceneListEntry* find(int index) const;
};

// Reads `contentDir`/scenes.json (refused unread above the size limit). Build indices must run from
// 0 without gaps or repeats; every file must exist and be a relative path that stays inside the
// content folder, symbolic links resolved.
SceneList readSceneList(const std::filesystem::path& contentDir, const SceneFileLimits& limits = {});

// The same checks of a scene list's text, as read from `contentDir`/scenes.json.
SceneList parseSceneList(std::string text, const std::filesystem::path& contentDir);

}  // namespace br::engine
