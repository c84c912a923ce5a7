/*
 * Turns look input into a camera rotation built from a fixed starting rotation and two running
 * angles. Awake saves the authored local rotation, Start fixes the base rotation and finds the
 * input source, and Update then adds input and recoil to the angles, limits them and turns the
 * object. Start needs Awake to have run, and Update needs what Start sets. The angles are relative
 * to the base, so the pitch limits count from it too.
 */
#include "camera_input/smooth_mouse_look.h"

#include <algorithm>
#include <cmath>

#include "camera_input/look_math.h"
#include "camera_input/smooth_follow_position.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/runtime.h"

namespace br {

void SmoothMouseLook::describe(Describer& d) {
    d.field("InputComponent", InputComponent);
    d.field("sensitivity", sensitivity);
    d.field("sensitivityAmt", sensitivityAmt);
    d.field("minimumY", minimumY);
    d.field("maximumY", maximumY);
    d.field("rotationX", rotationX);
    d.field("rotationY", rotationY);
    d.field("inputY", inputY);
    d.field("horizontalDelta", horizontalDelta);
    d.field("smoothSpeed", smoothSpeed);
    d.field("playerMovedTime", playerMovedTime);
    d.field("myTransform", myTransform);
    d.field("recoilX", recoilX);
    d.field("recoilY", recoilY);
    d.field("dzAiming", dzAiming);
    d.field("invertVerticalLook", invertVerticalLook);
    d.field("thirdPerson", thirdPerson);
    d.field("tpIdleCamRotate", tpIdleCamRotate);
    d.field("startingRotationNotZero", startingRotationNotZero);
    d.call("ClampAngle", this, &SmoothMouseLook::ClampAngle);
}

// Wrapping comes before clamping, so 370 with limits of -85 and 85 gives 10, not 85.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    // Written out rather than std::clamp, which is undefined when a scene (or a caller) gives a
    // minimum above the maximum: then an angle below the minimum takes the minimum and any other
    // the maximum. With the limits in order it is the same clamp.
    const float a = std::fmod(angle, 360.0f);
    return a < min ? min : (a > max ? max : a);
}

void SmoothMouseLook::Awake() {
    const look::PitchYaw py = look::pitchYawOf(transform().localRotation());
    myLocalEuler = {py.pitch, py.yaw, 0};
    myLocalRotation = transform().localRotation();
}

void SmoothMouseLook::Start() {
    InputComponent = Ref<InputControl>(GetComponent<InputControl>());
    // Adds to the freezes already set, so physics cannot turn the camera while any position
    // freezes stay in force.
    if (auto* body = GetComponent<Rigidbody>()) body->setFreezes(body->freezes() | kFreezeRotation);
    myTransform = gameObject().ref();
    const look::PitchYaw own = look::pitchYawOf(transform().rotation());
    if (startingRotationNotZero) {
        originalRotation = Quat::fromEulerDegrees({own.pitch, own.yaw, 0});
    } else {
        auto* follow = GetComponent<smoothFollowPosition>();
        GameObject* target = follow ? follow->target.get() : nullptr;
        // Without a followed object the camera starts from its own heading.
        if (!target)
            missingFollow_(
                *this,
                "no smoothFollowPosition with a target on this object: the look starts from the camera's own heading");
        // Only the yaw is taken over, so the look starts level even when the target is tilted.
        const float yaw = target ? look::pitchYawOf(target->transform().rotation()).yaw : own.yaw;
        originalRotation = Quat::fromEulerDegrees({0, yaw, 0});
    }
    // Update reads only sensitivityAmt, so a change to sensitivity after this point has no effect
    // until it is copied again.
    sensitivityAmt = sensitivity;
    if (startingRotationNotZero) rotationX = rotationY = myLocalRotation.x * 2 * 57;
}

void SmoothMouseLook::Update() {
    ITime& time = runtime().time();
    IInput& input = *services().input;
    const float T = time.timeScale();
    const float smooth = time.smoothDeltaTime();
    // Returning here also keeps the division by T further down from meeting zero; the angles keep
    // their values for when time resumes.
    if (T <= 0 || smooth <= 0) {
        input.setPointerLocked(false);
        input.setPointerVisible(true);
        return;
    }
    InputControl* source = InputComponent.get();
    if (!source) return missingInput_(*this, "no InputControl on this object: the camera does not turn");
    const float lx = source->lookX, ly = source->lookY, s = sensitivityAmt;

    const float previousYaw = rotationX;
    horizontalDelta = rotationX;
    // While dzAiming is on, look input no longer changes the angles, but recoil and the easing
    // below carry on.
    if (!dzAiming) {
        rotationX += lx * s * T;
        rotationY += invertVerticalLook ? -(ly * s * T) : ly * s * T;
    }
    // A kick this large is moved into the lasting angle and cleared; a smaller one stays in
    // recoilY and is added on top each frame without building up.
    if (recoilY > maximumY - ly * s * T) {
        rotationY += recoilY;
        recoilY = 0;
    }
    if (recoilX > maximumX - lx * s * T) {
        rotationX += recoilX;
        recoilX = 0;
    }
    // With limits of -360 and 360 only the wrap matters: a yaw of 361 becomes 1.
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits shift by the pending kick so that the sum stays in range: with recoilY at 5,
    // rotationY may reach 80, and the view 85.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;
    xQuaternion = look::angleAxis(rotationX + recoilX, look::kUp);
    // The axis is -X because a positive rotationY must look up, while a positive turn about +X
    // looks down.
    yQuaternion = look::angleAxis(rotationY + recoilY, {-1, 0, 0});
    // The shortest turn hides the wrap: from 359 to 1 counts as 2 degrees, not -358.
    horizontalDelta = look::deltaAngle(previousYaw, rotationX);
    // In third person the angles and quaternions are still updated for others to read, but nothing
    // is turned here.
    if (thirdPerson) return;

    GameObject* turned = myTransform.get();
    if (!turned) turned = &gameObject();
    Transform& t = turned->transform();
    const Quat goal = originalRotation * xQuaternion * yQuaternion;
    Quat next = goal;
    // Until 0.1 s after playerMovedTime the camera takes the goal at once. Later it closes a share
    // of the gap: 0.35 per frame at 60 frames per second and normal speed, with slerp capping the
    // share at 1.
    if (time.sinceStart() > playerMovedTime + 0.1f)
        next = look::slerp(t.rotation(), goal, smoothSpeed * smooth * 60 / T);
    // Rebuilding from pitch and yaw drops any roll the interpolation brought in.
    const look::PitchYaw py = look::pitchYawOf(next);
    t.setRotation(Quat::fromEulerDegrees({py.pitch, py.yaw, 0}));
}

}  // namespace br
