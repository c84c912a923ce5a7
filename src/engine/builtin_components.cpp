#include "engine/builtin_components.h"

#include <algorithm>
#include <cmath>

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
    r.add<KinematicVehicle>(VehicleController::kTypeName);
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

void KinematicVehicle::FixedUpdate() {
    const float dt = runtime().time().fixedDeltaTime();
    const float drive = canControl_ && engineRunning_ ? throttle_ : 0.0f;
    const float stopping = std::max({brake_, handbrake_, brakeTorque_ > 0 ? 1.0f : 0.0f});
    speed_ += (drive - stopping * 2.0f) * acceleration * dt;
    speed_ = std::clamp(speed_, 0.0f, maxSpeed);
    if (speed_ <= 0) return;
    Transform& t = transform();
    const float yaw = (canControl_ ? steer_ : 0.0f) * turnRate * dt * std::min(1.0f, speed_ / 20.0f);
    t.rotateAround(t.position(), {0, 1, 0}, yaw);
    t.setPosition(t.position() + t.rotation().rotate({0, 0, 1}) * (speed_ / 3.6f * dt));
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
