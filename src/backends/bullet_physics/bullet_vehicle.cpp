// The raycast vehicles of BulletWorld.
#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "backends/bullet_physics/bullet_convert.h"
#include "backends/bullet_physics/bullet_world.h"
#include "backends/bullet_physics/bullet_world_impl.h"
#include "backends/bullet_physics/desc_checks.h"

namespace br {
namespace {

// Back to degrees by dividing by π/180 (what glm::radians multiplies by): glm::degrees multiplies
// by 180/π rounded once, which lands a bit away from the division.
constexpr float kRadiansPerDegree = glm::pi<float>() / 180.0f;

// Bullet turns a wheel about the up axis by its steering value; for these axes (+X right, +Y up,
// +Z forward) a positive value turns the front towards +X, which is the world's "right".
constexpr float kSteerSign = 1.0f;

// NaN becomes 0 here because std::clamp would let it through to the wheels; infinities end at the
// nearer limit.
float clampInput(float v, float lo, float hi) { return std::isnan(v) ? 0.0f : std::clamp(v, lo, hi); }

}  // namespace

void BulletWorld::Impl::applyControls(VehicleRecord& v, float seconds) {
    const VehicleControls& c = v.controls;
    const VehicleDesc& d = v.desc;
    const float steer = glm::radians(kSteerSign * c.steer * d.maxSteerDegrees);
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
        const WheelDesc& w = d.wheels[static_cast<std::size_t>(i)];
        v.vehicle->applyEngineForce(w.driven ? c.throttle * d.engineForce : 0.0f, i);
        // Bullet caps each step's rolling-friction impulse by the brake value: a force times the step.
        const float force = c.brake * d.brakeForce + (w.handbrake ? c.handbrake * d.handbrakeForce : 0.0f);
        v.vehicle->setBrake(force * seconds, i);
        v.vehicle->setSteeringValue(w.steered ? steer : 0.0f, i);
    }
    holdYaw(v, steer, seconds);
}

void BulletWorld::Impl::holdYaw(VehicleRecord& v, float steerRadians, float seconds) {
    const VehicleDesc& d = v.desc;
    if (d.yawDamping <= 0) return;
    // Only on the ground: a bus in the air or on its side turns as it falls.
    int grounded = 0;
    float steeredZ = 0, fixedZ = 0;
    int steered = 0, fixed = 0;
    for (std::size_t i = 0; i < d.wheels.size(); ++i) {
        if (v.wheels[i].inContact) ++grounded;
        (d.wheels[i].steered ? steeredZ : fixedZ) += d.wheels[i].connection.z;
        ++(d.wheels[i].steered ? steered : fixed);
    }
    if (grounded * 2 < static_cast<int>(d.wheels.size()) || steered == 0 || fixed == 0) return;
    const float wheelbase = steeredZ / static_cast<float>(steered) - fixedZ / static_cast<float>(fixed);
    if (wheelbase <= 0.1f) return;
    btRigidBody& body = *this->body(v.body).body;
    const btMatrix3x3& basis = body.getWorldTransform().getBasis();
    const btVector3 up = basis.getColumn(1);
    const btVector3 forward = basis.getColumn(2);
    const btScalar along = body.getLinearVelocity().dot(forward);
    const btVector3 spin = body.getAngularVelocity();
    const btScalar yaw = spin.dot(up);
    // The turn of a wheel rolling without slip: speed over the radius the steering draws.
    const btScalar wanted = along * std::tan(steerRadians) / wheelbase;
    const btScalar held = wanted + (yaw - wanted) * std::exp(-d.yawDamping * seconds);
    body.setAngularVelocity(spin + up * (held - yaw));
}

void BulletWorld::Impl::readWheels(VehicleRecord& v) {
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
        const btWheelInfo& info = v.vehicle->getWheelInfo(i);
        WheelState& s = v.wheels[static_cast<std::size_t>(i)];
        // Placing the wheel at the body's new pose clears the contact flag the step's ray found.
        s.inContact = info.m_raycastInfo.m_isInContact;
        v.vehicle->updateWheelTransform(i, true);
        s.position = fromBt(info.m_worldTransform.getOrigin());
        s.rotation = fromBt(info.m_worldTransform.getRotation());
        s.steerDegrees = kSteerSign * info.m_steering / kRadiansPerDegree;
        s.spinRadians = info.m_rotation;
        s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
        s.travel = s.inContact ? info.getSuspensionRestLength() - s.suspensionLength : 0.0f;
        s.grip = s.inContact ? static_cast<float>(info.m_skidInfo) : 1.0f;
    }
}

