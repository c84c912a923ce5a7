/*
 * Resolves a reference path such as "Canvas/HUD" or "../#2" to an object's position in the model.
 * The walk takes one segment at a time, starting at the scene or, for a path beginning with a dot,
 * at the object holding the reference. kScene stands for the place above the roots, which lets the
 * child helpers treat roots like any other children. The first bad segment ends the walk with -1
 * and a message.
 */
#include "engine/scene_file/scene_paths.h"

#include <charconv>

namespace br::engine::scene_file {

namespace {
constexpr size_t kIndexFrom = 16;  // children beyond which a name index pays for itself
}

int PathResolver::childCount(int parent) const {
    const auto& list = parent == kScene ? model_.roots : model_.objects[static_cast<size_t>(parent)].children;
    return static_cast<int>(list.size());
}

int PathResolver::childAt(int parent, int index) const {
    const auto& list = parent == kScene ? model_.roots : model_.objects[static_cast<size_t>(parent)].children;
    return list[static_cast<size_t>(index)];
}

// Among siblings of the same name the first wins on both routes: the scan returns at it, and
// try_emplace keeps the entry already there.
int PathResolver::childNamed(int parent, std::string_view name) const {
    const auto& list = parent == kScene ? model_.roots : model_.objects[static_cast<size_t>(parent)].children;
    if (list.size() < kIndexFrom) {
        for (int i : list)
            if (model_.objects[static_cast<size_t>(i)].name == name) return i;
        return -1;
    }
    // The index is filled on the first lookup under this parent and reused afterwards, so the
    // model's names and child lists must not change once resolving has begun.
    auto [it, fresh] = byName_.try_emplace(parent);
    if (fresh)
        for (int i : list) it->second.try_emplace(model_.objects[static_cast<size_t>(i)].name, i);
    auto found = it->second.find(name);
    return found == it->second.end() ? -1 : found->second;
}

int PathResolver::resolve(std::string_view path, int holder, std::string& problem) const {
    const auto quoted = [&] {
        std::string q(1, '"');  // appended rather than "\"" + ..., which g++ 12 warns about wrongly
        q += path;
        q += '"';
        return q;
    };
    if (path.empty()) {
        problem = "dangling reference \"\": an empty path names no object (use null for none)";
        return -1;
    }
    const bool relative = path.front() == '.';
    int at = relative ? holder : kScene;
    std::string_view rest = path;
    while (true) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        // Catches a leading, doubled or trailing slash: "/A", "A//B" and "A/" each yield an empty
        // part.
        if (part.empty()) {
            problem = "dangling reference " + quoted() + ": empty segment";
            return -1;
        }
        if (part == ".") {
            if (!relative) {
                problem = "dangling reference " + quoted() + ": \".\" only starts a relative path";
                return -1;
            }
        } else if (part == "..") {
            if (at == kScene) {
                problem = "dangling reference " + quoted() + ": \"..\" goes above the scene's roots";
                return -1;
            }
            // From a root this leads to the scene itself, so "../HUD" held by a root finds the
            // root named HUD.
            at = model_.objects[static_cast<size_t>(at)].parent;
        } else if (part.front() == '#' && part.size() > 1) {
            int index = 0;
            // The number must fill the whole part: "#1x" stops early and is refused, and "#-1"
            // parses but fails the sign test. A lone "#" never gets here and is looked up as a
            // name.
            const auto [end, ec] = std::from_chars(part.data() + 1, part.data() + part.size(), index);
            if (ec != std::errc{} || end != part.data() + part.size() || index < 0) {
                problem = "dangling reference " + quoted() + ": \"" + std::string(part) +
                          "\" is not a child index (#0, #1, ...)";
                return -1;
            }
            // Valid indices end at count - 1, so with two children "#2" is refused.
            const int count = childCount(at);
            if (index >= count) {
                const std::string owner =
                    at == kScene ? "the scene has " + std::to_string(count) + (count == 1 ? " root" : " roots")
                                 : objectPath(model_, at) + " has " + std::to_string(count) +
                                       (count == 1 ? " child" : " children");
                problem = "index out of range in " + quoted() + ": " + owner;
                return -1;
            }
            at = childAt(at, index);
        } else if (relative && rest.data() == path.data()) {
            // Only the first segment still shares its start with `path`, so ".hud" is refused
            // there but can be an ordinary child name further on.
            problem = "dangling reference " + quoted() + ": a relative path starts with \"./\" or \"../\"";
            return -1;
        } else {
            const int next = childNamed(at, part);
            if (next < 0) {
                problem = "dangling reference " + quoted() + ": no such object";
                return -1;
            }
            at = next;
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    // A path may pass through the scene but not end there, as ".." from a root would.
    if (at == kScene) {
        problem = "dangling reference " + quoted() + ": names the scene, not an object";
        return -1;
    }
    return at;
}

}  // namespace br::engine::scene_file
