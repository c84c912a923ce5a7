// One looped clip a vehicle's sound keeps going while its component is enabled, shaped each frame
// as heard from where the picture is taken. The engine's hum and the tyres' screech each hold one.
#pragma once

#include <string_view>

#include "platform/audio.h"

namespace br::vehicle {

class HeardLoop {
public:
    void start(IAudio& audio, std::string_view clip) {
        if (id_ == 0) id_ = audio.startLoop(clip);
    }
    void stop(IAudio& audio) {
        if (id_ != 0) audio.stopLoop(id_);
        id_ = 0;
    }
    // False when the audio could not start it (no device, no room), or once stopped.
    bool sounding() const { return id_ != 0; }
    // `volume` is the loop's at its source; the audio is given it as heard, faded with distance.
    void shape(IAudio& audio, float volume, float pitch, Heard heard) {
        if (id_ != 0) audio.shapeLoop(id_, volume * heard.gain, pitch, heard.pan);
    }

private:
    int id_ = 0;
};

}  // namespace br::vehicle