VehicleId BulletWorld::addVehicle(const VehicleDesc& desc) {
    checkVehicleDesc(desc);
    BodyDesc chassis;
    chassis.owner = desc.owner;
    chassis.pose = desc.pose;
    chassis.mass = desc.mass;
    chassis.layer = desc.layer;
    chassis.boxes = {desc.chassis};
    // A sleeping chassis would ignore its engine until something woke it.
    chassis.canSleep = false;
    const BodyId bodyId = impl_->addBody(chassis, true);
    btRigidBody& body = *impl_->body(bodyId).body;

    auto record = std::make_unique<VehicleRecord>();
    record->body = bodyId;
    record->desc = desc;
    record->maxSuspensionForce = desc.maxSuspensionForce > 0 ? desc.maxSuspensionForce
                                                             : desc.mass * kGravity * kSuspensionForceHeadroom /
                                                                   static_cast<float>(desc.wheels.size());

    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = desc.suspensionStiffness;
    tuning.m_suspensionCompression = desc.dampingCompression;
    tuning.m_suspensionDamping = desc.dampingRelaxation;
    tuning.m_frictionSlip = desc.frictionSlip;
    tuning.m_maxSuspensionForce = record->maxSuspensionForce;

    record->raycaster = std::make_unique<VehicleRaycaster>(impl_->world, body);
    record->vehicle = std::make_unique<btRaycastVehicle>(tuning, &body, record->raycaster.get());
    record->vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelDesc& w : desc.wheels) {
        tuning.m_maxSuspensionTravelCm = w.suspensionTravel * 100.0f;
        btWheelInfo& info = record->vehicle->addWheel(toBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                      w.suspensionRestLength, w.radius, tuning, w.steered);
        info.m_rollInfluence = desc.rollInfluence;
    }
    // Bullet leaves each wheel's suspension length unset until its first ray; at rest until then.
    record->vehicle->resetSuspension();
    record->wheels.resize(desc.wheels.size());
    impl_->refreshVehicleFilter(*record);
    impl_->world.addAction(record->vehicle.get());
    impl_->readWheels(*record);
    return impl_->vehicles.insert(std::move(record));
}

// The world has to forget the action before the vehicle behind it is freed, and the chassis goes
// last because the vehicle refers to it.
void BulletWorld::removeVehicle(VehicleId id) {
    VehicleRecord& v = impl_->vehicle(id);
    impl_->world.removeAction(v.vehicle.get());
    // Copied out because erasing the vehicle destroys the record that holds the id.
    const BodyId body = v.body;
    impl_->vehicles.erase(id);
    impl_->destroyBody(body);
}

bool BulletWorld::contains(VehicleId id) const { return impl_->vehicles.find(id) != nullptr; }

BodyId BulletWorld::vehicleBody(VehicleId id) const { return impl_->vehicle(id).body; }

// Controls stay in force until replaced and reach the wheels at the next step. Limiting them here
// lets applyControls multiply without further checks.
void BulletWorld::setControls(VehicleId id, const VehicleControls& controls) {
    impl_->vehicle(id).controls = {
        clampInput(controls.throttle, -1, 1),
        clampInput(controls.brake, 0, 1),
        clampInput(controls.handbrake, 0, 1),
        clampInput(controls.steer, -1, 1),
    };
}

VehicleControls BulletWorld::controls(VehicleId id) const { return impl_->vehicle(id).controls; }

float BulletWorld::speedKmh(VehicleId id) const { return impl_->vehicle(id).vehicle->getCurrentSpeedKmHour(); }

float BulletWorld::maxSuspensionForce(VehicleId id) const { return impl_->vehicle(id).maxSuspensionForce; }

// The span views the record's own storage: later steps overwrite it, and removing the vehicle
// invalidates it.
std::span<const WheelState> BulletWorld::wheels(VehicleId id) const { return impl_->vehicle(id).wheels; }

}  // namespace br
