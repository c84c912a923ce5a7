/*
 * Returns the first content folder that applies, in a fixed order; only the one found beside the
 * executable is tested for a scene list, the others are returned unchecked.
 */
#include "app/content_paths.h"

#include <cstdlib>
#include <system_error>

namespace br::app {

namespace {
// With an error_code, a missing or unreadable folder gives a plain false instead of an exception.
bool hasSceneList(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_regular_file(dir / "scenes.json", ec);
}
}  // namespace

std::filesystem::path resolveContentDir(const std::optional<std::string>& fromCommandLine, const char* argv0) {
    if (fromCommandLine) return *fromCommandLine;
    if (const char* env = std::getenv("BUSROUTE_CONTENT"); env && *env) return env;
    std::error_code ec;
    if (argv0) {
        const auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec);
        if (!ec) {
            const auto beside = exe.parent_path().parent_path() / "content";
            if (hasSceneList(beside)) return beside;
        }
    }
#ifdef BR_SOURCE_CONTENT_DIR
    return BR_SOURCE_CONTENT_DIR;
#else
    return "content";
#endif
}

}  // namespace br::app
