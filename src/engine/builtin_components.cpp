#include "engine/builtin_components.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/component_registry.h"
#include "engine/mesh_renderer.h"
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

namespace {

bool underObject(const GameObject& o, const GameObject* root) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

bool ofABody(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->GetComponent<Rigidbody>() || p->GetComponent<VehicleController>()) return true;
    return false;
}

}  // namespace

namespace {

// Where along from..to a sphere of `radius` first meets the box of `c` (0..1), or nothing; a box
// thinner than `thin` both ways, and one the start is already inside, hold nothing back.
std::optional<float> sweptHit(BoxColliderComponent* c, Vec3 from, Vec3 to, float radius, float thin) {
    GameObject& o = c->gameObject();
    Transform& t = o.transform();
    const Vec3 scale = t.localScale();
    const Vec3 half{std::fabs(c->size().x * scale.x) / 2, std::fabs(c->size().y * scale.y) / 2,
                    std::fabs(c->size().z * scale.z) / 2};
    if (half.x * 2 < thin && half.z * 2 < thin) return std::nullopt;
    const Vec3 centre =
        t.position() + t.rotation().rotate({c->center().x * scale.x, c->center().y * scale.y, c->center().z * scale.z});
    // In the box's frame, against the box grown by the radius (slabs; its rounded edges are
    // taken as square, so the camera stops a little early at a corner).
    const Quat back = t.rotation().conjugate();
    const Vec3 a = back.rotate(from - centre), d = back.rotate(to - from);
    float enter = 0, leave = 1;
    bool missed = false, inside = true;
    const float pa[3] = {a.x, a.y, a.z}, pd[3] = {d.x, d.y, d.z},
                ph[3] = {half.x + radius, half.y + radius, half.z + radius};
    for (int k = 0; k < 3 && !missed; ++k) {
        if (std::fabs(pa[k]) > ph[k]) inside = false;
        if (std::fabs(pd[k]) < 1e-6f) {
            if (std::fabs(pa[k]) > ph[k]) missed = true;
            continue;
        }
        float t0 = (-ph[k] - pa[k]) / pd[k], t1 = (ph[k] - pa[k]) / pd[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) missed = true;
    }
    // A box the pivot is already inside (the road under a low bus) does not hold the camera.
    if (missed || inside) return std::nullopt;
    return enter;
}

bool holdsTheCamera(const BoxColliderComponent* c, const GameObject* ignore) {
    const GameObject& o = c->gameObject();
    return !c->isTrigger() && !underObject(o, ignore) && !ofABody(o);
}

}  // namespace

float ChaseCamera::sphereCast(const World& world, Vec3 from, Vec3 to, float radius, const GameObject* ignore,
                              float thin) {
    float nearest = 1;
    for (BoxColliderComponent* c : world.activeComponentsOf<BoxColliderComponent>())
        if (holdsTheCamera(c, ignore))
            if (auto hit = sweptHit(c, from, to, radius, thin)) nearest = std::min(nearest, *hit);
    return nearest;
}

float ChaseCamera::sphereCastAgainstWalls(const World& world, Vec3 from, Vec3 to, float radius,
                                          const GameObject* ignore, float thin) {
    // The walls are found again only when the scene's lists may have changed: a level of 10,000
    // coins would otherwise have every trigger looked at every frame.
    const std::uint64_t stamp = world.sceneIndex().membershipStamp();
    if (stamp != wallsStamp_ || ignore != wallsIgnore_) {
        walls_.clear();
        for (BoxColliderComponent* c : world.activeComponentsOf<BoxColliderComponent>())
            if (holdsTheCamera(c, ignore)) walls_.push_back(c);
        wallsStamp_ = stamp;
        wallsIgnore_ = ignore;
    }
    float nearest = 1;
    for (const Ref<BoxColliderComponent>& wall : walls_)
        if (BoxColliderComponent* c = wall.get())
            if (auto hit = sweptHit(c, from, to, radius, thin)) nearest = std::min(nearest, *hit);
    return nearest;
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
            const float hit = sphereCastAgainstWalls(static_cast<const World&>(runtime()), pivot, wanted,
                                                     collisionRadius, &v->gameObject(), thinProp);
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

void BoxColliderComponent::changed() {
    if (slot().generation == 0) return;  // not on an object yet
    auto& object = static_cast<SceneObject&>(gameObject());
    object.world().physicsChanged(object);
    object.world().sceneIndex().membershipChanged();  // a trigger may have become a wall, or back
}

}  // namespace br::engine
