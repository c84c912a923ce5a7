/*
 * Puts the chosen vehicle into the level when the level is enabled, then counts the time limit
 * down frame by frame. OnEnable spawns first and raises isTime on the GameManager afterwards;
 * Update advances the clock only while that flag is up. On expiry Update lowers the flag and, if
 * there is a screen, notes the reason and has it fail the level.
 */
#include "progress/level_properties.h"

#include <string>

#include "game_common/clock_text.h"
#include "game_common/fail_reason.h"
#include "game_common/game_screen.h"
#include "game_common/scene_checks.h"
#include "platform/runtime.h"
#include "platform/vehicle.h"
#include "progress/game_manager.h"
#include "route/p_bus_properties.h"

namespace br {

void LevelProperties::describe(Describer& d) {
    d.field("playerTransform", playerTransform);
    d.field("timedata", timedata, FieldRule::atLeast(0).about("time limit, seconds"));
    d.field("_starttime", _starttime, FieldRule::atLeast(0).about("seconds on the clock so far"));
    d.field("checkPoint", checkPoint);
    d.field("finishLine", finishLine);
    d.op("SpawnPlayer", this, &LevelProperties::SpawnPlayer);
}

void LevelProperties::OnEnable() {
    SpawnPlayer();
    // The clock starts now, while the first instruction panel is still shown.
    if (GameManager* gm = GameManager::require(*this, "starting the level clock")) gm->isTime = true;
    Invoke("showAd", 10.0f);
}

void LevelProperties::SpawnPlayer() {
    GameManager* gm = GameManager::instance.get();
    Log(toLogText(gm ? &gm->gameObject() : nullptr));
    if (!gm) {
        reportProblem(*this, "the scene has no GameManager; no vehicle is spawned");
        return;
    }
    // Held as a Ref, not a raw pointer, so the check after SetActive can tell whether the vehicle
    // still exists.
    Ref<pBusProperties> vehicle(
        entryAt(*this, gm->VehicleModels, GameManager::VehicleNumber, "GameManager.VehicleModels"));
    if (!vehicle) return;
    // Recorded before activation, so code run by the vehicle's enabling step already finds it as
    // the current vehicle.
    gm->pBusProperties = vehicle;
    vehicle->gameObject().SetActive(true);  // runs the vehicle's enabling step

    // The enabling steps run above may have removed things; every handle is read afresh.
    if (!vehicle) return;
    if (GameObject* spawn = requireObject(*this, playerTransform, "playerTransform")) {
        vehicle->transform().setPosition(spawn->transform().position());
        vehicle->transform().setRotation(spawn->transform().rotation());
    }
    gm = GameManager::instance.get();
    if (!gm) return;
    if (FollowCamera* camera = requireComponent(*this, gm->followCamera, "GameManager.followCamera")) {
        if (!vehicle->vehicleController)
            reportProblem(*vehicle.get(),
                          "vehicleController names no VehicleController; the follow camera has no target");
        // A vehicle without a controller passes null here; the earlier target is not kept on
        // purpose.
        camera->setTarget(vehicle->vehicleController.get());
    }
    Log("Level n " + std::to_string(GameManager::LevelNumber));
}

void LevelProperties::showClockUrgency(Text& clock, float remaining) {
    // The clock's own colour is taken the first time, so content styles it and the warning undoes cleanly.
    if (!clockColour_) clockColour_ = clock.color();
    // The comparison is strict: at exactly 10 seconds the clock keeps its own colour, at 9.9 it is
    // red.
    const Color wanted = remaining < kClockWarningSeconds ? kClockWarningColour : *clockColour_;
    if (clock.color() != wanted) clock.setColor(wanted);
}

void LevelProperties::Update() {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->isTime) return;
    GameScreen* hud = GameScreen::current();
    if (!hud && !reportedNoScreen_) {
        reportedNoScreen_ = true;
        reportProblem(*this, "the scene has no GamePlayUIManager; the clock shows nothing and cannot fail the level");
    }
    // The limit can be overshot by one frame: with timedata 240, 239.99 plus a frame of 0.02 gives
    // 240.01, so the text is formatted from about -0.01. The next frame takes the expiry branch.
    if (_starttime <= timedata) {
        _starttime += runtime().time().deltaTime();
        if (hud) {
            if (Text* text = hud->timeText.get()) {
                text->setText(formatClockText(timedata - _starttime));
                showClockUrgency(*text, timedata - _starttime);
            } else if (!reportedNoScreen_) {
                // Shares its flag with the missing-screen report, so a level writes at most one of
                // the two lines.
                reportedNoScreen_ = true;
                reportProblem(*hud, "timeText names no Text; the level clock is not shown");
            }
        }
    } else {
        gm->isTime = false;  // stopped before reporting, so expiry is reported once per run of the clock
        if (hud) {
            // Noted before LevelFail, so the reason is in place when the screen handles the
            // failure.
            FailReason::note(FailReason::clockRanOut());
            hud->LevelFail();
        }
    }
}

}  // namespace br
