// Options that take a path, checked before the command line is parsed: `--data-dir --headless`
// would otherwise take the next option as a folder name and make a folder "--headless".
#pragma once

#include <optional>
#include <string>

namespace br::app {

// The options whose value is a file or folder name.
inline constexpr const char* kPathOptions[] = {"--data-dir", "--content", "--ad-settings", "--screenshot"};

// The problem with the first path option (as a separate word, "--data-dir VALUE") whose value starts
// with a dash, or nullopt. A name that really starts with one is given as "--data-dir=VALUE".
std::optional<std::string> optionLookingPathValue(int argc, const char* const* argv);

}  // namespace br::app
