// Sound: sources that play a clip, and the master volume.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace br {

// Where the sound clip a scene names lies, by the rule every content path follows: its file, or
// why it may not be opened (a name or a link that leads out of the content folder). The session
// hands the audio service one, so the service opens exactly what `busroute check` passed.
struct ClipFile {
    std::filesystem::path file;
    std::optional<std::string> problem;
};
using ClipFinder = std::function<ClipFile(std::string_view clip)>;

// How a sound made at a place in the world reaches the player, who hears from where the picture is
// taken.
struct Heard {
    float gain = 1;  // 1 beside the listener, falling to 0 out of hearing
    float pan = 0;   // -1 left .. 1 right
    friend bool operator==(const Heard&, const Heard&) = default;
};

class IAudio {
public:
    virtual ~IAudio() = default;
    // Whether what is played can be heard: false when no sound device could be opened, so the
    // game says sound is unavailable rather than "on" while everything it plays goes nowhere.
    virtual bool available() const = 0;
    // Plays a clip by name (a file under content/sounds without extension) at a source volume.
    virtual void play(std::string_view clip, float volume) = 0;
    virtual void setMasterVolume(float volume) = 0;  // clamped to [0, 1]
    virtual float masterVolume() const = 0;
    // The player's own volume (the menu's slider), applied beneath the master volume: what sounds is
    // source volume x player volume x master volume, so the sound toggle never undoes the slider.
    virtual void setPlayerVolume(float volume) = 0;  // clamped to [0, 1]
    virtual float playerVolume() const = 0;
    // A clip played by something in the world (a coin picked up, a door), faded by `heard.gain` on
    // top of its source volume and panned. Audio that places no sounds plays it as play() would, at
    // the source volume, so what it records is what the game asked for.
    virtual void playHeard(std::string_view clip, float volume, Heard /*heard*/) { play(clip, volume); }

    // A clip that plays on and on (an engine's hum) until stopped, silent until shaped. Returns the
    // loop's number, never 0; 0 when it cannot sound (no device, no room), which the other calls
    // take quietly. Audio that keeps no loops plays none.
    virtual int startLoop(std::string_view /*clip*/) { return 0; }
    // `volume` as play()'s; `pitch` 1 as recorded, 2 an octave up; `pan` -1 left .. 1 right.
    virtual void shapeLoop(int /*loop*/, float /*volume*/, float /*pitch*/, float /*pan*/) {}
    virtual void stopLoop(int /*loop*/) {}

    // Held, a device stops asking for samples: every sound stands where it is until let go (the
    // window's pause). Audio without a device has nothing to hold.
    virtual void holdOutput(bool /*held*/) {}
};

// A sound source on a scene object (fields: clip, volume, playOnEnable).
class AudioSource : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    virtual void Play() = 0;
    virtual const std::string& clipName() const = 0;
};

}  // namespace br
