// A world with a recording device log and a journal, and helpers to build small hierarchies of
// recording components directly (no scene file).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "recorder.h"

namespace br::engine::test {

class WorldTest : public ::testing::Test {
protected:
    // Declared in this order so the world, whose destructor still runs steps, goes first.
    Journal journal;
    RecordingLog log;
    World world{Services{.log = &log}};

    SceneObject& object(std::string name, SceneObject* parent = nullptr) {
        return world.createObject(std::move(name), parent);
    }
    Recorder& recorder(SceneObject& o, std::string label = {}) {
        auto& r = world.addComponent<Recorder>(o);
        r.journal = &journal;
        r.label = std::move(label);
        return r;
    }
    // An object with one recorder journaling under the object's name.
    SceneObject& recorded(std::string name, SceneObject* parent = nullptr) {
        SceneObject& o = object(std::move(name), parent);
        recorder(o);
        return o;
    }
    static Recorder& rec(GameObject& o) { return *o.GetComponent<Recorder>(); }

    // Runs one frame with a "frame N" marker in the journal first.
    void frame(Flicks frameTime = kDefaultFrame) {
        journal.add("frame " + std::to_string(world.frameCount() + 1));
        world.step(frameTime);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    // Lines the runtime wrote as diagnostics.
    std::vector<std::string> diagnostics() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.starts_with(kDiagnosticPrefix)) out.push_back(line);
        return out;
    }
};

// The frame (from the "frame N" markers) in which `entry` first appears, or -1.
inline long frameOf(const std::vector<std::string>& entries, std::string_view entry) {
    long frame = 0;
    for (const auto& e : entries) {
        if (e.starts_with("frame ")) frame = std::stol(e.substr(6));
        if (e == entry) return frame;
    }
    return -1;
}

// Entries of `entries` that start with `prefix`, in order.
inline std::vector<std::string> only(const std::vector<std::string>& entries, std::string_view prefix) {
    std::vector<std::string> out;
    for (const auto& e : entries)
        if (e.starts_with(prefix)) out.push_back(e);
    return out;
}

}  // namespace br::engine::test
