#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "backends/sdl_audio/clip_sources.h"

namespace br {

namespace {

constexpr float kToneSeconds = 0.12f;
constexpr float kAttackSeconds = 0.005f;  // a ramp so the blip starts without a click
constexpr float kToneAmplitude = 0.3f;
constexpr int kSemitoneSpan = 24;

// FNV-1a: fixed across compilers and runs, unlike std::hash, so a name keeps its pitch.
std::uint32_t nameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

}  // namespace

float toneFrequency(std::string_view clip) {
    // One of 24 semitone steps up from 440 Hz: step 0 gives 440 Hz, step 12 gives 880 Hz and step
    // 23 about 1661 Hz.
    const int semitone = static_cast<int>(nameHash(clip) % kSemitoneSpan);
    return 440.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f);
}

std::vector<float> synthesiseTone(std::string_view clip, SampleFormat format) {
    const int frames = static_cast<int>(std::lround(kToneSeconds * static_cast<float>(format.sampleRate)));
    const int attackFrames = static_cast<int>(std::lround(kAttackSeconds * static_cast<float>(format.sampleRate)));
    const double step = 2.0 * std::numbers::pi * toneFrequency(clip) / format.sampleRate;

    std::vector<float> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(format.channels));
    for (int i = 0; i < frames; ++i) {
        // Linear rise, then a linear fall to silence at the last frame.
        const float envelope = i < attackFrames
                                   ? static_cast<float>(i) / static_cast<float>(attackFrames)
                                   : static_cast<float>(frames - 1 - i) / static_cast<float>(frames - 1 - attackFrames);
        const float value = kToneAmplitude * envelope * static_cast<float>(std::sin(step * i));
        for (int c = 0; c < format.channels; ++c)
            samples[static_cast<std::size_t>(i) * static_cast<std::size_t>(format.channels) +
                    static_cast<std::size_t>(c)] = value;
    }
    return samples;
}

}  // namespace br
