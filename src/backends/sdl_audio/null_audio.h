// Audio for tests and headless runs: plays nothing, remembers every request (unless told not to,
// for a long run that nobody reads back).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backends/sdl_audio/audio_volume.h"
#include "platform/audio.h"

namespace br {

class NullAudio : public IAudio {
public:
    struct Played {
        std::string clip;
        float volume;  // as the caller asked, before any clamping
        friend bool operator==(const Played&, const Played&) = default;
    };

    void play(std::string_view clip, float volume) override {
        if (keep_) played_.push_back({std::string(clip), volume});
    }
    void setMasterVolume(float volume) override { master_ = clampVolume(volume); }
    float masterVolume() const override { return master_; }
    void setPlayerVolume(float volume) override { player_ = clampVolume(volume); }
    float playerVolume() const override { return player_; }

    // Loops are kept by number as last shaped, until stopped.
    struct Loop {
        std::string clip;
        float volume = 0, pitch = 1, pan = 0;
    };
    int startLoop(std::string_view clip) override {
        loops_[++lastLoop_] = Loop{std::string(clip)};
        return lastLoop_;
    }
    void shapeLoop(int loop, float volume, float pitch, float pan) override {
        if (auto it = loops_.find(loop); it != loops_.end()) it->second = {it->second.clip, volume, pitch, pan};
    }
    void stopLoop(int loop) override { loops_.erase(loop); }
    const std::map<int, Loop>& loops() const { return loops_; }

    // Every play request since construction or the last clear(), oldest first.
    const std::vector<Played>& played() const { return played_; }
    void clear() { played_.clear(); }
    void setKeeping(bool keep) {
        keep_ = keep;
        if (!keep) std::vector<Played>().swap(played_);
    }

private:
    bool keep_ = true;
    std::vector<Played> played_;
    std::map<int, Loop> loops_;
    int lastLoop_ = 0;
    float master_ = 1.0f;
    float player_ = 1.0f;
};

}  // namespace br
