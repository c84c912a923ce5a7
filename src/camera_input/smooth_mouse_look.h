// The free-look camera's turning: it adds the look values of the InputControl on the same object
// into a yaw and a pitch (positive looks up), clamps them, adds pending recoil kicks and eases the
// camera toward the result at a rate that keeps its real-time speed in slow motion. While the game
// is paused (time scale 0) it lets the pointer go and shows it.
#pragma once

#include "camera_input/input_control.h"
#include "camera_input/report_once.h"
#include "platform/scene.h"

namespace br {

class SmoothMouseLook final : public Component {
public:
    BR_COMPONENT_TYPE("SmoothMouseLook")

    Ref<InputControl> InputComponent;
    float sensitivity = 4;
    float sensitivityAmt = 4;
    float minimumY = -85;
    float maximumY = 85;
    float rotationX = 0;
    float rotationY = 0;
    Quat xQuaternion;
    Quat yQuaternion;
    float inputY = 0;
    float horizontalDelta = 0;
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0;
    Quat originalRotation;
    ObjectRef myTransform;
    float recoilX = 0;
    float recoilY = 0;
    bool dzAiming = false;
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;
    bool startingRotationNotZero = false;

    // fmod(angle, 360), which keeps the sign of angle, clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);

    void Awake() override;
    void Start() override;
    void Update() override;
    void describe(Describer& d) override;

private:
    ObjectRef playerObj;
    float minimumX = -360;
    float maximumX = 360;
    Vec3 myLocalEuler;
    Quat myLocalRotation;
    ReportOnce missingInput_, missingFollow_;
};

}  // namespace br
