// The scene list, content/scenes.json: which scene file has which build index.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace br::engine {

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

// Reads `contentDir`/scenes.json. Build indices must run from 0 without gaps or repeats; every file
// must exist and be a relative path that stays inside the content folder.
SceneList readSceneList(const std::filesystem::path& contentDir);

// Whether `file` is a relative path that stays inside the folder it is relative to; otherwise sets
// `why` ("is an absolute path", "leaves the content folder").
bool staysInside(const std::string& file, std::string& why);

}  // namespace br::engine
