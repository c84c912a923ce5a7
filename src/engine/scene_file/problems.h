// Collecting the problems of one scene file as lines "FILE: OBJECT/PATH [Component.field]: what".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace br::engine::scene_file {

class Problems {
public:
    Problems(std::string file, std::vector<std::string>& out) : file_(std::move(file)), out_(out) {}

    // `where` is an object path, optionally followed by " [Component.field]"; empty for the file.
    void add(std::string_view where, std::string_view what) {
        std::string line = file_;
        line += ": ";
        if (!where.empty()) {
            line += where;
            line += ": ";
        }
        line += what;
        out_.push_back(std::move(line));
        ++count_;
    }
    size_t count() const { return count_; }
    const std::string& file() const { return file_; }

private:
    std::string file_;
    std::vector<std::string>& out_;
    size_t count_ = 0;
};

// "Canvas/HUD [GamePlayUIManager.moneyText]"
inline std::string fieldLocation(std::string_view objectPath, std::string_view component, std::string_view field) {
    std::string where(objectPath);
    where += " [";
    where += component;
    where += '.';
    where += field;
    where += ']';
    return where;
}

}  // namespace br::engine::scene_file
