// The runtime's own components: UI widgets, sound sources, animators, colliders and a follow
// camera. The vehicle controller is not among them: the app chooses which class drives a vehicle.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/bindings.h"
#include "engine/scene_file/content_path.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "platform/vehicle.h"

namespace br::engine {

// Registers every class below under its scene name.
void registerEngineComponents();

// Where a UI element sits: a point anchored in its canvas (0..1 each way, 0,0 the bottom-left
// corner, +Y up), an offset of its centre from it and a
// size, in reference-resolution pixels.
struct UiRect {
    Vec3 anchor{0.5f, 0.5f, 0};
    Vec3 offset;
    Vec3 size{160, 40, 0};
    void describe(Describer& d) {
        d.field("anchor", anchor);
        d.field("offset", offset);
        d.field("size", size);
    }
};

// The root of a UI tree; the front end draws canvases over the 3D view in sort order.
class Canvas final : public Component {
public:
    BR_COMPONENT_TYPE("Canvas")
    void describe(Describer& d) override { d.field("sortOrder", sortOrder); }
    int sortOrder = 0;
};

class TextLabel final : public Text {
public:
    const char* typeName() const override { return kTypeName; }
    const std::string& text() const override { return text_; }
    void setText(std::string text) override { text_ = std::move(text); }
    Color color() const override { return color_; }
    void setColor(Color color) override { color_ = color; }
    void describe(Describer& d) override {
        d.field("text", text_);
        d.field("color", color_);
        d.field("fontSize", fontSize);
        rect.describe(d);
    }
    float fontSize = 24;
    UiRect rect;

private:
    std::string text_;
    Color color_;
};

class ImageWidget final : public Image {
public:
    const char* typeName() const override { return kTypeName; }
    Color color() const override { return color_; }
    void setColor(Color color) override { color_ = color; }
    void describe(Describer& d) override {
        d.field("color", color_);
        d.field("fullScreen", fullScreen);
        rect.describe(d);
    }
    bool fullScreen = false;  // covers the whole canvas whatever its rectangle says
    UiRect rect;

private:
    Color color_;
};

class SliderWidget final : public Slider, public BindingHost {
public:
    const char* typeName() const override { return kTypeName; }
    float value() const override { return value_; }
    void setValue(float value) override;
    void endDrag() override;
    bool interactable() const override { return interactable_; }
    std::vector<Binding>* bindings(std::string_view event) override {
        if (event == "onValueChanged") return &onValueChanged;
        if (event == "onEndDrag") return &onEndDrag;
        return nullptr;
    }
    void describe(Describer& d) override {
        d.field("value", value_);
        d.field("minValue", minValue);
        d.field("maxValue", maxValue);
        d.field("interactable", interactable_);
        d.field("color", color);
        rect.describe(d);
        d.op("SetValue", this, &SliderWidget::setValue);
        d.op("EndDrag", this, &SliderWidget::endDrag);
    }
    float minValue = 0, maxValue = 1;
    Color color{70 / 255.0f, 140 / 255.0f, 230 / 255.0f, 1};  // the filled part
    UiRect rect;
    std::vector<Binding> onValueChanged, onEndDrag;

private:
    float value_ = 0;
    bool interactable_ = true;
};

// Fills the slider of its object from its lowest to its highest value over `seconds` of game time
// from when the object is first shown: a loading screen's progress bar.
class ProgressFill final : public Component {
public:
    BR_COMPONENT_TYPE("ProgressFill")
    void Update() override;
    void describe(Describer& d) override { d.field("seconds", seconds); }
    float seconds = 3;

private:
    float elapsed_ = 0;
};

// Loads a scene by build index from a binding (a "Menu" button of the game).
class SceneLoader final : public Component {
public:
    BR_COMPONENT_TYPE("SceneLoader")
    void LoadScene(int buildIndex);
    void describe(Describer& d) override { d.op("LoadScene", this, &SceneLoader::LoadScene); }
};

class ButtonWidget final : public Button, public BindingHost {
public:
    const char* typeName() const override { return kTypeName; }
    bool interactable() const override { return interactable_; }
    void click() override;
    bool pressed() const override { return pressed_; }
    void pointerDown() override;
    void pointerUp() override;
    void OnDisable() override { pressed_ = false; }
    std::vector<Binding>* bindings(std::string_view event) override {
        if (event == "onClick") return &onClick;
        if (event == "onPointerDown") return &onPointerDown;
        if (event == "onPointerUp") return &onPointerUp;
        return nullptr;
    }
    void describe(Describer& d) override {
        d.field("interactable", interactable_);
        d.field("label", label);
        d.field("color", color);
        rect.describe(d);
    }
    std::string label;  // drawn on the button unless a Text child says otherwise
    Color color{0.2f, 0.45f, 0.8f, 1};
    UiRect rect;
    std::vector<Binding> onClick, onPointerDown, onPointerUp;

private:
    void tellListeners(bool down);
    bool interactable_ = true;
    bool pressed_ = false;
};

// The driving controls' own work: held driving buttons become the inputs of the vehicle that is
// driven (the first enabled VehicleController on an active object). Only a change of a button
// writes its input, so inputs set otherwise (the autopilot, a scripted brake) stand until then.
class DrivingInputs final : public Component {
public:
    BR_COMPONENT_TYPE("DrivingInputs")
    void Update() override;
    // Hidden controls hold nothing: the inputs of buttons held until now are let go.
    void OnDisable() override;
    void describe(Describer& d) override {
        d.field("throttle", throttle);
        d.field("brake", brake);
        d.field("left", left);
        d.field("right", right);
        d.field("handbrake", handbrake);
    }
    Ref<Button> throttle, brake, left, right, handbrake;

private:
    struct Held {
        bool throttle = false, brake = false, left = false, right = false, handbrake = false;
    };
    void write(const Held& now);
    Held last_;
};

class BoxColliderComponent final : public BoxCollider {
public:
    const char* typeName() const override { return kTypeName; }
    Vec3 center() const override { return center_; }
    Vec3 size() const override { return size_; }
    bool isTrigger() const override { return trigger_; }
    void setCenter(Vec3 c) {
        center_ = c;
        changed();
    }
    void setSize(Vec3 s) {
        size_ = s;
        changed();
    }
    void setTrigger(bool on) {
        trigger_ = on;
        changed();
    }
    void describe(Describer& d) override {
        d.field("center", center_);
        d.field("size", size_);
        d.field("isTrigger", trigger_);
    }

private:
    // Tells the physics step to look at this collider again.
    void changed();
    Vec3 center_;
    Vec3 size_{1, 1, 1};
    bool trigger_ = false;
};

// A body's settings as the scene gives them; the physics engine reads them at each step.
class RigidbodyComponent final : public Rigidbody {
public:
    const char* typeName() const override { return kTypeName; }
    float mass() const override { return mass_; }
    void setMass(float kg) override { mass_ = kg; }
    unsigned freezes() const override { return static_cast<unsigned>(freezes_) & kFreezeAll; }
    void setFreezes(unsigned axes) override { freezes_ = static_cast<int>(axes & kFreezeAll); }
    Vec3 velocity() const override { return velocity_; }
    void setVelocity(Vec3 v) override {
        velocity_ = v;
        velocityRequested_ = true;
    }
    bool takeVelocityRequest(Vec3& v) override {
        if (!velocityRequested_) return false;
        velocityRequested_ = false;
        v = velocity_;
        return true;
    }
    void reportVelocity(Vec3 v) override { velocity_ = v; }
    bool canSleep() const override { return canSleep_; }
    void setCanSleep(bool on) { canSleep_ = on; }
    void describe(Describer& d) override {
        d.field("mass", mass_, FieldRule::atLeast(0).about("kilograms"));
        d.field("freezes", freezes_,
                FieldRule::between(0, 63).about(
                    "axes held still, bits added: position x 1, y 2, z 4; rotation x 8, y 16, z 32"));
        d.field("canSleep", canSleep_);
    }

private:
    float mass_ = 1;
    int freezes_ = 0;
    bool canSleep_ = true;
    Vec3 velocity_;
    bool velocityRequested_ = false;
};

// A view with a field of view and a depth (platform/camera.h).
class CameraComponent final : public Camera {
public:
    const char* typeName() const override { return kTypeName; }
    float fieldOfView() const override { return fieldOfView_; }
    void setFieldOfView(float degrees) override { fieldOfView_ = degrees; }
    float depth() const override { return depth_; }
    void setDepth(float depth) override { depth_ = depth; }
    void describe(Describer& d) override {
        d.field("fieldOfView", fieldOfView_);
        d.field("depth", depth_);
    }

private:
    float fieldOfView_ = 60;
    float depth_ = 0;
};

// A chase camera: keeps its object `distance` behind and `height` above the target vehicle, looking
// at it. It follows smoothly (closing the gap by `smoothing` per second, so a bus that turns swings
// the view round rather than jerking it), snaps into place when it first sees a target or comes
// back on, and never goes lower than `groundClearance` above the ground (y = 0), so a bus backing
// against a wall or tipping on a kerb does not drag the view under the road.
//
// It never goes inside a static collider: a sphere of `collisionRadius` swept by the physics world
// (World::sweepSphere) from a point `pivotHeight` above the bus toward where the camera would be
// stops at the first solid box that belongs to no body (a building, a wall); the camera comes in front of it at once
// and eases back out at `easeOut` per second once the way is clear. Nearer than the bus's own half length allows, it
// rises above the bus instead, by up to `riseHeight`. Boxes thinner than `thinProp` across (a post, a sign) are left to
// ThinPropFader.
class ChaseCamera final : public FollowCamera {
public:
    const char* typeName() const override { return kTypeName; }
    VehicleController* target() const override { return target_.get(); }
    void setTarget(VehicleController* vehicle) override {
        target_ = Ref<VehicleController>(vehicle);
        placed_ = false;
    }
    void OnEnable() override { placed_ = false; }
    void LateUpdate() override;
    void describe(Describer& d) override {
        d.field("target", target_);
        d.field("distance", distance);
        d.field("height", height);
        d.field("smoothing", smoothing, FieldRule::atLeast(0).about("per second; 0 keeps the camera rigidly in place"));
        d.field("groundClearance", groundClearance);
        d.field("collisionRadius", collisionRadius);
        d.field("pivotHeight", pivotHeight);
        d.field("easeOut", easeOut);
        d.field("riseHeight", riseHeight);
        d.field("thinProp", thinProp);
    }
    float distance = 12, height = 5;
    float smoothing = 6;  // per second; 0 keeps the camera rigidly in place
    float groundClearance = 1;
    float collisionRadius = 0.4f;  // 0: no collision test
    float pivotHeight = 2;
    float easeOut = 2.5f;  // per second
    float riseHeight = 6;
    float thinProp = 1.2f;
    // How far from the bus the camera may stand for a wall in the way, as eased; kUnheld when clear.
    static constexpr float kUnheld = 1e9f;
    float reach() const { return reach_; }

private:
    Ref<VehicleController> target_;
    bool placed_ = false;
    float reach_ = kUnheld;
};

}  // namespace br::engine
