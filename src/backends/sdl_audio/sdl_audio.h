// Sound through an SDL2 audio device: clips from content/sounds/<clip>.wav, or a tone made up for
// the clip when it has no file, mixed at the source volume times the player's volume times the master volume.
//
// Works under SDL_AUDIODRIVER=dummy for headless runs. When no device can be opened it writes one
// diagnostic line and stays silent, as the null audio does.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "backends/sdl_audio/clip_sources.h"
#include "backends/sdl_audio/mixer.h"
#include "platform/audio.h"
#include "platform/device_log.h"

namespace br {

class SdlAudio : public IAudio {
public:
    // `findClip` says where a clip's file lies (the game's content/sounds/, by the content rule).
    SdlAudio(IDeviceLog& log, ClipFinder findClip);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Decodes a clip on its first play and keeps it; a clip whose file is missing or unreadable
    // plays as its tone (an unreadable one writes one diagnostic line, once).
    bool available() const override { return deviceOpen(); }
    void play(std::string_view clip, float volume) override;
    // Faded by the distance it is heard from and panned to its side for as long as it plays; one
    // out of hearing starts no voice.
    void playHeard(std::string_view clip, float volume, Heard heard) override;
    void setMasterVolume(float volume) override;
    float masterVolume() const override { return master_.load(); }
    void setPlayerVolume(float volume) override;
    float playerVolume() const override { return player_.load(); }
    int startLoop(std::string_view clip) override;
    void shapeLoop(int loop, float volume, float pitch, float pan) override;
    void stopLoop(int loop) override;
    // Loops sounding right now.
    std::size_t loopsPlaying() const;

    void holdOutput(bool held) override;

    bool deviceOpen() const { return device_ != 0; }

    enum class ClipOrigin { NotLoaded, File, Tone };
    // Where the samples of a clip played before came from.
    ClipOrigin clipOrigin(std::string_view clip) const;
    // Clips sounding right now.
    std::size_t voicesPlaying() const;

private:
    struct Clip {
        ClipSamples samples;
        ClipOrigin origin;
    };
    static void mixInto(void* self, std::uint8_t* stream, int bytes);
    const Clip& clipFor(std::string_view name);

    IDeviceLog& log_;
    ClipFinder findClip_;
    bool subsystemUp_ = false;
    std::uint32_t device_ = 0;
    SampleFormat format_;
    std::atomic<float> master_{1.0f};
    std::atomic<float> player_{1.0f};
    Mixer mixer_;  // guarded by the device lock
    int lastLoop_ = 0;
    std::map<std::string, Clip, std::less<>> clips_;  // main thread only
};

}  // namespace br
