/*
 * Takes a vehicle along its level's route and through its passenger pick-ups. Enabling the
 * component loads the level's checkpoints and sets progress to zero; after that, trigger contacts
 * drive the work, each starting a sequence that tests the touched object as checkpoint, coin,
 * finish and pick-up. A pick-up is a chain: brake, short wait, full stop, fade, passengers walking
 * by tweens, and control handed back at the last arrival. isCheck stays set along that chain and
 * turns other pick-ups away. Objects are held by handle and tested again after steps that may have
 * removed them.
 */
#include "route/p_bus_properties.h"

#include <string>

#include "game_common/game_screen.h"
#include "game_common/prefs_keys.h"
#include "game_common/route_layers.h"
#include "game_common/scene_checks.h"
#include "game_common/stored_values.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/runtime.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "route/look_at.h"
#include "route/pickup_properties.h"

namespace br {

namespace {
constexpr int kCoinValue = 2;
// Goes to the handbrake alone when the pick-up starts; after kBrakingWait the larger
// kBoardingBrake takes over on handbrake, brake input and brake torque.
constexpr float kFirstBrake = 55000;
constexpr float kBoardingBrake = 199000;
constexpr float kBrakingWait = 0.2f;
constexpr float kFadeAlpha = 0.85f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kWalkSeconds = 5.0f;

// Switching the vehicle off during the braking wait stops the pick-up's sequence there, before the
// bus is held; the pick-up it began is given up with it, or no later stop could start one.
class BrakingWait {
public:
    explicit BrakingWait(pBusProperties& bus) : bus_(&bus) {}
    // A copy would clear isCheck on its own destruction while the first guard was still waiting.
    BrakingWait(const BrakingWait&) = delete;
    BrakingWait& operator=(const BrakingWait&) = delete;
    // A sequence stopped during the wait destroys its locals with over_ still false, so the flag
    // is cleared here. After over() this does nothing, and returnControl clears the flag instead.
    ~BrakingWait() {
        if (!over_)
            if (pBusProperties* bus = bus_.get()) bus->isCheck = false;
    }
    void over() { over_ = true; }

private:
    // A handle, as the bus itself may be gone when the guard is destroyed.
    Ref<pBusProperties> bus_;
    bool over_ = false;
};
}  // namespace

void pBusProperties::describe(Describer& d) {
    d.field("_arrow", _arrow);
    d.field("lookAtPoint", lookAtPoint);
    d.field("_totalCheckpoints", _totalCheckpoints, FieldRule::atLeast(0));
    d.field("_currentCheckpointNumber", _currentCheckpointNumber,
            FieldRule::atLeast(0).about("checkpoints passed, also the index of the next one"));
    d.field("_checkpoint", _checkpoint);
    d.field("_finishline", _finishline);
    d.field("isLevelComplete", isLevelComplete);
    d.field("_levelProperties", _levelProperties);
    d.field("vehicleController", vehicleController);
    d.field("sitiedPassangers", sitiedPassangers);
    d.field("isCheck", isCheck);
    d.field("vehicleBody", vehicleBody);
    d.field("busCamera", busCamera);
}

// ---------------------------------------------------------------- the route of the level

void pBusProperties::OnEnable() {
    GameManager* gm = GameManager::instance.get();
    Log(toLogText(gm ? &gm->gameObject() : nullptr));
    if (!gm) return reportProblem(*this, "the scene has no GameManager; the route is not prepared");
    _levelProperties = Ref<LevelProperties>(entryAt(*this, gm->levels, GameManager::LevelNumber, "GameManager.levels"));
    // Progress starts again on each enable, so a vehicle switched off and on begins its route
    // anew.
    _currentCheckpointNumber = 0;
    isLevelComplete = false;
    LevelProperties* level = _levelProperties.get();
    if (!level) return;
    if (level->checkPoint.empty())
        reportProblem(*level, "checkPoint is empty; the route leads straight to the finish");
    else if (GameObject* first = objectAt(*level, level->checkPoint, 0, "checkPoint"))
        first->SetActive(true);
    // The activation above may have run steps that changed the route; the level is read afresh.
    level = _levelProperties.get();
    if (!level) return;
    // With no checkpoints the arrow points at the finish from the start, and the total of 0 equals
    // the count of 0, so the first touch of the finish is accepted.
    _checkpoint = level->checkPoint.empty() ? level->finishLine : level->checkPoint[0];
    _finishline = level->finishLine;
    _totalCheckpoints = static_cast<int>(level->checkPoint.size());
    showCheckpointCount();
    // Replaces whatever body was set before with the one on this object. The early returns above
    // leave the old value in place.
    vehicleBody = Ref<Rigidbody>(GetComponent<Rigidbody>());
}

// The target is chosen elsewhere: OnEnable and passCheckpoint keep _checkpoint current, and this
// only turns the arrow to it.
void pBusProperties::FixedUpdate() {
    GameObject* arrow = _arrow.get();
    GameObject* target = _checkpoint.get();
    if (arrow && target) arrow->transform().lookAt(target->transform().position());
}

// Shows passed over total: two of five passed reads "2/5".
void pBusProperties::showCheckpointCount() {
    GameScreen* hud = GameScreen::current();
    if (!hud) return reportProblem(*this, "the scene has no GamePlayUIManager; the checkpoint count is not shown");
    setLabelText(*hud, hud->_checkpointText,
                 std::to_string(_currentCheckpointNumber) + "/" + std::to_string(_totalCheckpoints), "_checkpointText");
}

// The sequence gets a handle, not the reference, because one test may destroy the object (a coin,
// for one) while later tests still have to read it.
void pBusProperties::OnTriggerEnter(GameObject& other) { StartSequence(TriggerEnterCor(other.ref())); }

Sequence pBusProperties::TriggerEnterCor(ObjectRef other) {
    // The four tests run on the same object, each on its own; the steps of one may remove or
    // deactivate things, so the object is read through its handle before each.
    if (other && other->tag() == "Checkpoint") passCheckpoint();
    if (other && other->layer() == kCoinLayer) collectCoin(*other.get());
    // With three checkpoints the finish counts only at 3 of 3; touched earlier it does nothing and
    // can be touched again later. isLevelComplete keeps it from being accepted twice.
    if (other && other->tag() == "finish" && !isLevelComplete && _currentCheckpointNumber == _totalCheckpoints)
        acceptFinish();
    if (!other || other->layer() != kPickupLayer) co_return;

    Ref<PickupProperties> pickup;
    if (!startPickUp(*other.get(), pickup)) co_return;
    // Made only after startPickUp has agreed, so a refused contact cannot clear the flag of a
    // pick-up already running.
    BrakingWait wait(*this);
    co_await Wait{kBrakingWait};
    // From here isCheck must outlast this sequence, which ends while the fade is still running.
    wait.over();
    stopForBoarding();

    GameScreen* hud = GameScreen::current();
    Image* fade = hud ? requireComponent(*hud, hud->fadeObj, "fadeObj") : nullptr;
    if (!hud) reportProblem(*this, "the scene has no GamePlayUIManager; boarding starts without the fade");
    // With no image there is no fade whose completion could start the boarding, so it starts
    // directly; otherwise the bus would stay braked with isCheck set.
    if (!fade) {
        board(pickup);
        co_return;
    }
    // The jump to the boarding pose in board() thus happens behind the raised overlay. The
    // callback holds handles because it runs after this sequence has ended, when bus or pick-up
    // point may be gone.
    runtime().tweens().fadeAlpha(*fade, kFadeAlpha, kFadeSeconds, [self = Ref<pBusProperties>(this), pickup] {
        if (pBusProperties* bus = self.get()) bus->board(pickup);
    });
}

// The checkpoint passed is taken from the count, not from the object touched, which relies on the
// next checkpoint being the only one that can be touched.
void pBusProperties::passCheckpoint() {
    // Touched with no checkpoint left: only content that breaks the route's rules gets here.
    if (_currentCheckpointNumber >= _totalCheckpoints) return;
    LevelProperties* level = requireComponent(*this, _levelProperties, "_levelProperties");
    if (!level) return;
    GameObject* current = objectAt(*level, level->checkPoint, _currentCheckpointNumber, "checkPoint");
    if (!current) return;
    StartSequence(hideCheckpointFX(current->ref()));

    if (GameManager* gm = GameManager::require(*this, "the checkpoint's sound and pulse")) {
        if (AudioSource* sound = requireComponent(*gm, gm->checkPointSound, "checkPointSound")) sound->Play();
        gm->Vibrate();
    }
    // A handle again, since the steps above and the deactivation below may remove the object
    // before its collider is reached.
    const ObjectRef passed = current->ref();
    if (passed) passed->SetActive(false);
    if (passed)
        if (auto* collider = passed->GetComponent<BoxCollider>()) collider->setEnabled(false);

    // The count now indexes the next checkpoint. With three, passing the second makes it 2 and
    // entry 2 is shown; passing the third makes it 3, equal to the total, and the arrow turns to
    // the finish.
    ++_currentCheckpointNumber;
    // Read again, as switching the old checkpoint off may have removed the level; in that case too
    // the arrow goes to the finish.
    level = _levelProperties.get();
    if (_currentCheckpointNumber < _totalCheckpoints && level) {
        showCheckpointCount();
        if (GameObject* next = objectAt(*level, level->checkPoint, _currentCheckpointNumber, "checkPoint")) {
            next->SetActive(true);
            _checkpoint = next->ref();
        }
    } else {
        // The full count once the last one is passed, not one short of it.
        showCheckpointCount();
        _checkpoint = _finishline;
    }
}

void pBusProperties::collectCoin(GameObject& coin) {
    runtime().destroy(coin);
    // Stored before the HUD is told, because the screen's UpdateMoney reads the balance back from
    // the preferences: 40 becomes 42 there first, then on the label.
    addToStoredInt(*services().prefs, keys::kTotalCoins, kCoinValue);
    if (GameScreen* hud = GameScreen::current())
        hud->UpdateMoney();
    else
        reportProblem(*this, "the scene has no GamePlayUIManager; the coin balance is not shown");
    if (GameManager* gm = GameManager::require(*this, "the coin's sound and pulse")) {
        if (AudioSource* sound = requireComponent(*gm, gm->coinPick, "coinPick")) sound->Play();
        gm->Vibrate();
    }
}

void pBusProperties::acceptFinish() {
    if (GameManager* gm = GameManager::require(*this, "completing the level")) gm->LeveComplete();
    // Set even without a GameManager, so further touches of the finish are ignored until OnEnable
    // clears it.
    isLevelComplete = true;
}

// Takes a handle, as the object may be removed during the wait.
Sequence pBusProperties::hideCheckpointFX(ObjectRef obj) {
    co_await Wait{0.4f};
    if (obj) obj->SetActive(false);
}

// ---------------------------------------------------------------- passenger pick-up

bool pBusProperties::startPickUp(GameObject& point, Ref<PickupProperties>& pickup) {
    pickup = Ref<PickupProperties>(point.GetComponent<PickupProperties>());
    // A refusal leaves HUD, flag and brake untouched, whether the point lacks its component or
    // another pick-up is running.
    if (!pickup || isCheck) return false;
    if (GameScreen* hud = GameScreen::current())
        setShown(*hud, hud->gamePanel, false, "gamePanel");
    else
        reportProblem(*this, "the scene has no GamePlayUIManager; the in-game panel stays");
    // Set before the caller's wait, so a second contact within those 0.2 seconds is refused.
    isCheck = true;
    if (VehicleController* c = requireComponent(*this, vehicleController, "vehicleController"))
        c->setHandbrakeInput(kFirstBrake);
    return true;
}

// Comes after the braking wait, when speed is cut to zero outright. Control and engine stay off
// until returnControl switches them on.
void pBusProperties::stopForBoarding() {
    VehicleController* c = requireComponent(*this, vehicleController, "vehicleController");
    if (!c) return;
    c->setSpeed(0);
    c->setCanControl(false);
    c->setEngineRunning(false);
    c->setBrakeTorque(kBoardingBrake);
    c->setHandbrakeInput(kBoardingBrake);
    c->setBrakeInput(kBoardingBrake);
}

// Called from the fade's completion, or straight from TriggerEnterCor when there is no fade image.
// Both early exits go through returnControl, so the bus is not left locked.
void pBusProperties::board(Ref<PickupProperties> pickup) {
    PickupProperties* p = pickup.get();
    if (!p) {
        reportProblem(*this, "the pick-up point went before boarding; control returns at once");
        return returnControl();
    }
    setShown(*p, p->pickupPoint, false, "pickupPoint");
    GameScreen* hud = GameScreen::current();
    if (hud)
        if (Image* fade = requireComponent(*hud, hud->fadeObj, "fadeObj"))
            runtime().tweens().fadeAlpha(*fade, 0, kFadeSeconds);

    // The fade back has only just begun, and the steps below run in this same call, so the bus is
    // in its pose before the overlay clears.
    if (GameObject* pose = requireObject(*p, p->newPos, "newPos")) {
        transform().setPosition(pose->transform().position());
        transform().setRotation(pose->transform().rotation());
    }
    // Held still while passengers walk, because their target is a fixed position read once below.
    // returnControl releases the body.
    if (Rigidbody* body = requireComponent(*this, vehicleBody, "vehicleBody")) body->setFreezes(kFreezeAll);
    // The new camera goes on before the old one goes off, here and in returnControl, so the switch
    // does not pass through a moment with both off.
    setShown(*this, busCamera, true, "busCamera");
    if (GameManager* gm = GameManager::require(*this, "switching to the boarding camera"))
        if (FollowCamera* camera = requireComponent(*gm, gm->followCamera, "followCamera"))
            camera->gameObject().SetActive(false);

    // Shared by the walk callbacks, which outlive this call; the arrival that brings it up to the
    // number of passengers returns control.
    auto boarded = std::make_shared<int>(0);
    const int passengers = static_cast<int>(p->busPassangers.size());
    // Without this exit no arrival would ever come to end the boarding.
    if (passengers == 0) {
        reportProblem(*p, "busPassangers is empty; boarding ends at once");
        return returnControl();
    }
    GameObject* door = requireObject(*this, lookAtPoint, "lookAtPoint");
    // Read after the bus was placed, so it is the door's position at the boarding pose. Without a
    // door the passengers walk to the vehicle's own position.
    const Vec3 target = door ? door->transform().position() : transform().position();
    // Copied: an arrival step may change the list.
    const auto waiting = p->busPassangers;
    for (int i = 0; i < passengers; ++i) {
        Animator* passenger = waiting[static_cast<std::size_t>(i)].get();
        if (!passenger) {
            reportProblem(*p, "busPassangers entry " + std::to_string(i) + " names no Animator; it counts as boarded");
            // Counted at once, or the total could not be reached: with three entries, one of them
            // empty, two walkers and this call make 3.
            arrive(ObjectRef{}, boarded, passengers);
            continue;
        }
        passenger->SetTrigger("walk");
        // lookAt may hide the passenger near the door before the walk ends; boarding is counted by
        // the tween's completion, not by the hiding.
        if (auto* face = passenger->GetComponent<lookAt>()) face->setEnabled(true);
        // The walks start together and have the same length in time whatever the distance, so a
        // passenger further away moves faster.
        runtime().tweens().moveTo(
            passenger->gameObject(), target, kWalkSeconds,
            [self = Ref<pBusProperties>(this), who = passenger->gameObject().ref(), boarded, passengers] {
                if (pBusProperties* bus = self.get()) bus->arrive(who, boarded, passengers);
            });
    }
}

// The count rises even for an empty handle, so a passenger removed on the way does not hold the
// bus.
void pBusProperties::arrive(ObjectRef passenger, std::shared_ptr<int> boarded, int passengers) {
    if (passenger) passenger->SetActive(false);
    ++*boarded;
    if (*boarded >= passengers) returnControl();
}

// Ends every boarding, including those cut short before the body was frozen or the cameras
// switched, so it tests each piece and does not rely on board() having run through.
void pBusProperties::returnControl() {
    if (GameScreen* hud = GameScreen::current()) setShown(*hud, hud->instructionPanel2, true, "instructionPanel2");
    isCheck = false;
    if (Rigidbody* body = vehicleBody.get()) body->setFreezes(kFreezeNone);
    setShown(*this, sitiedPassangers, true, "sitiedPassangers");
    if (GameManager* gm = GameManager::instance.get())
        if (FollowCamera* camera = gm->followCamera.get()) camera->gameObject().SetActive(true);
    setShown(*this, busCamera, false, "busCamera");
    if (VehicleController* c = requireComponent(*this, vehicleController, "vehicleController")) {
        c->setCanControl(true);
        c->setEngineRunning(true);
    }
}

}  // namespace br
