// The one rule for a path that content names (a scene file in the scene list, a sound clip in a
// scene): the checker and the code that opens the file at run time both apply it, so what passes
// `busroute check` is what the game will open, and nothing a scene names reaches outside content/.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/audio.h"
#include "platform/describe.h"

namespace br::engine {

// Sound clips: content/sounds/<clip>.wav.
inline constexpr ContentFolder kSoundClips{"sounds", ".wav"};
// Scene files and the scene list: paths relative to content/ itself, written with their extension.
inline constexpr ContentFolder kContentRoot{"", ""};

// Why `path`, written relative to `folder`, may not be used; nullopt when it may. A usable path is
// relative, holds no NUL and names a file that stays inside the folder when read as written
// ("a/../b" may step back within it): "is an absolute path; give it relative to the sounds folder",
// "leaves the content folder", "names no file", "holds a NUL character".
std::optional<std::string> contentPathProblem(std::string_view path, ContentFolder folder);

struct ContentFile {
    std::filesystem::path file;          // where the path leads, when `problem` is empty
    std::optional<std::string> problem;  // as above, or "leads outside the content folder, to X"
};

// The file `path` names in `folder` of `contentDir`, checked by the rule above and then on disk:
// with every symbolic link on the way resolved, it must still lie inside `contentDir`. A file that
// does not exist is not a problem here (its caller decides what a missing file means). Each call
// looks at the disk afresh, as a file about to be opened must be judged.
ContentFile resolveContentFile(const std::filesystem::path& contentDir, ContentFolder folder, std::string_view path);

// The audio service's way to the clips of `contentDir`: each name is judged afresh, as above.
ClipFinder soundClipFinder(std::filesystem::path contentDir);

// Where paths lead with every symbolic link resolved, as std::filesystem::weakly_canonical gives
// it (or the path itself, made lexically normal, when it cannot be resolved), for many paths in a
// few folders: each folder is resolved once, and a path in one that is no link itself leads to the
// folder's resolved path and its own name, which one look at the path (no link followed) tells.
// Make one per check or load, never keep one longer: a folder replaced by a link since would keep
// its old answer here.
class ResolvedPaths {
public:
    std::filesystem::path of(const std::filesystem::path& path);
    // As weakly_canonical(path, ec): `ec` set when the path cannot be resolved.
    std::filesystem::path of(const std::filesystem::path& path, std::error_code& ec);
    // As above for a path its caller has just looked at and found to be no link itself.
    std::filesystem::path ofNoLink(const std::filesystem::path& path, std::error_code& ec);

private:
    struct Folder {
        std::filesystem::path real;
        std::error_code error;
    };
    std::unordered_map<std::string, Folder> folders_;
};

// The same rule for many paths against one content folder, as a scene check or load asks it of
// every clip its objects name: the folder is resolved once, and each distinct path in a folder is
// looked at on disk once and its answer kept. Make one per check or load, never keep one longer: a
// file replaced by a link after it was judged keeps its old answer here (the code that opens a file
// calls resolveContentFile).
class ContentFileChecker {
public:
    explicit ContentFileChecker(std::filesystem::path contentDir);

    const ContentFile& resolve(ContentFolder folder, std::string_view path);
    // Each distinct folder and path asked about, in the order first asked.
    const std::vector<std::pair<ContentFolder, std::string>>& asked() const { return asked_; }

private:
    std::filesystem::path contentDir_;
    std::filesystem::path resolvedDir_;
    ResolvedPaths resolved_;
    std::unordered_map<std::string, ContentFile> judged_;  // by folder, extension and path
    std::vector<std::pair<ContentFolder, std::string>> asked_;
};

}  // namespace br::engine
