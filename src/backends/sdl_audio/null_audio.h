// Audio for tests and headless runs: plays nothing, remembers every request.
#pragma once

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

    void play(std::string_view clip, float volume) override { played_.push_back({std::string(clip), volume}); }
    void setMasterVolume(float volume) override { master_ = clampVolume(volume); }
    float masterVolume() const override { return master_; }
    void setPlayerVolume(float volume) override { player_ = clampVolume(volume); }
    float playerVolume() const override { return player_; }

    // Every play request since construction or the last clear(), oldest first.
    const std::vector<Played>& played() const { return played_; }
    void clear() { played_.clear(); }

private:
    std::vector<Played> played_;
    float master_ = 1.0f;
    float player_ = 1.0f;
};

}  // namespace br
