// A fresh content folder in the temporary directory, removed with its contents afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace br::engine::scene_test {

class SceneDir {
public:
    SceneDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "busroute-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        root = pattern;
    }
    ~SceneDir() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    SceneDir(const SceneDir&) = delete;
    SceneDir& operator=(const SceneDir&) = delete;

    // Writes `text` to `relative` under the folder, making folders as needed.
    std::filesystem::path write(const std::string& relative, const std::string& text) const {
        const auto path = root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // scenes.json naming `files` as build indices 0, 1, ...
    void writeList(const std::vector<std::string>& files) const {
        std::string text = "{ \"scenes\": [";
        for (size_t i = 0; i < files.size(); ++i)
            text += std::string(i ? ", " : " ") + "{ \"index\": " + std::to_string(i) + ", \"name\": \"S" +
                    std::to_string(i) + "\", \"file\": \"" + files[i] + "\" }";
        write("scenes.json", text + " ] }");
    }

    std::filesystem::path root;
};

}  // namespace br::engine::scene_test
