/*
 * Walks the command line once and returns a message for the first path option whose next word
 * looks like another option, or nullopt; it changes nothing and opens nothing.
 */
#include "session/path_options.h"

#include <string_view>

namespace br::app {

std::optional<std::string> optionLookingPathValue(int argc, const char* const* argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--") break;  // what follows is no option
        bool takesPath = false;
        for (const char* option : kPathOptions) takesPath = takesPath || word == option;
        if (!takesPath) continue;
        const std::string_view value = argv[i + 1];
        // An empty word or a lone "-" counts as a value. The ++i then steps over the value, so it
        // is not itself read as an option.
        if (value.size() < 2 || value[0] != '-') {
            ++i;
            continue;
        }
        std::string problem(word);
        problem += ": \"";
        problem += value;
        problem += "\" looks like an option, not a ";
        problem += word == "--data-dir" || word == "--content" ? "folder" : "file";
        problem += "; give the path after ";
        problem += word;
        problem += ", or write ";
        problem += word;
        problem += "=";
        problem += value;
        problem += " if that is its name";
        return problem;
    }
    return std::nullopt;
}

}  // namespace br::app
