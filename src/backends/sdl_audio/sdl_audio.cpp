/*
 * Plays named clips and loops through an SDL device that pulls its samples by callback. Calls from
 * the game first find or decode the clip, then take the device lock just long enough to change the
 * mixer. On SDL's side mixInto fills each buffer from that mixer, scaled by the two atomic
 * volumes. Without a device the play and loop calls return early, while volume changes are still
 * stored.
 */
#include "backends/sdl_audio/sdl_audio.h"

#include <SDL.h>

#include "platform/audio_volume.h"

namespace br {

SdlAudio::SdlAudio(IDeviceLog& log, ClipFinder findClip) : log_(log), findClip_(std::move(findClip)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log_.diagnostic(std::string("audio: no audio driver (") + SDL_GetError() + "); sound is off");
        return;
    }
    // Kept apart from device_, so the destructor also balances the init when the subsystem came up
    // but no device opened.
    subsystemUp_ = true;

    // Float stereo at 48 kHz, and SDL converts if the hardware wants something else, so clips are
    // decoded once into exactly the layout the mixer writes.
    SDL_AudioSpec want{};
    want.freq = format_.sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = static_cast<Uint8>(format_.channels);
    want.samples = 1024;
    want.callback = &SdlAudio::mixInto;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 permits no deviation from the requested format, so the callback can rely on
    // float stereo without looking at `have`.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        log_.diagnostic(std::string("audio: cannot open an audio device (") + SDL_GetError() + "); sound is off");
        return;
    }
    // SDL opens a device paused; callbacks begin here, when the members they use are already
    // built.
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    // Closing comes first, while the mixer and the volumes that the callback reads still exist.
    if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL passes a length in bytes: 1024 stereo frames of 4-byte floats are 8192 bytes, hence 2048
// samples for the mixer.
void SdlAudio::mixInto(void* self, std::uint8_t* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    // SDL holds the device lock around this call.
    audio.mixer_.mix(reinterpret_cast<float*>(stream), static_cast<std::size_t>(bytes) / sizeof(float),
                     audio.master_.load() * audio.player_.load());
}

// A paused device makes no callbacks, so voices and loops keep their positions and go on from
// there when released.
void SdlAudio::holdOutput(bool held) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, held ? 1 : 0);
}

// Stored atomically because the callback reads it while this setter takes no device lock. A new
// value applies from the next buffer, to voices already playing as well.
void SdlAudio::setMasterVolume(float volume) { master_.store(clampVolume(volume)); }

void SdlAudio::setPlayerVolume(float volume) { player_.store(clampVolume(volume)); }

void SdlAudio::play(std::string_view clip, float volume) {
    if (device_ == 0) return;
    // Looked up before locking, so that reading and converting a file does not hold up the
    // callback.
    const Clip& entry = clipFor(clip);
    SDL_LockAudioDevice(device_);
    mixer_.start(entry.samples, clampVolume(volume));
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::playHeard(std::string_view clip, float volume, Heard heard) {
    const float gain = clampVolume(volume) * clampVolume(heard.gain);
    // Returns before the lookup, so an inaudible sound neither decodes its file nor takes a voice
    // from another.
    if (device_ == 0 || gain == 0) return;
    const Clip& entry = clipFor(clip);
    SDL_LockAudioDevice(device_);
    mixer_.start(entry.samples, gain, heard.pan);
    SDL_UnlockAudioDevice(device_);
}

int SdlAudio::startLoop(std::string_view clip) {
    if (device_ == 0) return 0;
    const Clip& entry = clipFor(clip);
    // Numbers begin at 1, which leaves 0 to mean "no loop"; shapeLoop and stopLoop ignore it. A
    // refused start still uses up its number.
    const int id = ++lastLoop_;
    SDL_LockAudioDevice(device_);
    const bool started = mixer_.loops().start(id, entry.samples, format_.channels);
    SDL_UnlockAudioDevice(device_);
    return started ? id : 0;
}

void SdlAudio::shapeLoop(int loop, float volume, float pitch, float pan) {
    if (device_ == 0 || loop == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.loops().shape(loop, clampVolume(volume), pitch, pan);
    SDL_UnlockAudioDevice(device_);
}

void SdlAudio::stopLoop(int loop) {
    if (device_ == 0 || loop == 0) return;
    SDL_LockAudioDevice(device_);
    mixer_.loops().stop(loop);
    SDL_UnlockAudioDevice(device_);
}

std::size_t SdlAudio::loopsPlaying() const {
    if (device_ == 0) return 0;
    SDL_LockAudioDevice(device_);
    const std::size_t count = mixer_.loops().count();
    SDL_UnlockAudioDevice(device_);
    return count;
}

const SdlAudio::Clip& SdlAudio::clipFor(std::string_view name) {
    // Tones are cached like files, so a clip that failed to load is not tried again, and a
    // recording added later is not picked up by this object.
    if (auto found = clips_.find(name); found != clips_.end()) return found->second;

    auto tone = [&] {
        return Clip{std::make_shared<const std::vector<float>>(synthesiseTone(name, format_)), ClipOrigin::Tone};
    };
    Clip clip;
    const ClipFile found = findClip_(name);
    if (found.problem) {
        // Scene content names clips; a name or a link that leads out of the content folder is never opened.
        log_.diagnostic("audio: clip name \"" + std::string(name) + "\" " + *found.problem +
                        "; playing a tone instead");
        clip = tone();
    } else {
        const std::filesystem::path& file = found.file;
        std::error_code ec;
        // The error_code overload does not throw; a path that cannot be examined counts as having
        // no recording.
        if (!std::filesystem::is_regular_file(file, ec)) {
            clip = tone();  // no recording yet: the tone stands in, silently
        } else {
            std::vector<float> samples;
            std::string error;
            if (loadWavClip(file, format_, samples, error)) {
                clip = Clip{std::make_shared<const std::vector<float>>(std::move(samples)), ClipOrigin::File};
            } else {
                log_.diagnostic("audio: cannot load " + file.string() + " (" + error + "); playing a tone instead");
                clip = tone();
            }
        }
    }
    // References into a std::map survive later insertions and no entry is erased, so callers may
    // hold the result while they lock and start the voice.
    return clips_.emplace(std::string(name), std::move(clip)).first->second;
}

// Looks in the cache without loading, so asking about a clip does not change the answer.
SdlAudio::ClipOrigin SdlAudio::clipOrigin(std::string_view clip) const {
    const auto found = clips_.find(clip);
    return found == clips_.end() ? ClipOrigin::NotLoaded : found->second.origin;
}

std::size_t SdlAudio::voicesPlaying() const {
    if (device_ == 0) return 0;
    // The lock is needed because mix erases finished voices on the audio thread.
    SDL_LockAudioDevice(device_);
    const std::size_t count = mixer_.voiceCount();
    SDL_UnlockAudioDevice(device_);
    return count;
}

}  // namespace br
