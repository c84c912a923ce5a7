/*
 * Decides whether a path named by content may be used, first by its text and then by where it
 * leads on disk. Both resolveContentFile and ContentFileChecker go through judge(), so they apply
 * the same rule; they differ in how long the answers last. The first starts with an empty
 * ResolvedPaths on each call, while the checker keeps one along with the finished verdicts.
 */
#include "engine/scene_file/content_path.h"

#include <system_error>

namespace br::engine {

namespace {

std::string folderName(ContentFolder folder) {
    return folder.folder.empty() ? std::string("content") : std::string(folder.folder);
}

bool isInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    const std::filesystem::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

// The path with every symbolic link resolved, as far as it exists; `path` itself when it cannot be
// resolved at all (then the caller's own open fails on it).
std::filesystem::path resolved(const std::filesystem::path& path) {
    std::error_code ec;
    auto real = std::filesystem::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : real;
}

ContentFile judge(const std::filesystem::path& contentDir, const std::filesystem::path& resolvedDir,
                  ContentFolder folder, std::string_view path, ResolvedPaths& paths) {
    ContentFile out;
    // The text is judged before the disk is touched, and before the extension is added: "" would
    // otherwise become ".wav" and pass for a file name.
    if ((out.problem = contentPathProblem(path, folder))) return out;
    std::string name{path};
    name += folder.extension;
    const std::filesystem::path base = folder.folder.empty() ? contentDir : contentDir / folder.folder;
    // With kSoundClips, "doors/../bell" becomes sounds/bell.wav. Collapsing the ".." here keeps
    // the file opened the same as the one the text check read, even if "doors" is a link.
    const std::filesystem::path file = base / std::filesystem::path(name).lexically_normal();
    const std::filesystem::path real = paths.of(file);
    // Measured against the whole content folder, not the subfolder, so a link from sounds to
    // another place within content is allowed.
    if (!isInside(real, resolvedDir)) {
        out.problem = "leads outside the content folder, to " + real.string();
        return out;
    }
    out.file = file;
    return out;
}

}  // namespace

std::optional<std::string> contentPathProblem(std::string_view path, ContentFolder folder) {
    if (path.find('\0') != std::string_view::npos) return "holds a NUL character";
    const std::filesystem::path p{std::string(path)};
    if (p.has_root_path()) return "is an absolute path; give it relative to the " + folderName(folder) + " folder";
    const std::filesystem::path normal = p.lexically_normal();
    // "a/.." collapses to "." and "a/" has no last element, so both name no file.
    if (normal.empty() || normal == "." || !normal.has_filename()) return "names no file";
    // In a normalised relative path any ".." that could not be cancelled stands at the front, so
    // the first element is enough: "a/../../b" becomes "../b" and is refused.
    if (*normal.begin() == "..") return "leaves the " + folderName(folder) + " folder";
    return std::nullopt;
}

std::filesystem::path ResolvedPaths::of(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path real = of(path, ec);
    return ec ? path.lexically_normal() : real;
}

std::filesystem::path ResolvedPaths::of(const std::filesystem::path& path, std::error_code& ec) {
    ec.clear();
    const std::filesystem::path name = path.filename();
    // "." and ".." in the last place, or no name at all, are left to the full resolution.
    if (name.empty() || name == "." || name == "..") return std::filesystem::weakly_canonical(path, ec);
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, statusError);
    // A path that does not exist may be reported with an error as well, yet it is certainly no
    // link, so it can still take the short way through its folder.
    const bool missing = status.type() == std::filesystem::file_type::not_found;
    if (std::filesystem::is_symlink(status) || (statusError && !missing))
        return std::filesystem::weakly_canonical(path, ec);
    return ofNoLink(path, ec);
}

std::filesystem::path ResolvedPaths::ofNoLink(const std::filesystem::path& path, std::error_code& ec) {
    ec.clear();
    const std::filesystem::path name = path.filename();
    // Checked again because callers may come here directly; joining ".." to the resolved folder
    // would give a path that is not resolved.
    if (name.empty() || name == "." || name == "..") return std::filesystem::weakly_canonical(path, ec);
    const std::filesystem::path folder = path.parent_path();
    auto found = folders_.find(folder.native());
    if (found == folders_.end()) {
        Folder resolvedFolder;
        // A failure is stored beside the path, so each later path in the same folder reports the
        // same error without another try.
        resolvedFolder.real = std::filesystem::weakly_canonical(folder, resolvedFolder.error);
        found = folders_.emplace(folder.native(), std::move(resolvedFolder)).first;
    }
    ec = found->second.error;
    return ec ? std::filesystem::path() : found->second.real / name;
}

ContentFile resolveContentFile(const std::filesystem::path& contentDir, ContentFolder folder, std::string_view path) {
    ResolvedPaths paths;
    return judge(contentDir, resolved(contentDir), folder, path, paths);
}

// resolvedDir_ is computed from contentDir_, not from the moved-from parameter, so contentDir_
// must stay declared first.
ContentFileChecker::ContentFileChecker(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), resolvedDir_(resolved(contentDir_)) {}

const ContentFile& ContentFileChecker::resolve(ContentFolder folder, std::string_view path) {
    // Neither the folder nor the extension holds a NUL, so the key names one triple; a path with a
    // NUL of its own comes last and is refused by its text anyway.
    std::string key;
    key.reserve(folder.folder.size() + folder.extension.size() + path.size() + 2);
    key.append(folder.folder).append(1, '\0').append(folder.extension).append(1, '\0').append(path);
    auto found = judged_.find(key);
    if (found == judged_.end()) {
        // Refusals are kept like successes, and the reference returned below survives later
        // insertions because unordered_map does not move its elements.
        found = judged_.emplace(std::move(key), judge(contentDir_, resolvedDir_, folder, path, resolved_)).first;
        asked_.emplace_back(folder, std::string(path));
    }
    return found->second;
}

ClipFinder soundClipFinder(std::filesystem::path contentDir) {
    return [dir = std::move(contentDir)](std::string_view clip) {
        ContentFile found = resolveContentFile(dir, kSoundClips, clip);
        return ClipFile{std::move(found.file), std::move(found.problem)};
    };
}

}  // namespace br::engine
