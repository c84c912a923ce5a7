// Reading scenario files: one step per line, words separated by blanks, "double-quoted" words may
// hold blanks (\" and \\ inside them), '#' starts a comment outside quotes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace br::app {

struct ScenarioWord {
    std::string text;
    bool quoted = false;
};

struct ScenarioLine {
    int number = 0;  // from 1
    std::vector<ScenarioWord> words;
};

// Far above any real script (the longest shipped one is a few kilobytes); a file past it is refused
// unread rather than held whole in memory.
inline constexpr std::uintmax_t kMostScenarioFileBytes = 16 * 1024 * 1024;

// The steps of a file, skipping blank and comment lines; nullopt with `error` set when a line has
// an unterminated quote or the file cannot be read (past kMostScenarioFileBytes, or no regular file).
std::optional<std::vector<ScenarioLine>> readScenario(const std::filesystem::path& file, std::string& error);
std::optional<std::vector<ScenarioLine>> parseScenario(const std::string& text, std::string& error);

}  // namespace br::app
