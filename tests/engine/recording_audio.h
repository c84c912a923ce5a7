// Audio that sounds nothing and keeps every request: one-shot plays, with where a play of the
// world was heard from, and each loop as last shaped until it is stopped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"

namespace br::engine::test {

class RecordingAudio final : public IAudio {
public:
    struct Played {
        std::string clip;
        float volume = 0;
        std::optional<Heard> heard;  // none for a plain play()
    };
    struct Loop {
        std::string clip;
        float volume = 0, pitch = 0, pan = 0;
    };

    bool available() const override { return true; }
    void play(std::string_view clip, float volume) override { played.push_back({std::string(clip), volume, {}}); }
    void playHeard(std::string_view clip, float volume, Heard heard) override {
        played.push_back({std::string(clip), volume, heard});
    }
    void setMasterVolume(float) override {}
    float masterVolume() const override { return 1; }
    void setPlayerVolume(float) override {}
    float playerVolume() const override { return 1; }
    int startLoop(std::string_view clip) override {
        loops[++last] = {std::string(clip)};
        return last;
    }
    void shapeLoop(int loop, float volume, float pitch, float pan) override {
        if (auto it = loops.find(loop); it != loops.end()) it->second = {it->second.clip, volume, pitch, pan};
    }
    void stopLoop(int loop) override { loops.erase(loop); }

    std::vector<std::string> clipsPlayed() const {
        std::vector<std::string> clips;
        for (const Played& p : played) clips.push_back(p.clip);
        return clips;
    }

    std::vector<Played> played;
    std::map<int, Loop> loops;
    int last = 0;
};

}  // namespace br::engine::test
