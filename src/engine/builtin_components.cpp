#include "engine/builtin_components.h"

#include <algorithm>

#include "engine/component_registry.h"
#include "engine/world.h"
#include "platform/runtime.h"

namespace br::engine {

void registerEngineComponents() {
    auto& r = ComponentRegistry::global();
    r.add<Canvas>();
    r.add<TextLabel>(Text::kTypeName);
    r.add<ImageWidget>(Image::kTypeName);
    r.add<SliderWidget>(Slider::kTypeName);
    r.add<ButtonWidget>(Button::kTypeName);
    r.add<AudioSourceComponent>(AudioSource::kTypeName);
    r.add<AnimatorComponent>(Animator::kTypeName);
    r.add<BoxColliderComponent>(BoxCollider::kTypeName);
    r.add<ChaseCamera>(FollowCamera::kTypeName);
}

void SliderWidget::setValue(float value) {
    const float clamped = std::clamp(value, minValue, maxValue);
    if (clamped == value_) return;
    value_ = clamped;
    runBindings(static_cast<World&>(runtime()), onValueChanged, OpArg{value_});
}

void ButtonWidget::click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    runBindings(static_cast<World&>(runtime()), onClick);
}

void AudioSourceComponent::Play() {
    ++playCount;
    services().audio->play(clip, volume);
}

void ChaseCamera::LateUpdate() {
    VehicleController* v = target_.get();
    if (!v) return;
    Transform& target = v->transform();
    const Vec3 back = target.rotation().rotate({0, 0, -distance});
    transform().setPosition(target.position() + back + Vec3{0, height, 0});
    transform().lookAt(target.position() + Vec3{0, 1.5f, 0});
}

}  // namespace br::engine
