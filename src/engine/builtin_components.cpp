#include "engine/builtin_components.h"

#include <algorithm>
#include <cmath>

#include "engine/component_registry.h"
#include "engine/mesh_renderer.h"
#include "engine/spin.h"
#include "engine/ui_icon.h"
#include "engine/world.h"
#include "platform/runtime.h"

namespace br::engine {

void registerEngineComponents() {
    auto& r = ComponentRegistry::global();
    r.add<Canvas>();
    r.add<TextLabel>(Text::kTypeName);
    r.add<ImageWidget>(Image::kTypeName);
    r.add<SliderWidget>(Slider::kTypeName);
    r.add<ProgressFill>();
    r.add<SceneLoader>();
    r.add<ButtonWidget>(Button::kTypeName);
    r.add<DrivingInputs>();
    r.add<AudioSourceComponent>(AudioSource::kTypeName);
    r.add<AnimatorComponent>(Animator::kTypeName);
    r.add<BoxColliderComponent>(BoxCollider::kTypeName);
    r.add<RigidbodyComponent>(Rigidbody::kTypeName);
    r.add<ChaseCamera>(FollowCamera::kTypeName);
    r.add<CameraComponent>(Camera::kTypeName);
    r.add<MeshRenderer>();
    r.add<Spin>();
    r.add<UiIcon>();
}

void SliderWidget::setValue(float value) {
    const float clamped = std::clamp(value, minValue, maxValue);
    if (clamped == value_) return;
    value_ = clamped;
    runBindings(static_cast<World&>(runtime()), onValueChanged, OpArg{value_});
}

void SliderWidget::endDrag() {
    if (!isActiveAndEnabled()) return;
    runBindings(static_cast<World&>(runtime()), onEndDrag, OpArg{value_});
}

void ProgressFill::Update() {
    auto* slider = GetComponent<SliderWidget>();
    if (!slider || seconds <= 0) return;
    elapsed_ += runtime().time().deltaTime();
    const float fraction = std::min(elapsed_ / seconds, 1.0f);
    slider->setValue(slider->minValue + fraction * (slider->maxValue - slider->minValue));
}

void SceneLoader::LoadScene(int buildIndex) { runtime().scenes().LoadScene(buildIndex); }

void ButtonWidget::click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    static_cast<World&>(runtime()).clicked(*this);
    runBindings(static_cast<World&>(runtime()), onClick);
}

void ButtonWidget::pointerDown() {
    if (pressed_ || !interactable_ || !isActiveAndEnabled()) return;
    pressed_ = true;
    tellListeners(true);
    if (isActiveAndEnabled()) runBindings(static_cast<World&>(runtime()), onPointerDown);
}

void ButtonWidget::pointerUp() {
    if (!pressed_) return;
    pressed_ = false;
    tellListeners(false);
    if (isActiveAndEnabled()) runBindings(static_cast<World&>(runtime()), onPointerUp);
}

void ButtonWidget::tellListeners(bool down) {
    // A listener may add or remove components: the count is read afresh and each one by handle.
    GameObject& object = gameObject();
    std::vector<SlotId> listeners;
    for (int i = 0; i < object.componentCount(); ++i)
        if (dynamic_cast<PointerListener*>(object.component(i))) listeners.push_back(object.component(i)->slot());
    for (SlotId id : listeners) {
        Component* c = resolveComponent(id);
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* l = dynamic_cast<PointerListener*>(c);
        if (down)
            l->OnPointerDown();
        else
            l->OnPointerUp();
    }
}

void DrivingInputs::Update() {
    auto held = [](const Ref<Button>& b) { return b && b->pressed(); };
    write({held(throttle), held(brake), held(left), held(right), held(handbrake)});
}

void DrivingInputs::OnDisable() { write({}); }

void DrivingInputs::write(const Held& now) {
    if (now.throttle == last_.throttle && now.brake == last_.brake && now.left == last_.left &&
        now.right == last_.right && now.handbrake == last_.handbrake)
        return;
    VehicleController* vehicle = nullptr;
    for (VehicleController* v : static_cast<World&>(runtime()).activeComponentsOf<VehicleController>()) {
        vehicle = v;
        break;
    }
    if (vehicle) {
        // The player's channel: a scripted stop's inputs stay as game code wrote them.
        VehicleController::DriverControls c = vehicle->driverControls();
        if (now.throttle != last_.throttle) c.throttle = now.throttle ? 1.0f : 0.0f;
        if (now.brake != last_.brake) c.brake = now.brake ? 1.0f : 0.0f;
        if (now.left != last_.left || now.right != last_.right)
            c.steer = (now.right ? 1.0f : 0.0f) - (now.left ? 1.0f : 0.0f);
        if (now.handbrake != last_.handbrake) c.handbrake = now.handbrake ? 1.0f : 0.0f;
        vehicle->setDriverControls(c);
    }
    last_ = now;
}

void ChaseCamera::LateUpdate() {
    VehicleController* v = target_.get();
    if (!v) return;
    Transform& target = v->transform();
    // Behind the bus along its heading on the ground, so a bus nosing down a slope or rolling on a
    // kerb does not tip the view with it.
    Vec3 forward = target.rotation().rotate({0, 0, 1});
    forward.y = 0;
    const float flat = forward.length();
    forward = flat > 1e-4f ? forward * (1 / flat) : Vec3{0, 0, 1};
    Vec3 wanted = target.position() - forward * distance + Vec3{0, height, 0};
    if (placed_ && smoothing > 0) {
        const float dt = runtime().time().deltaTime();
        const float keep = std::exp(-smoothing * dt);
        const Vec3 now = transform().position();
        wanted = wanted + (now - wanted) * keep;
    }
    wanted.y = std::max(wanted.y, groundClearance);
    transform().setPosition(wanted);
    transform().lookAt(target.position() + Vec3{0, 1.5f, 0});
    placed_ = true;
}

void BoxColliderComponent::changed() {
    if (slot().generation == 0) return;  // not on an object yet
    auto& object = static_cast<SceneObject&>(gameObject());
    object.world().physicsChanged(object);
}

}  // namespace br::engine
