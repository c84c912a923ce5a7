// Scenes from the content folder: the scene list gives build indices, each scene file is checked
// completely and built only when it has no problem at all (docs/scene-files.md).
#pragma once

#include <utility>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <map>

#include "engine/scene_file/bounded_read.h"
#include "engine/scene_file/scene_list.h"
#include "engine/scene_file/scene_model.h"
#include "engine/scene_file/scene_reader.h"
#include "engine/world.h"

namespace br::engine {

// What tells a file's contents apart between looks: its size and time of change, both from one
// stat of it.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t changedNs = 0;  // since the epoch
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The texts of included files kept between loads: a file is read again only when its size or time of
// change differs, so reloading a scene reads only what was edited.
class IncludeCache {
public:
    // The text of `file`, from the disk when it changed since it was last read; false with `problem`
    // set as readBoundedFile sets it.
    bool text(const std::filesystem::path& file, std::uintmax_t maxBytes, std::string& text, std::string& problem);

    // A file handed out, as it was then: a model built from it holds while each is still so.
    struct Seen {
        std::filesystem::path file, leadsTo;
        FileStamp stamp;
        bool known = false;  // its size and time could be read
    };
    // The files handed out since the last call.
    std::vector<Seen> takeSeen() { return std::exchange(seen_, {}); }

private:
    std::vector<Seen> seen_;
    struct Entry {
        FileStamp stamp;
        std::string text;
    };
    std::map<std::filesystem::path, Entry> entries_;
};

// How a scene's includes are found: relative to the including file's folder, and, with a content
// folder, held to the rule of every content path (scene names are then relative to content/, as the
// scene list gives them). `cache`, when given, keeps the texts between loads.
scene_file::IncludeOpener includeOpener(const std::filesystem::path* contentDir, SceneFileLimits limits,
                                        IncludeCache* cache = nullptr);

class SceneFileSource final : public SceneSource {
public:
    // Reads `contentDir`/scenes.json now. A scene file is read and checked when it is first built,
    // and again whenever its size or modification time, or those of a file it includes, differ
    // from when it was last read, so an edited file takes effect on its next load; a reload of an
    // unchanged one builds from the model checked then, once each file its fields name is judged
    // as before. An included file unchanged since it was last read is taken from memory. Files
    // above the size limit are refused unread.
    explicit SceneFileSource(std::filesystem::path contentDir, SceneFileLimits limits = {});

    // Whether the scene list had no problem.
    bool ok() const { return list_.problems.empty(); }
    // The scene list's problems, one line each.
    const std::vector<std::string>& problems() const { return list_.problems; }
    const SceneList& list() const { return list_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

    bool has(int buildIndex) const override { return list_.find(buildIndex) != nullptr; }
    std::optional<std::vector<SceneObject*>> build(int buildIndex, World& world,
                                                   std::vector<std::string>& errors) override;
    // The checked model a build of the scene uses (read now when it is not kept, or no longer
    // holds): null with the problems appended when the file has any. A check that looks at the
    // built objects finds here which file wrote each.
    std::shared_ptr<const scene_file::SceneModel> model(int buildIndex, std::vector<std::string>& errors);

private:
    // A file's checked model and what identified the file when it was read.
    struct Checked {
        FileStamp stamp;
        std::vector<IncludeCache::Seen> included;
        std::shared_ptr<const scene_file::SceneModel> model;
    };
    std::shared_ptr<const scene_file::SceneModel> checkedModel(const SceneListEntry& entry,
                                                               std::vector<std::string>& errors);
    bool stillJudgedAlike(const scene_file::SceneModel& model) const;
    static bool includesUnchanged(const std::vector<IncludeCache::Seen>& included);

    std::filesystem::path contentDir_;
    SceneFileLimits limits_;
    SceneList list_;
    std::unordered_map<std::string, Checked> checked_;  // by the file's path
    IncludeCache includes_;
};

// Checks one scene file without building it: every problem, one line each, named by
// `displayName` (the path as given when empty). Empty when the file is fine. Without a content
// folder, the files its fields name are checked by their text alone.
std::vector<std::string> checkSceneFile(const std::filesystem::path& file, std::string_view displayName = {},
                                        const SceneFileLimits& limits = {});

// Checks the scene list and every scene file it names, with the files their fields name, exactly
// as loading them would.
std::vector<std::string> checkContent(const std::filesystem::path& contentDir, const SceneFileLimits& limits = {});

}  // namespace br::engine
