/*
 * Turns a scenario file into numbered lines of words. readScenario loads the text under the size
 * cap and hands it to parseScenario, which walks each line once, character by character. An
 * unterminated quote ends the whole parse, and the lines gathered before it are not returned.
 */
#include "tools/scenario/scenario_script.h"

#include <sstream>

#include "engine/scene_file/bounded_read.h"

namespace br::app {

std::optional<std::vector<ScenarioLine>> readScenario(const std::filesystem::path& file, std::string& error) {
    std::string text, problem;
    if (engine::readCappedFile(file, kMostScenarioFileBytes, "scenario files", text, problem) !=
        engine::ReadResult::Read) {
        error = "the scenario file " + problem;
        return std::nullopt;
    }
    return parseScenario(text, error);
}

std::optional<std::vector<ScenarioLine>> parseScenario(const std::string& text, std::string& error) {
    std::vector<ScenarioLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines are dropped, so the number matches the one in an editor.
        ++number;
        // getline removes only the '\n'; the '\r' of a CRLF file would otherwise stick to the last
        // word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        ScenarioLine line{number, {}};
        size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t') {
                ++i;
            } else if (c == '#') {
                // Reached only where a word could start: `a #b` gives `a`, while `a#b` stays one
                // word.
                break;
            } else if (c == '"') {
                ScenarioWord word{"", true};
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    // Other backslashes stay as written, so "a\b" keeps its own.
                    if (raw[i] == '\\' && i + 1 < raw.size() && (raw[i + 1] == '"' || raw[i + 1] == '\\')) {
                        word.text += raw[i + 1];
                        i += 2;
                    } else if (raw[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        word.text += raw[i++];
                    }
                }
                if (!closed) {
                    error = "line " + std::to_string(number) + ": unterminated quote";
                    return std::nullopt;
                }
                // Pushed even when empty: "" is a word without text.
                line.words.push_back(std::move(word));
            } else {
                ScenarioWord word;
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word.text += raw[i++];
                line.words.push_back(std::move(word));
            }
        }
        if (!line.words.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace br::app
