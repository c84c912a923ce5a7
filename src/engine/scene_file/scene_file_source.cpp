#include "engine/scene_file/scene_file_source.h"

#include <algorithm>

#include <memory>
#include <optional>
#include <system_error>

#include <sys/stat.h>

#include "engine/scene_file/bounded_read.h"
#include "engine/scene_file/content_path.h"
#include "engine/scene_file/scene_builder.h"

namespace br::engine {

namespace {

FileStamp stampFrom(const struct stat& st) {
    return {static_cast<std::uintmax_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

// The stamp of a regular file, links followed as opening it follows them; nullopt for anything
// else or a file that cannot be looked at (whose read then says what is wrong).
std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return stampFrom(st);
}

// Reads and checks a file into `model`; false with the problems appended. Files that fields name are
// checked on disk when `contentDir` is given.
bool readSceneFile(const std::filesystem::path& file, const std::string& name, const SceneFileLimits& limits,
                   const std::filesystem::path* contentDir, scene_file::SceneModel& model,
                   std::vector<std::string>& problems, IncludeCache* cache = nullptr) {
    std::string text, problem;
    if (readBoundedFile(file, limits.maxFileBytes, text, problem) != ReadResult::Read) {
        problems.push_back(name + ": " + problem);
        return false;
    }
    const scene_file::IncludeOpener opener = includeOpener(contentDir, limits, cache);
    return scene_file::readScene(std::move(text), name, model, problems, contentDir, &opener, file);
}

}  // namespace

bool IncludeCache::text(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& text,
                        std::string& problem) {
    const std::optional<FileStamp> stamp = stampOf(file);
    if (stamp && stamp->size <= maxBytes) {
        auto found = entries_.find(file);
        if (found != entries_.end() && found->second.stamp == *stamp) {
            text = found->second.text;
            std::error_code ec;
            seen_.push_back({file, std::filesystem::weakly_canonical(file, ec), *stamp, !ec});
            return true;
        }
    }
    if (readBoundedFile(file, maxBytes, text, problem) != ReadResult::Read) {
        entries_.erase(file);
        return false;
    }
    const bool known = stamp && text.size() == stamp->size;
    if (known) entries_[file] = Entry{*stamp, text};
    std::error_code ec;
    seen_.push_back({file, std::filesystem::weakly_canonical(file, ec), stamp.value_or(FileStamp{}), known && !ec});
    return true;
}

scene_file::IncludeOpener includeOpener(const std::filesystem::path* contentDir, SceneFileLimits limits,
                                        IncludeCache* cache) {
    // One opener serves one read: the content folder is resolved once for all its includes.
    std::shared_ptr<ContentFileChecker> content;
    if (contentDir) content = std::make_shared<ContentFileChecker>(*contentDir);
    return [content, limits, cache](const scene_file::IncludedFile& from, std::string_view file) {
        scene_file::IncludedFile out;
        const std::filesystem::path written{std::string(file)};
        if (file.find('\0') != std::string_view::npos) {
            out.problem = "holds a NUL character";
            return out;
        }
        if (written.has_root_path()) {
            out.problem = "is an absolute path; give it relative to the folder of " + from.name;
            return out;
        }
        const std::filesystem::path joined = std::filesystem::path(from.name).parent_path() / written;
        out.name = joined.lexically_normal().generic_string();
        if (content) {
            const ContentFile& found = content->resolve(kContentRoot, joined.generic_string());
            if (found.problem) {
                out.problem = *found.problem;
                return out;
            }
            out.path = found.file;
        } else {
            // Without a content folder there is no folder to stay in; the text must still name a file.
            if (!written.lexically_normal().has_filename()) {
                out.problem = "names no file";
                return out;
            }
            out.path = from.path.parent_path() / written;
        }
        std::error_code ec;
        if (!std::filesystem::exists(out.path, ec)) {
            out.problem = "does not exist";
            return out;
        }
        const bool read =
            cache ? cache->text(out.path, limits.maxFileBytes, out.text, out.problem)
                  : readBoundedFile(out.path, limits.maxFileBytes, out.text, out.problem) == ReadResult::Read;
        if (!read && out.problem.empty()) out.problem = "cannot be read";
        return out;
    };
}

// list_ is read from the members, not the parameters, because contentDir has been moved from by
// then. This needs contentDir_ and limits_ to stay declared before list_.
SceneFileSource::SceneFileSource(std::filesystem::path contentDir, SceneFileLimits limits)
    : contentDir_(std::move(contentDir)), limits_(limits), list_(readSceneList(contentDir_, limits_)) {}

std::optional<std::vector<SceneObject*>> SceneFileSource::build(int buildIndex, World& world,
                                                                std::vector<std::string>& errors) {
    const SceneListEntry* entry = list_.find(buildIndex);
    if (!entry) {
        errors.push_back("scenes.json: has no build index " + std::to_string(buildIndex));
        return std::nullopt;
    }
    const auto model = checkedModel(*entry, errors);
    if (!model) return std::nullopt;
    return scene_file::buildScene(*model, world, entry->file, errors);
}

std::shared_ptr<const scene_file::SceneModel> SceneFileSource::model(int buildIndex, std::vector<std::string>& errors) {
    const SceneListEntry* entry = list_.find(buildIndex);
    if (!entry) {
        errors.push_back("scenes.json: has no build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return checkedModel(*entry, errors);
}

// Whether every file the model names would pass again, leading where it led: one replaced by a
// link out of the content folder since is caught by reading the scene afresh.
bool SceneFileSource::stillJudgedAlike(const scene_file::SceneModel& model) const {
    ContentFileChecker files(contentDir_);
    for (const auto& named : model.contentFiles)
        if (files.resolve(named.content(), named.path).problem) return false;
    return true;
}

// Whether every file the scene included is as it was when read, and still leads where it led.
bool SceneFileSource::includesUnchanged(const std::vector<IncludeCache::Seen>& included) {
    // One look at each file, not following it: a file that is no link is stamped by that look and
    // leads where its folder leads; only a link takes a second look, through it.
    ResolvedPaths paths;
    for (const IncludeCache::Seen& seen : included) {
        struct stat st {};
        if (::lstat(seen.file.c_str(), &st) != 0) return false;
        std::error_code whereError;
        std::filesystem::path leadsTo;
        if (S_ISLNK(st.st_mode)) {
            if (stampOf(seen.file) != seen.stamp) return false;
            leadsTo = paths.of(seen.file, whereError);
        } else {
            if (!S_ISREG(st.st_mode) || stampFrom(st) != seen.stamp) return false;
            leadsTo = paths.ofNoLink(seen.file, whereError);
        }
        if (whereError || leadsTo != seen.leadsTo) return false;
    }
    return true;
}

std::shared_ptr<const scene_file::SceneModel> SceneFileSource::checkedModel(const SceneListEntry& entry,
                                                                            std::vector<std::string>& errors) {
    // A file that cannot be looked at is read as ever, so the read names what is wrong.
    const std::optional<FileStamp> stamp = stampOf(entry.path);
    const std::string key = entry.path.string();
    if (stamp)
        if (auto it = checked_.find(key); it != checked_.end() && it->second.stamp == *stamp &&
                                          includesUnchanged(it->second.included) && stillJudgedAlike(*it->second.model))
            return it->second.model;
    checked_.erase(key);
    auto model = std::make_shared<scene_file::SceneModel>();
    includes_.takeSeen();
    const bool read = readSceneFile(entry.path, entry.file, limits_, &contentDir_, *model, errors, &includes_);
    std::vector<IncludeCache::Seen> included = includes_.takeSeen();
    if (!read) return nullptr;
    const bool allKnown = std::all_of(included.begin(), included.end(), [](const auto& s) { return s.known; });
    if (stamp && allKnown) checked_[key] = {*stamp, std::move(included), model};
    return model;
}

std::vector<std::string> checkSceneFile(const std::filesystem::path& file, std::string_view displayName,
                                        const SceneFileLimits& limits) {
    std::vector<std::string> problems;
    scene_file::SceneModel model;
    readSceneFile(file, displayName.empty() ? file.generic_string() : std::string(displayName), limits, nullptr, model,
                  problems);
    return problems;
}

std::vector<std::string> checkContent(const std::filesystem::path& contentDir, const SceneFileLimits& limits) {
    SceneList list = readSceneList(contentDir, limits);
    std::vector<std::string> problems = list.problems;
    // Entries the list check dropped are not opened; they show up only through the list's own
    // lines, copied in first.
    for (const auto& entry : list.scenes) {
        scene_file::SceneModel model;
        readSceneFile(entry.path, entry.file, limits, &contentDir, model, problems);
    }
    return problems;
}

}  // namespace br::engine
