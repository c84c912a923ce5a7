#include <SDL.h>

#include <climits>
#include <cstring>
#include <memory>

#include "backends/sdl_audio/clip_sources.h"

namespace br {

// The whole file is converted in one SDL_AudioCVT pass. SDL 2.26's SDL_AudioStream drops a good part
// of a clip when it resamples a large buffer at once, and glitches when fed in chunks.
bool loadWavClip(const std::filesystem::path& file, SampleFormat format, std::vector<float>& samples,
                 std::string& error) {
    samples.clear();
    SDL_AudioSpec spec{};
    Uint8* raw = nullptr;
    Uint32 rawBytes = 0;
    if (!SDL_LoadWAV(file.c_str(), &spec, &raw, &rawBytes)) {
        error = SDL_GetError();
        return false;
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> owned(raw, &SDL_FreeWAV);

    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(format.channels), format.sampleRate) < 0) {
        error = std::string("cannot convert its sample format (") + SDL_GetError() + ")";
        return false;
    }

    // Only whole frames go in: a data chunk that ends mid-frame loses that last partial frame.
    const Uint32 frameBytes = static_cast<Uint32>(SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels);
    const Uint32 usable = frameBytes == 0 ? 0 : rawBytes - rawBytes % frameBytes;
    if (static_cast<unsigned long long>(usable) * static_cast<unsigned long long>(cvt.len_mult) > INT_MAX) {
        error = "the clip is too long to convert";
        return false;
    }
    cvt.len = static_cast<int>(usable);
    std::vector<Uint8> work(static_cast<std::size_t>(cvt.len) * static_cast<std::size_t>(cvt.len_mult));
    if (usable > 0) std::memcpy(work.data(), raw, usable);
    cvt.buf = work.data();
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("cannot convert its samples (") + SDL_GetError() + ")";
        return false;
    }
    const int converted = cvt.needed ? cvt.len_cvt : cvt.len;
    samples.resize(static_cast<std::size_t>(converted) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return true;
}

}  // namespace br
