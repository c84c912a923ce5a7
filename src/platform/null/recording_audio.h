// Audio for tests and headless runs: sounds nothing and keeps every request (unless told not to,
// for a long run that nobody reads back), one-shot plays with where a play of the world was heard
// from, and each loop as last shaped until it is stopped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "platform/audio_volume.h"

namespace br {

class RecordingAudio : public IAudio {
public:
    struct Played {
        std::string clip;
        float volume = 0;                           // as the caller asked, before any clamping
        std::optional<Heard> heard = std::nullopt;  // none for a plain play()
        friend bool operator==(const Played&, const Played&) = default;
    };

    // A recording stands in for a device that plays; a test makes it a machine without one.
    bool available() const override { return available_; }
    void setAvailable(bool available) { available_ = available; }
    // Loops are kept by number as last shaped, until stopped.
    struct Loop {
        std::string clip;
        float volume = 0, pitch = 1, pan = 0;
    };

    void play(std::string_view clip, float volume) override {
        if (keep_) played_.push_back({std::string(clip), volume, {}});
    }
    void playHeard(std::string_view clip, float volume, Heard heard) override {
        if (keep_) played_.push_back({std::string(clip), volume, heard});
    }
    void setMasterVolume(float volume) override { master_ = clampVolume(volume); }
    float masterVolume() const override { return master_; }
    void setPlayerVolume(float volume) override { player_ = clampVolume(volume); }
    float playerVolume() const override { return player_; }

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
    std::vector<std::string> clipsPlayed() const {
        std::vector<std::string> clips;
        for (const Played& p : played_) clips.push_back(p.clip);
        return clips;
    }
    void clear() { played_.clear(); }
    // Forgets the plays of one clip and says how many there were, keeping the others in order.
    int takePlays(std::string_view clip) {
        const auto before = played_.size();
        std::erase_if(played_, [clip](const Played& p) { return p.clip == clip; });
        return static_cast<int>(before - played_.size());
    }
    // Without keeping, nothing is remembered: a long run that nobody reads back holds no memory.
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
    bool available_ = true;
};

}  // namespace br
