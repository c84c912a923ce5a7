// Waits for SdlAudio's voices to finish on SDL's audio thread. The clips of the audio tests last a
// fraction of a second; the bound is there only to end a run whose device never consumes them, and
// is wide because a loaded machine may starve SDL's audio thread for a while.
#pragma once

#include <chrono>
#include <thread>

#include "backends/sdl_audio/sdl_audio.h"

namespace br::test {

inline bool waitUntilSilent(const SdlAudio& audio) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (audio.voicesPlaying() > 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace br::test
