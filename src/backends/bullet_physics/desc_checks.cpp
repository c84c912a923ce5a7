/*
 * Checks descriptions before anything is built from them and throws std::invalid_argument at the
 * first bad value. The body, trigger and vehicle checks take the pose and the layer first, then
 * the numbers and boxes, and hand each value to a helper that knows one rule. The kind of thing
 * and its owner's key travel with the value, so that the one function that throws can put both
 * before the problem. Nothing is stored or corrected.
 */
#include "backends/bullet_physics/desc_checks.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "backends/bullet_physics/layer_matrix.h"

namespace br {
namespace {

std::string where(const char* what, ObjectKey owner) {
    return std::string("bullet physics: ") + what + " of object " + std::to_string(owner);
}

// Being noreturn, it lets callers go on as if the value were good. An empty box list of object 7
// reads "bullet physics: body of object 7: it has no box".
[[noreturn]] void refuse(const char* what, ObjectKey owner, const std::string& problem) {
    throw std::invalid_argument(where(what, owner) + ": " + problem);
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(Vec3 v) { return std::to_string(v.x) + " x " + std::to_string(v.y) + " x " + std::to_string(v.z); }

void checkLayer(int layer, const char* what, ObjectKey owner) {
    // The bound comes from LayerMatrix but the message spells it out, so a change to kLayers must
    // change the text too.
    if (layer < 0 || layer >= LayerMatrix::kLayers)
        refuse(what, owner, "layer " + std::to_string(layer) + " is outside 0..31");
}

void checkBox(const Box& box, const std::string& name, const char* what, ObjectKey owner) {
    if (!finite(box.center)) refuse(what, owner, name + " has a centre that is not a finite number");
    // Zero is refused along with negative edges, so a flat box of 2 x 0 x 4 does not pass.
    if (!finite(box.size) || !(box.size.x > 0 && box.size.y > 0 && box.size.z > 0))
        refuse(what, owner, name + " has size " + text(box.size) + "; every edge must be positive and finite");
}

void checkPositive(float value, const std::string& name, const char* what, ObjectKey owner, bool zeroAllowed) {
    // NaN fails either comparison, but infinity would pass both, hence the isfinite test.
    const bool ok = std::isfinite(value) && (zeroAllowed ? value >= 0 : value > 0);
    if (!ok)
        refuse(what, owner,
               name + " is " + std::to_string(value) + "; it must be " +
                   (zeroAllowed ? "zero or more" : "more than zero"));
}

}  // namespace

void checkPose(const Pose& pose, const char* what, ObjectKey owner) {
    const Quat q = pose.rotation;
    // This is the squared length, so the 1e-12 limit below stands for a length of 1e-6. The
    // quaternion need not be a unit one: (0, 0, 0, 2) gives 4 and passes. A NaN component, or one
    // so large that its square overflows, leaves norm not finite and is refused.
    const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (!finite(pose.position)) refuse(what, owner, "the position is not a finite number");
    if (!std::isfinite(norm) || norm < 1e-12f) refuse(what, owner, "the rotation is not a usable quaternion");
}

void checkBodyDesc(const BodyDesc& desc) {
    const char* what = "body";
    checkPose(desc.pose, what, desc.owner);
    checkLayer(desc.layer, what, desc.owner);
    // Zero must pass here, as it makes a static body; a vehicle's mass has to be more than zero.
    checkPositive(desc.mass, "the mass", what, desc.owner, true);
    if (desc.boxes.empty()) refuse(what, desc.owner, "it has no box");
    for (std::size_t i = 0; i < desc.boxes.size(); ++i)
        checkBox(desc.boxes[i], "box " + std::to_string(i), what, desc.owner);
}

void checkTriggerDesc(const TriggerDesc& desc) {
    const char* what = "trigger";
    checkPose(desc.pose, what, desc.owner);
    checkLayer(desc.layer, what, desc.owner);
    checkBox(desc.box, "its box", what, desc.owner);
}

void checkVehicleDesc(const VehicleDesc& desc) {
    const char* what = "vehicle";
    checkPose(desc.pose, what, desc.owner);
    checkLayer(desc.layer, what, desc.owner);
    checkPositive(desc.mass, "the mass", what, desc.owner, false);
    checkBox(desc.chassis, "the chassis", what, desc.owner);
    if (desc.wheels.empty()) refuse(what, desc.owner, "it has no wheel");
    for (std::size_t i = 0; i < desc.wheels.size(); ++i) {
        const WheelDesc& w = desc.wheels[i];
        const std::string name = "wheel " + std::to_string(i);
        if (!finite(w.connection)) refuse(what, desc.owner, name + " has a connection that is not a finite number");
        checkPositive(w.radius, name + "'s radius", what, desc.owner, false);
        checkPositive(w.suspensionRestLength, name + "'s suspension rest length", what, desc.owner, true);
        checkPositive(w.suspensionTravel, name + "'s suspension travel", what, desc.owner, true);
    }
    // These share one rule, zero or more. Zero has a meaning of its own for the maximum suspension
    // force: it is then derived from the mass.
    const std::pair<float, const char*> tunables[] = {
        {desc.suspensionStiffness, "the suspension stiffness"},
        {desc.dampingCompression, "the compression damping"},
        {desc.dampingRelaxation, "the relaxation damping"},
        {desc.frictionSlip, "the friction slip"},
        {desc.rollInfluence, "the roll influence"},
        {desc.maxSuspensionForce, "the maximum suspension force"},
        {desc.engineForce, "the engine force"},
        {desc.brakeForce, "the brake force"},
        {desc.handbrakeForce, "the hand-brake force"},
        {desc.maxSteerDegrees, "the maximum steering angle"},
    };
    for (auto [value, name] : tunables) checkPositive(value, name, what, desc.owner, true);
}

}  // namespace br
