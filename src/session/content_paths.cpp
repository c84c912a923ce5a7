/*
 * Finds the running program and, from its place on disk, the game's content folder. The path from
 * executablePath feeds resolveContentDir, which returns the first source that applies. Only the
 * folders derived from the executable must hold a scenes.json to be taken.
 */
#include "session/content_paths.h"

#include <cstdlib>
#include <system_error>

namespace br::app {

namespace {
bool hasSceneList(const std::filesystem::path& dir) {
    // The error_code overload turns a missing or unreadable folder into false instead of an
    // exception.
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "scenes.json", ec);
}

#ifdef BR_INSTALLED_CONTENT_FROM_BIN
constexpr const char* kInstalledFromBin = BR_INSTALLED_CONTENT_FROM_BIN;
#else
constexpr const char* kInstalledFromBin = "../share/busroute/content";
#endif
}  // namespace

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    if (!argv0) return {};
    const auto made = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
    return ec ? std::filesystem::path() : made;
}

std::filesystem::path resolveContentDir(const std::optional<std::string>& fromCommandLine,
                                        const std::filesystem::path& executable) {
    if (fromCommandLine) return *fromCommandLine;
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("BUSROUTE_CONTENT"); env && *env) return env;
    if (!executable.empty()) {
        const auto bin = executable.parent_path();
        std::error_code ec;
        for (const auto& candidate : {bin / kInstalledFromBin, bin.parent_path() / "content"}) {
            // Folds the ".." steps: with the default path, /usr/bin/busroute leads to
            // /usr/share/busroute/content.
            const auto dir = std::filesystem::weakly_canonical(candidate, ec);
            if (!ec && hasSceneList(dir)) return dir;
        }
    }
#ifdef BR_SOURCE_CONTENT_DIR
    return BR_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace br::app
