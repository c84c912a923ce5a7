/*
 * Sets up one level each time its object is enabled, from the stored control scheme, vehicle and
 * level number. OnEnable chooses the controls, poses the camera and enables the checkpoint
 * colliders, then switches the levels and vehicles off and the chosen pair on. The index members
 * carry the choice between these steps, and _selectedLevelIndex must keep the previous level until
 * the camera has been posed. A missing object skips its own step and the set-up goes on.
 */
#include "progress/m_level_manager.h"

#include <string>

#include "game_common/prefs_keys.h"
#include "game_common/scene_checks.h"
#include "platform/physics.h"
#include "platform/preferences.h"
#include "platform/runtime.h"

namespace br {

void M_LevelManager::describe(Describer& d) {
    d.field("_arrows", _arrows);
    d.field("_wheel", _wheel);
    d.field("_321Canvas", _321Canvas);
    d.field("_321Panel", _321Panel);
    d.field("_carCamera", _carCamera);
    d.field("_checkpointsInEachLevel", _checkpointsInEachLevel, FieldRule::atLeast(0));
    d.field("_levels", _levels);
    d.field("PlayerPositions", PlayerPositions);
    d.field("CamerPositions", CamerPositions);
    d.field("PlayerVehicles", PlayerVehicles);
    d.field("_selectedCarIndex", _selectedCarIndex, FieldRule::atLeast(0).about("an index of PlayerVehicles"));
    d.field("_selectedCarCamerIndex", _selectedCarCamerIndex, FieldRule::atLeast(0).about("an index of _levels"));
    d.field("_selectedLevelIndex", _selectedLevelIndex, FieldRule::atLeast(0).about("an index of _levels"));
    d.field("Envirenonment", Envirenonment);
}

// The level index of the stored level number (counted from 1). A number below 1 or above the
// levels of this set-up falls back to the first level.
int M_LevelManager::storedLevelIndex(bool report) {
    const int number = services().prefs->GetInt(keys::kLevelNumber);
    // Stored numbers count from 1 and the lists from 0: with 5 levels, 1 to 5 give 0 to 4, while 0
    // and 6 both fall through to 0.
    if (number >= 1 && number <= static_cast<int>(_levels.size())) return number - 1;
    // OnEnable reads the number twice and asks for the report once, so a bad value writes one line
    // per enabling.
    if (report)
        reportProblem(*this, "stored \"LevelNumber\" " + std::to_string(number) + " is outside levels 1 to " +
                                 std::to_string(_levels.size()) + "; level 1 is set up instead");
    // An empty _levels ends here too, so 0 is not proof that an entry exists; callers still look
    // it up with a check.
    return 0;
}

// Copies position and rotation and nothing else. Without a pose at index the object stays where it
// is.
void M_LevelManager::placeAt(GameObject& object, const std::vector<ObjectRef>& poses, int index, const char* field) {
    if (GameObject* pose = objectAt(*this, poses, index, field)) {
        object.transform().setPosition(pose->transform().position());
        object.transform().setRotation(pose->transform().rotation());
    }
}

// Child 0 of the level's first child always gets its collider on; further children while their
// index is below the level's checkpoint count.
void M_LevelManager::enableCheckpointColliders() {
    // Goes by _selectedCarCamerIndex, which OnEnable has already set to the new level;
    // _selectedLevelIndex still names the previous one at this point.
    GameObject* level = objectAt(*this, _levels, _selectedCarCamerIndex, "_levels");
    if (!level) return;
    GameObject* holder = level->child(0);
    if (!holder) {
        reportProblem(*this, "_levels entry " + std::to_string(_selectedCarCamerIndex) +
                                 " has no child holding its checkpoints; no checkpoint collider is enabled");
        return;
    }
    int count = 0;
    // Only the upper bound needs a check, as storedLevelIndex never returns a negative index.
    if (_selectedCarCamerIndex < static_cast<int>(_checkpointsInEachLevel.size()))
        count = _checkpointsInEachLevel[static_cast<std::size_t>(_selectedCarCamerIndex)];
    else
        reportProblem(*this, outOfRangeMessage("_checkpointsInEachLevel", _selectedCarCamerIndex,
                                               _checkpointsInEachLevel.size()) +
                                 "; only the first checkpoint's collider is enabled");
    // The first pass runs whatever the count: a count of 3 enables children 0, 1 and 2, a count of
    // 0 or 1 enables child 0 alone.
    for (int i = 0; i == 0 || i < count; ++i) {
        GameObject* checkpoint = holder->child(i);
        if (!checkpoint) {
            reportProblem(*this, holder->path() + " has no checkpoint " + std::to_string(i) +
                                     "; its collider and those after it are not enabled");
            return;
        }
        // A child without a box is reported and the loop carries on, whereas a missing child ends
        // it.
        if (auto* box = checkpoint->GetComponent<BoxCollider>())
            box->setEnabled(true);
        else
            reportProblem(*this, checkpoint->path() + " has no BoxCollider to enable");
    }
}

void M_LevelManager::OnEnable() {
    IPreferences& prefs = *services().prefs;
    setShown(*this, Envirenonment, true, "Envirenonment");

    // The scheme chosen is switched on before the other is switched off.
    if (prefs.GetInt(keys::kControls) != 0) {
        setShown(*this, _wheel, true, "_wheel");
        setShown(*this, _arrows, false, "_arrows");
    } else {
        setShown(*this, _arrows, true, "_arrows");
        setShown(*this, _wheel, false, "_wheel");
    }

    _selectedCarIndex = prefs.GetInt(keys::kSelectedCar);
    _selectedCarCamerIndex = storedLevelIndex(true);

    // The camera pose is that of the level set up last time (the first level on the first enabling).
    if (GameObject* camera = requireObject(*this, _carCamera, "_carCamera"))
        placeAt(*camera, CamerPositions, _selectedLevelIndex, "CamerPositions");

    // Done while the level is yet to be activated below, so its checkpoint colliders are already
    // on when it appears.
    enableCheckpointColliders();

    if (GameObject* canvas = requireObject(*this, _321Canvas, "_321Canvas"); canvas && !canvas->activeSelf())
        canvas->SetActive(true);
    if (GameObject* panel = requireObject(*this, _321Panel, "_321Panel"); panel && !panel->activeSelf())
        panel->SetActive(true);

    // Clears what an earlier enabling left on, so a previous level or vehicle does not stay beside
    // the new choice.
    setAllShown(*this, _levels, false, "_levels");
    setAllShown(*this, PlayerVehicles, false, "PlayerVehicles");

    _selectedCarIndex = prefs.GetInt(keys::kSelectedCar);
    // The camera has its pose by now, so _selectedLevelIndex may move on to the new level; the
    // next enabling poses the camera by this value.
    _selectedCarCamerIndex = _selectedLevelIndex = storedLevelIndex(false);
    Log("Level Manager Selected Car Index: " + std::to_string(_selectedCarIndex));

    // The car number counts from 0 and has no fallback, unlike the level: if the list has no
    // object for it, no vehicle is shown.
    if (GameObject* vehicle = objectAt(*this, PlayerVehicles, _selectedCarIndex, "PlayerVehicles")) {
        vehicle->SetActive(true);
        placeAt(*vehicle, PlayerPositions, _selectedLevelIndex, "PlayerPositions");
    }
    if (GameObject* level = objectAt(*this, _levels, _selectedLevelIndex, "_levels")) level->SetActive(true);
    setShown(*this, _carCamera, true, "_carCamera");

    Invoke("showads", 5.0f);
}

}  // namespace br
