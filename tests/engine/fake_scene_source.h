// A scene source whose scenes are built by test code, and which can refuse a build index.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"

namespace br::engine::test {

class FakeSceneSource final : public SceneSource {
public:
    using Builder = std::function<std::vector<SceneObject*>(World&)>;

    void add(int buildIndex, Builder build) { scenes_[buildIndex] = {std::move(build), {}}; }
    // The build index is listed but its build fails with these problems. `partial` builds what a
    // loader would have built before finding them; it is discarded again, as a loader does.
    void refuse(int buildIndex, std::vector<std::string> problems, Builder partial = {}) {
        scenes_[buildIndex] = {std::move(partial), std::move(problems)};
    }

    bool has(int buildIndex) const override { return scenes_.count(buildIndex) != 0; }
    std::optional<std::vector<SceneObject*>> build(int buildIndex, World& world,
                                                   std::vector<std::string>& errors) override {
        ++builds;
        const Scene& scene = scenes_.at(buildIndex);
        std::vector<SceneObject*> roots;
        if (scene.build) roots = scene.build(world);
        if (scene.problems.empty()) return roots;
        world.discard(roots);
        errors.insert(errors.end(), scene.problems.begin(), scene.problems.end());
        return std::nullopt;
    }

    int builds = 0;

private:
    struct Scene {
        Builder build;
        std::vector<std::string> problems;
    };
    std::map<int, Scene> scenes_;
};

}  // namespace br::engine::test
