// Sounds that play on and on (an engine's hum) while the game shapes them: louder or softer, played
// faster for a higher pitch, panned between the speakers. Each change is spread over the next
// buffer, so a sound followed every frame never clicks. Part of the Mixer, under its lock.
#pragma once

#include <cstddef>
#include <vector>

#include "backends/sdl_audio/mixer_types.h"

namespace br {

class LoopedVoices {
public:
    static constexpr std::size_t kMaxLoops = 8;
    LoopedVoices() { loops_.reserve(kMaxLoops); }

    // A clip of interleaved samples in `channels` channels; starts silent until shaped. A start
    // beyond kMaxLoops, or of an empty clip, is refused (false).
    bool start(int id, ClipSamples clip, int channels);
    // `rate` 1 plays the clip as recorded, 2 an octave up; `pan` -1 left .. 1 right.
    void shape(int id, float gain, float rate, float pan);
    void stop(int id);

    // Adds every loop into `out` (interleaved, `channels` channels), times `master`.
    void mixInto(float* out, std::size_t sampleCount, int channels, float master);
    std::size_t count() const { return loops_.size(); }

private:
    struct Loop {
        int id = 0;
        ClipSamples clip;
        int channels = 2;
        double position = 0;  // in frames
        float gain = 0, rate = 1, pan = 0;
        float leftGain = 0, rightGain = 0;  // as last mixed, ramped from
    };
    Loop* find(int id);
    std::vector<Loop> loops_;
};

}  // namespace br
