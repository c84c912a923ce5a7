// What the menu's volume slider changes: the player's volume, beneath the master volume that the
// sound toggle sets. It applies while the slider moves and is kept when the player lets go.
#pragma once

#include "platform/scene.h"

namespace br {

// The slider's lowest stop is stored as this instead of 0.0, which means "never set" and restores
// full volume; at this level nothing is heard.
inline constexpr float kQuietestStoredVolume = 0.0001f;

class PlayerVolume final : public Component {
public:
    BR_COMPONENT_TYPE("PlayerVolume")

    void describe(Describer& d) override;

    void SetVolume(float volume);    // bound to the slider's change
    void StoreVolume(float volume);  // bound to the end of the slider's drag
};

}  // namespace br
