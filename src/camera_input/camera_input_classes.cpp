/*
 * Hands this group's component classes to the registrar, together with one function that puts back
 * the state they keep outside any scene. The includes above are needed because add is instantiated
 * with each class itself.
 */
#include "camera_input/camera_input_classes.h"

#include "camera_input/animated_uvs.h"
#include "camera_input/cam_target.h"
#include "camera_input/camera_move2.h"
#include "camera_input/camera_settings.h"
#include "camera_input/car_camera.h"
#include "camera_input/car_motor.h"
#include "camera_input/character.h"
#include "camera_input/input_control.h"
#include "camera_input/input_controller.h"
#include "camera_input/look_at_target.h"
#include "camera_input/markers.h"
#include "camera_input/mouse_move.h"
#include "camera_input/movement_controller.h"
#include "camera_input/off_me.h"
#include "camera_input/paraglider.h"
#include "camera_input/player_tracker.h"
#include "camera_input/root_motion_off.h"
#include "camera_input/shadow_distance.h"
#include "camera_input/smooth_follow_position.h"
#include "camera_input/smooth_mouse_look.h"
#include "camera_input/swipe_detection.h"
#include "camera_input/touch_drag_forwarder.h"
#include "camera_input/touch_poller.h"
#include "camera_input/view_switcher.h"

namespace br {

namespace {

// Quality settings outlive scene loads but not the process: a fresh start draws shadows as far as
// the renderer does by default.
const float kStartShadowDistance = RenderSettings::shadowDistance;

// Covers the two values here that are static and so outlive the objects using them: the
// InputControl reference and the shared shadow distance. Another static added to one of these
// classes would need its own line here to start fresh.
void resetProcessState() {
    InputControl::resetProcessState();
    RenderSettings::shadowDistance = kStartShadowDistance;
}

}  // namespace

// A new component of this group needs both its include and a line here. The two do not match one
// to one: character.h supplies PhysicsCharacterController and CarModelControl.
void registerCameraInputClasses(ClassRegistrar& registrar) {
    registrar.add<CarCamera>();
    registrar.add<CameraMove2>();
    registrar.add<CameraSettings>();
    registrar.add<LookAt>();
    registrar.add<PlayerTracker>();
    registrar.add<CamTarget>();
    registrar.add<PhysicsCharacterController>();
    registrar.add<CarModelControl>();
    registrar.add<SwipeDetection>();
    registrar.add<InputController>();
    registrar.add<TouchPoller>();
    registrar.add<MovementController>();
    registrar.add<TouchDragForwarder>();
    registrar.add<MouseMove>();
    registrar.add<InputControl>();
    registrar.add<SmoothMouseLook>();
    registrar.add<smoothFollowPosition>();
    registrar.add<AnimatedUVs>();
    registrar.add<OffMe>();
    registrar.add<ShadowDistance>();
    registrar.add<RootMotionOff>();
    registrar.add<CarMotor>();
    registrar.add<Paraglider>();
    registrar.add<PEDestoryTimed>();
    registrar.add<CommonOnScreenControl>();
    registrar.add<ViewSwitcher>();
    // Only passes the function on; nothing is reset at this point.
    registrar.addProcessReset(&resetProcessState);
}

}  // namespace br
