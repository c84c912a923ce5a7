/*
 * Sets the driver's hint labels anew each frame from the vehicle, GameManager and BackOnTheRoad.
 * No hint state is kept between frames, so a label goes off as soon as its condition ends.
 */
#include "screens/driving_hints.h"

#include "platform/vehicle.h"
#include "progress/game_manager.h"
#include "route/back_on_the_road.h"
#include "route/p_bus_properties.h"

namespace br {

std::string DrivingHints::liftKeyName = "R";

namespace {

// Touches the label only on a change, so a steady hint is not rewritten every frame. A hidden
// label keeps its old text.
void say(Text* label, bool shown, const std::string& text) {
    if (!label) return;
    if (shown && label->text() != text) label->setText(text);
    GameObject& o = label->gameObject();
    if (o.activeSelf() != shown) o.SetActive(shown);
}

}  // namespace

std::string DrivingHints::liftHintText(const std::string& key) {
    return "Stuck? Press " + key + " or Lift to get back on the road";
}

void DrivingHints::describe(Describer& d) {
    d.field("gearText", gearText);
    d.field("liftHint", liftHint);
    d.field("missedCheckpoint", missedCheckpoint);
}

void DrivingHints::LateUpdate() {
    GameManager* gm = GameManager::instance.get();
    pBusProperties* bus = gm ? gm->pBusProperties.get() : nullptr;
    const VehicleController* vehicle =
        bus && bus->gameObject().activeInHierarchy() ? bus->vehicleController.get() : nullptr;
    // Also guards the vehicle pointer used in the next line; when false, all three labels are
    // hidden.
    const bool playing = vehicle && gm && !gm->levelComplete && !gm->levelFailed;
    say(gearText.get(), playing && vehicle->inReverse(), "R");
    const BackOnTheRoad* road = BackOnTheRoad::instance.get();
    say(liftHint.get(), playing && road && road->looksStuck(), liftHintText(liftKeyName));
    say(missedCheckpoint.get(), playing && road && road->missedCheckpoint(), kMissedCheckpointText);
}

}  // namespace br
