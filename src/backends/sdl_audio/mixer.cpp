/*
 * Adds one-shot voices and loops into a cleared buffer, then limits the sum. A voice in the list
 * always has samples left: start refuses empty clips and mix drops finished ones, so the
 * subtraction in mix cannot wrap below zero.
 */
#include "backends/sdl_audio/mixer.h"

#include <algorithm>

namespace br {

void Mixer::start(ClipSamples clip, float gain) {
    if (!clip || clip->empty()) return;
    if (voices_.size() == kMaxVoices) {
        // The furthest position marks the longest-playing voice; on a tie the one started first
        // goes.
        const auto oldest = std::max_element(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
            return a.position < b.position;
        });
        voices_.erase(oldest);
    }
    voices_.push_back(Voice{std::move(clip), 0, gain});
}

void Mixer::mix(float* out, std::size_t sampleCount, float master) {
    std::fill(out, out + sampleCount, 0.0f);
    for (Voice& voice : voices_) {
        const std::vector<float>& samples = *voice.clip;
        const std::size_t n = std::min(sampleCount, samples.size() - voice.position);
        const float gain = voice.gain * master;
        for (std::size_t i = 0; i < n; ++i) out[i] += samples[voice.position + i] * gain;
        voice.position += n;
    }
    loops_.mixInto(out, sampleCount, channels_, master);
    // Limiting waits until the loops are in, so it acts on the whole sum rather than on parts of
    // it.
    for (std::size_t i = 0; i < sampleCount; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->size(); });
}

}  // namespace br
