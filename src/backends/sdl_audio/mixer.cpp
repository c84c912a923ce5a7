/*
 * Adds one-shot voices and the loops into one float buffer. The pan is turned into left and right
 * gains once, in start; mix then advances each voice through its clip and removes those that have
 * ended.
 */
#include "backends/sdl_audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl_audio/equal_power_pan.h"

namespace br {

void Mixer::start(ClipSamples clip, float gain, float pan) {
    if (!clip || clip->empty()) return;
    if (voices_.size() == kMaxVoices) {
        const auto oldest = std::max_element(voices_.begin(), voices_.end(),
                                             [](const Voice& a, const Voice& b) { return a.position < b.position; });
        voices_.erase(oldest);
    }
    Voice v{std::move(clip), 0};
    panGains(gain, std::isfinite(pan) ? pan : 0.0f, v.left, v.right);
    voices_.push_back(std::move(v));
}

void Mixer::mix(float* out, std::size_t sampleCount, float master) {
    std::fill(out, out + sampleCount, 0.0f);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = *voice.clip;
        // Cannot underflow: start refuses empty clips and finished voices are erased at the end of
        // each mix.
        const std::size_t n = std::min(sampleCount, samples.size() - voice.position);
        const float left = voice.left * master, right = voice.right * master;
        // Positions count samples, not frames, so in stereo an even index is left and an odd one
        // right.
        if (channels_ == 2)
            for (std::size_t i = 0; i < n; ++i)
                out[i] += samples[voice.position + i] * ((voice.position + i) % 2 ? right : left);
        else
            for (std::size_t i = 0; i < n; ++i) out[i] += samples[voice.position + i] * left;
        voice.position += n;
    }
    loops_.mixInto(out, sampleCount, channels_, master);
    // Limits the whole sum, loops included: 0.8 + 0.7 comes out as 1.
    for (std::size_t i = 0; i < sampleCount; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->size(); });
}

}  // namespace br
