/*
 * Runs timed changes of an image's alpha or an object's position. Starting one stores the target's
 * slot id, both end values and the current frame number. Each frame advance() adds the elapsed
 * time, and apply() looks the target up again by id and writes the eased value, so no pointer to a
 * target is held between frames.
 */
#include "engine/tweens.h"

#include <algorithm>
#include <utility>

#include "platform/scene.h"
#include "platform/ui.h"

namespace br::engine {

float eased(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        // Fast at first, then slowing: t = 0.5 gives 1 - 0.25 = 0.75.
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    }
    return t;
}

void TweenRunner::fadeAlpha(Image& image, float alpha, float seconds, Completion onComplete, Ease ease) {
    // The start value is read now, not at the first advance. A second tween on the same image does
    // not replace the first: both run, and the later one writes last.
    tweens_.push_back({Kind::Alpha,
                       image.slot(),
                       {image.alpha(), 0, 0},
                       {alpha, 0, 0},
                       delayToFlicks(std::max(0.0f, seconds)),
                       0,
                       frame_,
                       ease,
                       std::move(onComplete)});
}

void TweenRunner::moveTo(GameObject& object, Vec3 position, float seconds, Completion onComplete, Ease ease) {
    tweens_.push_back({Kind::Position, object.ref().id(), object.transform().position(), position,
                       delayToFlicks(std::max(0.0f, seconds)), 0, frame_, ease, std::move(onComplete)});
}

bool TweenRunner::apply(const Tween& t, float progress) const {
    const float k = eased(t.ease, progress);
    if (t.kind == Kind::Alpha) {
        auto* image = dynamic_cast<Image*>(resolveComponent(t.target));
        if (!image) return false;
        // The end value is assigned outright, so float rounding cannot leave the target slightly
        // off.
        image->setAlpha(progress >= 1 ? t.to.x : t.from.x + (t.to.x - t.from.x) * k);
        return true;
    }
    GameObject* object = resolveObject(t.target);
    if (!object) return false;
    object->transform().setPosition(progress >= 1 ? t.to : t.from + (t.to - t.from) * k);
    return true;
}

void TweenRunner::advance(Flicks delta) {
    // Actions may start tweens (appended, and skipped for being this frame's) and remove objects,
    // so the list is walked by index up to its size at the start and compacted after.
    const std::size_t n = tweens_.size();
    std::vector<bool> finished(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.startFrame >= frame_) continue;
        t.elapsed += delta;
        // A zero duration is done at once, which also keeps the division below from a zero
        // divisor.
        const bool done = t.elapsed >= t.duration;
        const float progress =
            done ? 1.0f : static_cast<float>(static_cast<double>(t.elapsed) / static_cast<double>(t.duration));
        if (!apply(t, progress)) {
            finished[i] = true;  // its target is gone: dropped, no action
            continue;
        }
        if (!done) continue;
        finished[i] = true;
        Completion action = std::move(t.done);  // the vector may grow inside the action
        if (action) action();
    }
    // Survivors slide down in starting order: with n = 3, index 1 finished and one tween appended,
    // 0, 2, 3 become 0, 1, 2.
    std::size_t out = 0;
    for (std::size_t i = 0; i < tweens_.size(); ++i)
        if (i >= n || !finished[i]) {
            if (out != i) tweens_[out] = std::move(tweens_[i]);
            ++out;
        }
    tweens_.resize(out);
}

}  // namespace br::engine
