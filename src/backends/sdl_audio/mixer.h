// Sums the clips that are playing into one output buffer. Holds no lock of its own: SdlAudio keeps
// its main-thread calls and the audio thread's mix() apart with SDL's device lock.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "backends/sdl_audio/looped_voices.h"
#include "backends/sdl_audio/mixer_types.h"

namespace br {

class Mixer {
public:
    // Enough for every sound of a busy moment (coins picked in a row, a checkpoint, a click);
    // beyond it the voice that has played longest makes room.
    static constexpr std::size_t kMaxVoices = 32;

    // `channels`: the output's layout, interleaved.
    explicit Mixer(int channels = 2) : channels_(channels) { voices_.reserve(kMaxVoices); }

    // Starts a clip at a gain, panned `pan` (-1 left .. 1 right) at equal power, as loops are; the
    // clip's samples must match the output's channel layout. It keeps its pan to its end.
    void start(ClipSamples clip, float gain, float pan = 0);

    // Overwrites `out` with the sum of all voices, each times its gain and times `master`, limited
    // to [-1, 1]. Voices that reach their end are dropped. Allocates nothing.
    void mix(float* out, std::size_t sampleCount, float master);

    std::size_t voiceCount() const { return voices_.size(); }

    // Sounds that play until stopped, shaped as they play (see LoopedVoices); mixed with the rest.
    LoopedVoices& loops() { return loops_; }
    const LoopedVoices& loops() const { return loops_; }

private:
    struct Voice {
        ClipSamples clip;
        std::size_t position = 0;
        float left = 1.0f, right = 1.0f;  // gains; any layout but stereo plays every channel at `left`
    };
    std::vector<Voice> voices_;
    LoopedVoices loops_;
    int channels_;
};

}  // namespace br
