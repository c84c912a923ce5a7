// A fresh content folder in the temporary directory, removed with its contents afterwards, that can
// write a scene list.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace br::engine::scene_test {

class SceneDir : public br::test::TempDir {
public:
    // scenes.json naming `files` as build indices 0, 1, ...
    void writeList(const std::vector<std::string>& files) const {
        std::string text = "{ \"scenes\": [";
        for (size_t i = 0; i < files.size(); ++i)
            text += std::string(i ? ", " : " ") + "{ \"index\": " + std::to_string(i) + ", \"name\": \"S" +
                    std::to_string(i) + "\", \"file\": \"" + files[i] + "\" }";
        write("scenes.json", text + " ] }");
    }
};

}  // namespace br::engine::scene_test
