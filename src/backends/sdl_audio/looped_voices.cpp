/*
 * Mixes looping clips into an interleaved float buffer, resampling each by linear interpolation. A
 * loop enters silent through start, takes its target gain, rate and pan from shape, and is read by
 * mixInto at a fractional frame position that wraps at the clip's end. The gains reached at the
 * end of one buffer stay in the loop as the start of the next buffer's ramp.
 */
#include "backends/sdl_audio/looped_voices.h"

#include <algorithm>
#include <cmath>

#include "backends/sdl_audio/equal_power_pan.h"

namespace br {

LoopedVoices::Loop* LoopedVoices::find(int id) {
    for (Loop& l : loops_)
        if (l.id == id) return &l;
    return nullptr;
}

bool LoopedVoices::start(int id, ClipSamples clip, int channels) {
    // At least one whole frame is required, because mixInto takes a remainder by the clip's frame
    // count.
    if (!clip || channels < 1 || clip->size() < static_cast<std::size_t>(channels)) return false;
    // An id already looping counts as started and keeps its clip, position and gains, even when
    // all slots are taken.
    if (find(id)) return true;
    if (loops_.size() == kMaxLoops) return false;
    Loop l;
    l.id = id;
    l.clip = std::move(clip);
    l.channels = channels;
    loops_.push_back(std::move(l));
    return true;
}

void LoopedVoices::shape(int id, float gain, float rate, float pan) {
    Loop* l = find(id);
    if (!l) return;
    l->gain = std::isfinite(gain) ? std::max(0.0f, gain) : 0.0f;
    // The positive lower bound keeps the position moving forward; NaN or infinity falls back to
    // the recorded pitch.
    l->rate = std::isfinite(rate) ? std::clamp(rate, 0.05f, 8.0f) : 1.0f;
    l->pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
}

void LoopedVoices::stop(int id) {
    std::erase_if(loops_, [id](const Loop& l) { return l.id == id; });
}

void LoopedVoices::mixInto(float* out, std::size_t sampleCount, int channels, float master) {
    if (channels < 1) return;
    const std::size_t frames = sampleCount / static_cast<std::size_t>(channels);
    for (Loop& l : loops_) {
        const std::vector<float>& s = *l.clip;
        const std::size_t clipFrames = s.size() / static_cast<std::size_t>(l.channels);
        float left = 0, right = 0;
        panGains(l.gain * master, l.pan, left, right);
        for (std::size_t f = 0; f < frames; ++f) {
            // Reaches 1 on the last frame: from gain 0 to 0.5 over five frames gives 0, 0.125,
            // 0.25, 0.375, 0.5. A one-frame buffer goes straight to the target, which avoids
            // dividing by zero.
            const float t = frames > 1 ? static_cast<float>(f) / static_cast<float>(frames - 1) : 1.0f;
            const float gl = l.leftGain + (left - l.leftGain) * t;
            const float gr = l.rightGain + (right - l.rightGain) * t;
            const auto at = static_cast<std::size_t>(l.position);
            // The last frame blends into frame 0, so the seam is interpolated too: in a 4-frame
            // clip, position 3.5 mixes frames 3 and 0 equally.
            const auto next = (at + 1) % clipFrames;
            const float frac = static_cast<float>(l.position - static_cast<double>(at));
            for (int c = 0; c < channels; ++c) {
                // Output channels beyond the clip's own repeat its last one, so a mono clip
                // reaches both speakers.
                const int from = std::min(c, l.channels - 1);
                const float a = s[at * static_cast<std::size_t>(l.channels) + static_cast<std::size_t>(from)];
                const float b = s[next * static_cast<std::size_t>(l.channels) + static_cast<std::size_t>(from)];
                const float v = a + (b - a) * frac;
                // Stereo takes the pan; any other layout plays every channel at the left's gain.
                const float g = channels == 2 && c == 1 ? gr : gl;
                out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] += v * g;
            }
            l.position += l.rate;
            // One step can pass a short clip's end more than once: with 3 frames, position 2 at
            // rate 8 becomes 10, which wraps to 1.
            if (l.position >= static_cast<double>(clipFrames))
                l.position = std::fmod(l.position, static_cast<double>(clipFrames));
        }
        l.leftGain = left;
        l.rightGain = right;
    }
}

}  // namespace br
