#include "route/look_at.h"

#include "progress/game_manager.h"
#include "route/p_bus_properties.h"

namespace br {

void lookAt::Update() {
    // Without a spawned vehicle there is no door to face.
    GameManager* gm = GameManager::instance.get();
    pBusProperties* bus = gm ? gm->pBusProperties.get() : nullptr;
    GameObject* door = bus ? bus->lookAtPoint.get() : nullptr;
    if (!door) return;
    const Vec3 target = door->transform().position();
    transform().lookAt(target);
    if ((target - transform().position()).length() <= kBoardedDistance) gameObject().SetActive(false);
}

}  // namespace br
