/*
 * Turns scenes.json into a SceneList, gathering problems as text rather than stopping at the first
 * faulty entry. readSceneList fetches the text under the size limit and passes it to
 * parseSceneList, which checks each entry alone, then judges the indices together for gaps and
 * repeats, and last sorts what is kept. Usable scenes and problems can come back side by side, so
 * a caller has to look at `problems` to know whether the list was complete.
 */
#include "engine/scene_file/scene_list.h"

#include <algorithm>
#include <map>

#include "engine/scene_file/content_path.h"
#include "engine/scene_file/scene_json.h"

namespace br::engine {

namespace {

using scene_file::Json;

constexpr const char* kListFile = "scenes.json";

// Position first, then the name if it is a string, as in scenes[2] ("Menu"). It runs before the
// entry's shape is checked, so it must cope with an entry of any kind.
std::string entryLabel(size_t i, const Json& entry) {
    std::string label = "scenes[" + std::to_string(i) + "]";
    if (auto name = entry.find("name"); name && name->is_string())
        label += " (\"" + std::string(name->string()) + "\")";
    return label;
}

}  // namespace

// The pointer leads into `scenes` and lasts only until that vector changes. Null means no kept
// entry has the index, which includes entries dropped for a problem.
const SceneListEntry* SceneList::find(int index) const {
    for (const auto& e : scenes)
        if (e.index == index) return &e;
    return nullptr;
}

SceneList readSceneList(const std::filesystem::path& contentDir, const SceneFileLimits& limits) {
    std::string text, problem;
    const ReadResult read = readBoundedFile(contentDir / kListFile, limits.maxFileBytes, text, problem);
    if (read != ReadResult::Read) {
        SceneList list;
        // Only this outcome gets the folder added; the others keep the text readBoundedFile gave.
        if (read == ReadResult::Unreadable) problem += " in the content folder " + contentDir.string();
        list.problems.push_back(std::string(kListFile) + ": " + problem);
        return list;
    }
    return parseSceneList(std::move(text), contentDir);
}

SceneList parseSceneList(std::string text, const std::filesystem::path& contentDir) {
    SceneList list;
    auto problem = [&](const std::string& what) { list.problems.push_back(std::string(kListFile) + ": " + what); };

    scene_file::JsonDocument document;
    std::string error;
    if (!document.parse(std::move(text), error)) {
        problem(error);
        return list;
    }
    const Json doc = document.root();
    const auto found = doc.find("scenes");
    if (!found || !found->is_array()) {
        problem("expected an object with a \"scenes\" array");
        return list;
    }
    ContentFileChecker contentFiles(contentDir);
    for (const auto [key, value] : doc.members())
        if (key != "scenes") problem("unknown key \"" + std::string(key) + "\"");

    // Index -> position in "scenes" of its first entry; entries whose index repeats are dropped.
    std::map<int, size_t> firstAt;
    std::map<int, bool> repeated;
    std::vector<std::pair<size_t, SceneListEntry>> good;
    const Json scenes = *found;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const Json entry = scenes[i];
        const std::string label = entryLabel(i, entry);
        if (!entry.is_object()) {
            problem(label + ": expected an object with \"index\", \"name\" and \"file\"");
            continue;
        }
        // Cleared instead of leaving the loop, so a single run reports everything wrong with an
        // entry.
        bool fine = true;
        for (const auto [key, value] : entry.members())
            if (key != "index" && key != "name" && key != "file") {
                problem(label + ": unknown key \"" + std::string(key) + "\"");
                fine = false;
            }
        SceneListEntry e;
        const auto index = entry.find("index");
        if (!index || !index->is_number_integer()) {
            problem(label + ": \"index\" must be an integer");
            fine = false;
        } else if (index->integer() < 0 || index->integer() > kMostBuildIndex) {
            problem(label + ": index " + index->dump() + " is out of range; build indices run from 0");
            fine = false;
        } else {
            // The range check above has bounded the value by kMostBuildIndex, so narrowing it to
            // int loses nothing.
            e.index = static_cast<int>(index->integer());
            if (auto it = firstAt.find(e.index); it != firstAt.end()) {
                problem(label + ": build index " + std::to_string(e.index) + " is repeated (first in scenes[" +
                        std::to_string(it->second) + "])");
                repeated[e.index] = true;
                fine = false;
            } else {
                // Recorded even if the name or file below turns out bad. Otherwise a broken
                // entry's index would also be reported as missing.
                firstAt[e.index] = i;
            }
        }
        const auto name = entry.find("name");
        if (!name || !name->is_string() || name->string().empty()) {
            problem(label + ": \"name\" must be a non-empty string");
            fine = false;
        } else {
            e.name = std::string(name->string());
        }
        const auto file = entry.find("file");
        if (!file || !file->is_string()) {
            problem(label + ": \"file\" must be a string, a path relative to the content folder");
            fine = false;
        } else {
            e.file = std::string(file->string());
            ContentFile found = contentFiles.resolve(kContentRoot, e.file);
            if (found.problem) {
                problem(label + ": file \"" + e.file + "\" " + *found.problem);
                fine = false;
            } else {
                e.path = std::move(found.file);
                // With an error code the check does not throw; a file that cannot be examined is
                // reported like one that does not exist.
                std::error_code ec;
                if (!std::filesystem::is_regular_file(e.path, ec)) {
                    problem(label + ": file \"" + e.file + "\" does not exist");
                    fine = false;
                }
            }
        }
        if (fine) good.emplace_back(i, std::move(e));
    }

    if (!firstAt.empty()) {
        // One line per run of missing indices.
        int expected = 0;
        // The map runs in ascending order and `expected` is the next index due. For 0, 1, 4, 6: at
        // 4 it is 2, so "2 to 3" are missing; at 6 it is 5, so 5 alone is missing.
        for (const auto& [index, at] : firstAt) {
            if (index > expected + 1)
                problem("build indices " + std::to_string(expected) + " to " + std::to_string(index - 1) +
                        " are missing; indices run from 0 without gaps");
            else if (index == expected + 1)
                problem("build index " + std::to_string(expected) + " is missing; indices run from 0 without gaps");
            expected = index + 1;
        }
    }
    // The first entry of a repeated index was already in `good` when its double turned up, so
    // repeats can be dropped only here.
    for (auto& [at, e] : good)
        if (!repeated.count(e.index)) list.scenes.push_back(std::move(e));
    std::sort(list.scenes.begin(), list.scenes.end(),
              [](const SceneListEntry& a, const SceneListEntry& b) { return a.index < b.index; });
    return list;
}

}  // namespace br::engine
