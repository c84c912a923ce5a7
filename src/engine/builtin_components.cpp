#include "engine/builtin_components.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/component_registry.h"
#include "engine/mesh_renderer.h"
#include "engine/sign_text.h"
#include "engine/spin.h"
#include "engine/thin_prop_fader.h"
#include "engine/ui_icon.h"
#include "engine/ui_roles.h"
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
    r.add<SignText>();
    r.add<UiIcon>();
    r.add<TouchControls>();
    r.add<DefaultButton>();
    r.add<DrivingKeysLine>();
    r.add<ThinPropFader>();
}

void SliderWidget::setValue(float value) {
    // Not std::clamp, which is undefined for a scene whose minValue lies above its maxValue: a value
    // below the minimum takes it, any other is held to the maximum.
    const float clamped = value < minValue ? minValue : (value > maxValue ? maxValue : value);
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
    // With seconds 3, elapsed 1.5 and a range of 0 to 10, the fraction is 0.5 and the slider shows
    // 5. The cap holds it at the top afterwards.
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
    static_cast<World&>(runtime()).held(*this, true);
    pressed_ = true;
    tellListeners(true);
    if (isActiveAndEnabled()) runBindings(static_cast<World&>(runtime()), onPointerDown);
}

void ButtonWidget::pointerUp() {
    if (!pressed_) return;
    static_cast<World&>(runtime()).held(*this, false);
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
    // Listeners added during these calls are not told this time, and one disabled by an earlier
    // listener is passed over.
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
    // Reading the controls, changing some and writing them back keeps the inputs whose buttons did
    // not change.
    if (vehicle) {
        // The player's channel: a scripted stop's inputs stay as game code wrote them.
        VehicleController::DriverControls c = vehicle->driverControls();
        if (now.throttle != last_.throttle) c.throttle = now.throttle ? 1.0f : 0.0f;
        if (now.brake != last_.brake) c.brake = now.brake ? 1.0f : 0.0f;
        // Either button changing recomputes steer from both: left alone gives -1, both give 0, and
        // letting go of left then gives 1.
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
    const Vec3 pivot = target.position() + Vec3{0, pivotHeight, 0};
    // How far the camera stands from the pivot when nothing is in the way.
    const float ideal = (wanted - pivot).length();
    const float dt = runtime().time().deltaTime();
    if (placed_ && smoothing > 0) {
        const float keep = std::exp(-smoothing * dt);
        const Vec3 now = transform().position();
        wanted = wanted + (now - wanted) * keep;
    }
    wanted.y = std::max(wanted.y, groundClearance);
    if (collisionRadius > 0) {
        const Vec3 way = wanted - pivot;
        const float full = way.length();
        if (full > 1e-3f) {
            const std::optional<float> wall = static_cast<const World&>(runtime()).sweepSphere(
                {pivot, wanted, collisionRadius, thinProp, &v->gameObject()});
            const float hit = wall.value_or(1.0f);
            // Nothing in the way: the camera may go as far as it would with no wall at all.
            const float clear = hit < 1 ? hit * full : std::max(full, ideal);
            // How far from the pivot the camera may stand: in at once, out at ease, so a wall never
            // shows its inside and the view does not jump back once past it.
            if (!placed_ || clear < reach_)
                reach_ = hit < 1 ? clear : kUnheld;
            else if (reach_ != kUnheld)
                reach_ = clear + (reach_ - clear) * std::exp(-easeOut * dt);
            if (reach_ != kUnheld && hit >= 1 && reach_ > full - 1e-3f) reach_ = kUnheld;
            if (reach_ < full) {
                // Nearer than the bus's own half length, the camera would look at the bus from
                // inside it: it goes up over the bus instead.
                float halfLength = 3;
                if (const auto* box = v->gameObject().GetComponent<BoxColliderComponent>())
                    halfLength = std::fabs(box->size().z * v->transform().localScale().z) / 2;
                const float least = halfLength + collisionRadius + 1;
                wanted = pivot + way * (std::max(reach_, std::min(least, full) * 0.25f) / full);
                if (reach_ < least) wanted.y += riseHeight * std::clamp((least - reach_) / least, 0.0f, 1.0f);
            }
        }
    }
    transform().setPosition(wanted);
    transform().lookAt(target.position() + Vec3{0, 1.5f, 0});
    placed_ = true;
}

// The setters store their value before calling this, so the new box is in place when the world is
// told.
void BoxColliderComponent::changed() {
    if (slot().generation == 0) return;  // not on an object yet
    auto& object = static_cast<SceneObject&>(gameObject());
    object.world().physicsChanged(object);
}

}  // namespace br::engine
