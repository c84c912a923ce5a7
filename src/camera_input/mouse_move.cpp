/*
 * Turns the held pointer into a point at the object's height, then steps toward it within the same
 * Update. targetPos and isMoving carry the goal between frames, so the glide continues after the
 * button is released until the point is reached.
 */
#include "camera_input/mouse_move.h"

#include <cmath>

#include "platform/input.h"
#include "platform/input_screen.h"
#include "platform/runtime.h"

namespace br {

void MouseMove::Update() {
    if (services().input->pointerHeld(MOUSE)) SetTarggetPosition();
    if (isMoving) MoveObject();
}

void MouseMove::SetTarggetPosition() {
    isMoving = true;
    const IScreen& screen = *services().screen;
    Camera* camera = screen.mainCamera();
    if (!camera) return missing_(*this, "no camera is on to cast the pointer's ray from; the target stays");
    const Ray ray = screen.screenPointToRay(*camera, services().input->pointerPosition());
    const float height = transform().position().y;
    // A ray parallel to the plane, or pointing away from it, meets it nowhere in front.
    if (std::fabs(ray.direction.y) < 1e-6f) return;
    // Solves origin.y + along * direction.y = height: from 10 units up with direction.y at -0.5
    // and height 0, along is 20.
    const float along = (height - ray.origin.y) / ray.direction.y;
    if (along <= 0) return;
    targetPos = ray.origin + ray.direction * along;
}

void MouseMove::MoveObject() {
    const Vec3 from = transform().position();
    const Vec3 gap = targetPos - from;
    const float distance = gap.length();
    if (distance > 0.00001f) transform().lookAt(targetPos);
    const float step = speed * runtime().time().deltaTime();
    // The last step lands exactly on the target instead of overshooting, and the test for 0 keeps
    // step / distance from dividing by zero.
    const Vec3 to = distance <= step || distance == 0 ? targetPos : from + gap * (step / distance);
    transform().setPosition(to);
    if ((targetPos - to).length() <= 0.00001f) isMoving = false;
}

}  // namespace br
