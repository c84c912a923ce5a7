// Wheel rays that touch only solid things the chassis layer meets. Bullet's default raycaster casts with
// every group and mask and gives up on the first thing it hits, so a wheel over a trigger volume (a
// checkpoint pad) would find no ground and the vehicle would drop onto its chassis.
#pragma once

#include <BulletDynamics/Dynamics/btDynamicsWorld.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

namespace br {

class VehicleRaycaster final : public btVehicleRaycaster {
public:
    VehicleRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis) : world_(world), chassis_(chassis) {}

    void setFilter(int group, int mask) {
        group_ = group;
        mask_ = mask;
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    int group_ = 0;
    int mask_ = 0;
};

}  // namespace br
