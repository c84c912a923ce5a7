// The tweens of a world and their advance in the tween phase of the frame (platform/tween.h).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/flicks.h"
#include "platform/handle.h"
#include "platform/tween.h"

namespace br::engine {

class TweenRunner final : public ITweens {
public:
    // `frame` is the world's frame counter: a tween remembers the frame it was started in.
    explicit TweenRunner(const long long& frame) : frame_(frame) {}

    void fadeAlpha(Image& image, float alpha, float seconds, Completion onComplete, Ease ease) override;
    void moveTo(GameObject& object, Vec3 position, float seconds, Completion onComplete, Ease ease) override;

    // The tween phase: every tween started before this frame advances by `delta`; those that reach
    // their duration take their end value and run their action, in the order they were started.
    // Tweens started by an action wait for the next frame.
    void advance(Flicks delta);
    std::size_t running() const { return tweens_.size(); }
    void clear() { tweens_.clear(); }

private:
    enum class Kind { Alpha, Position };
    struct Tween {
        Kind kind;
        SlotId target;
        Vec3 from, to;  // alpha in x
        Flicks duration = 0, elapsed = 0;
        long long startFrame = 0;
        Ease ease = kDefaultEase;
        Completion done;
    };
    // False when the target is gone.
    bool apply(const Tween& t, float progress) const;

    const long long& frame_;
    std::vector<Tween> tweens_;
};

float eased(Ease ease, float t);

}  // namespace br::engine
