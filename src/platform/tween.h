// Tweening: an image's alpha or an object's position carried to a value over a duration, with one
// completion action per tween.
//
// A tween started during frame N first advances in the tween phase of frame N+1, by that frame's
// scaled time, and completes (the value set exactly, then its action run) in the tween phase of the
// first frame at which its elapsed time reaches its duration. A tween keeps running while its
// object is inactive; one whose image or object is removed is dropped without its action.
#pragma once

#include <functional>

#include "platform/types.h"

namespace br {

class GameObject;
class Image;

// How the value moves from start to end over the tween's time t (0..1).
enum class Ease {
    Linear,   // t
    OutQuad,  // 1 - (1 - t)^2: fast at first, settling gently
};
inline constexpr Ease kDefaultEase = Ease::OutQuad;

class ITweens {
public:
    using Completion = std::function<void()>;
    virtual ~ITweens() = default;

    // Fades the image's alpha from its value now to `alpha` over `seconds`.
    virtual void fadeAlpha(Image& image, float alpha, float seconds, Completion onComplete = {},
                           Ease ease = kDefaultEase) = 0;
    // Moves the object's world position from where it is now to `position` over `seconds`.
    virtual void moveTo(GameObject& object, Vec3 position, float seconds, Completion onComplete = {},
                        Ease ease = kDefaultEase) = 0;
};

}  // namespace br
