/*
 * Drives a game session through a recorded run and gathers what came of it. ReplayRun builds the
 * session over its own folder and owns the ReplayPlayback, whose stepFrame() makes the presses and
 * ad acts that are due, steps the world by one recorded frame and then looks at the level. During
 * that step the physics calls back into atStep() for the controls. Frames and steps are stored as
 * runs with a count, so each has a pair of cursors: the run, and the place within it. Failures
 * gather as refusals, which differences() reports before it compares outcomes.
 */
#include "session/replay/replay_player.h"

#include <cstdlib>
#include <system_error>

#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "engine/builtin_components.h"
#include "game_common/prefs_keys.h"
#include "progress/level_properties.h"
#include "route/back_on_the_road.h"
#include "route/p_bus_properties.h"
#include "session/game_classes.h"
#include "session/replay/attempt_probe.h"

namespace br::replay {
namespace {

// Leading zeros keep each hash 16 digits wide, so 255 prints as 00000000000000ff; with the
// terminator that takes 17 of the 20 bytes.
std::string hex(std::uint64_t v) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

// The session keeps hooks that point at this object, the controls tap and the ad answer source, so
// the session must outlive it and the destructor must take both out.
ReplayPlayback::ReplayPlayback(const Replay& replay, app::GameSession& session) : replay_(replay), session_(session) {
    if (BulletPhysicsStep* physics = session_.physics()) physics->setDriverControlsTap(this);
    // Each load is answered as the recorded run's load in its place was; past the recorded ones
    // (a cut-off run, a run that took another course) nothing fills.
    session_.ads().setAnswerSource([this](std::optional<ads::AdError>& answer) {
        // The one list holds network answers and the player's acts mixed. This cursor skips the
        // acts, which stepFrame() makes through nextAct_. With fill, an act, no fill, the first
        // load takes entry 0 and leaves the cursor at 1; the second skips 1, takes 2 and leaves it
        // at 3.
        const auto& events = replay_.ads;
        std::size_t i = nextAnswer_.load();
        while (i < events.size() && isPlayerAct(events[i])) ++i;
        if (i >= events.size()) {
            answer = ads::AdError{3, "no fill"};
            nextAnswer_ = i;
            return true;
        }
        const std::string& what = events[i].what;
        nextAnswer_ = i + 1;
        // The reverse of answerWord() in the recorder: a fill is an empty error, and any word not
        // known here comes back as code 0.
        if (what == "fill")
            answer.reset();
        else if (what == "no fill")
            answer = ads::AdError{3, "no fill"};
        else if (what == "network error")
            answer = ads::AdError{2, "network error"};
        else
            answer = ads::AdError{0, "internal error"};
        return true;
    });
}

ReplayPlayback::~ReplayPlayback() {
    if (BulletPhysicsStep* physics = session_.physics()) physics->setDriverControlsTap(nullptr);
    session_.ads().setAnswerSource(nullptr);
}

bool ReplayPlayback::start() {
    engine::World& world = session_.world();
    // The recorded state goes in before the scene is loaded, so what the scene reads while loading
    // is already the recorded run's.
    applyStart(replay_.start, world, session_.prefs());
    if (replay_.start.loadedBeforeFirstFrame) {
        if (!world.loadSceneNow(kGameplayScene)) {
            result_.refusals.push_back("the gameplay scene of this content cannot be loaded; the log says why");
            // With finished_ set, done() holds from the start and no frame is stepped; the refusal
            // above reaches the caller through result().
            finished_ = true;
            return false;
        }
        // Loading it at once counts no frame: the clocks go back to where the recorded run had them.
        applyStart(replay_.start, world, session_.prefs());
    } else {
        // The load is only asked for here and falls in the first stepped frame, as it did in an
        // attempt the recorder began on a pending load.
        world.LoadScene(kGameplayScene);
    }
    return true;
}

bool ReplayPlayback::done() const { return finished_ || frameRun_ >= replay_.frames.size(); }

// Makes one recorded press. A target that is not there adds a refusal but does not stop the run by
// itself.
void ReplayPlayback::press(const Press& p) {
    engine::World& world = session_.world();
    // A lift recorded as such came without a button click, so it goes straight to the road and its
    // path is not looked up.
    if (p.kind == PressKind::Lift) {
        if (BackOnTheRoad* road = BackOnTheRoad::instance.get())
            road->Lift();
        else
            result_.refusals.push_back("frame " + std::to_string(p.frame) +
                                       ": no road to lift the bus back onto; the run has taken another course");
        return;
    }
    engine::SceneObject* object = world.findObject(p.path);
    auto* button = object ? object->GetComponent<engine::ButtonWidget>() : nullptr;
    if (!button) {
        result_.refusals.push_back("frame " + std::to_string(p.frame) + ": no button \"" + p.path +
                                   "\" to press; the run has taken another course");
        return;
    }
    switch (p.kind) {
        case PressKind::Click: button->click(); break;
        case PressKind::Down: button->pointerDown(); break;
        case PressKind::Up: button->pointerUp(); break;
        case PressKind::Lift: break;
    }
}

void ReplayPlayback::stepFrame() {
    if (done()) return;
    engine::World& world = session_.world();
    const FrameRun& run = replay_.frames[frameRun_];
    // Due presses are made in recorded order. The comparison is "at or before" this frame, so an
    // entry with an earlier number cannot block those behind it.
    while (nextPress_ < replay_.presses.size() && replay_.presses[nextPress_].frame <= frame_) {
        const Press p = replay_.presses[nextPress_++];
        if (p.duringStep) {
            // A press made inside the recorded step goes to the world's pointer queue rather than
            // being made ahead of the step. It is captured by value because the local copy is gone
            // once this loop turns.
            world.queuePointerEvent([this, p] { press(p); });
        } else {
            press(p);
        }
    }
    // The player's acts on the ad on screen, between frames as they were made.
    for (; nextAct_ < replay_.ads.size() && replay_.ads[nextAct_].frame <= frame_; ++nextAct_) {
        // Network answers pass through this loop without effect; the answer source set in the
        // constructor deals with them.
        const AdAnswer& a = replay_.ads[nextAct_];
        if (a.what == kAdClosed)
            session_.ads().closeShownAd();
        else if (a.what == kAdWatched)
            session_.ads().watchShownAdToEnd();
    }
    // What the player holds reaches the bus between frames, so the fixed step's own callbacks (is
    // the bus stuck, pushing against a wall?) read it before the physics takes it: the controls of
    // the next step are put in place now, as the recorded run had them.
    if (stepRun_ < replay_.steps.size())
        if (const auto play = levelInPlay())
            if (VehicleController* bus = play->bus->vehicleController.get())
                if (const auto next = fromFields(replay_.steps[stepRun_].controls); !(next == bus->driverControls()))
                    bus->setDriverControls(next);
    // The scale is set anew for each frame, so the recorded value holds even if the game changed
    // its own during the last one.
    world.setTimeScale(run.timeScale);
    world.step(run.duration);
    session_.deliverAdAnswers();
    ++frame_;
    ++result_.frames;
    // A run of count 3 is left after its third frame: frameInRun_ goes 1, 2, then 3, which moves
    // to the next run and starts again at 0.
    if (++frameInRun_ >= run.count) {
        ++frameRun_;
        frameInRun_ = 0;
    }
    // Comes after the cursors have moved, so that on the last recorded frame done() is already
    // true and the state reached is still taken as the outcome.
    lookAtLevel();
}

// Called after each frame. The first time a level is in play it is checked against the recording;
// from then on only the outcome is watched.
void ReplayPlayback::lookAtLevel() {
    const auto play = levelInPlay();
    if (!play) return;
    if (!checked_) {
        checked_ = true;
        result_.reachedLevel = true;
        result_.level = play->level->gameObject().name();
        result_.bus = play->bus->gameObject().name();
        // The recorder hashes at the same point, after the first frame that finds the level in
        // play, and a hash taken later would cover a state already changed by play.
        result_.levelHash = hashSubtree(play->level->gameObject());
        result_.busHash = hashSubtree(play->bus->gameObject());
        // A run cut off before its level was in play names none: there is nothing to hold it to.
        if (replay_.level.empty())
            ;  // cut off before it
        else if (result_.level != replay_.level || play->levelIndex != replay_.levelIndex)
            result_.refusals.push_back("the replay is of " + replay_.level + " (level " +
                                       std::to_string(replay_.levelIndex) + "), but this content's level " +
                                       std::to_string(play->levelIndex) + " is " + result_.level + ": another level");
        else if (result_.levelHash != replay_.levelHash)
            result_.refusals.push_back("the content of " + replay_.level + " differs from the one recorded (hash " +
                                       hex(result_.levelHash) + ", recorded " + hex(replay_.levelHash) +
                                       "): the level was changed since; record the run again");
        if (replay_.bus.empty())
            ;
        else if (result_.bus != replay_.bus)
            result_.refusals.push_back("the replay drives " + replay_.bus + ", this content's vehicle " +
                                       std::to_string(play->busIndex) + " is " + result_.bus);
        else if (result_.busHash != replay_.busHash)
            result_.refusals.push_back("the data of " + replay_.bus + " differs from the one recorded (hash " +
                                       hex(result_.busHash) + ", recorded " + hex(replay_.busHash) +
                                       "): the bus was changed since; record the run again");
        // This looks at the whole list, so a press refused before the level came into play ends
        // the run here too. One refused later lets it play on, and differences() then reports only
        // the refusals.
        if (!result_.refusals.empty()) {
            finished_ = true;
            return;
        }
    }
    const OutcomeKind kind = outcomeNow(*play);
    // An unfinished outcome is stored only when the recorded frames have run out, as they do for a
    // run that was cut off.
    if (kind != OutcomeKind::Unfinished || done()) {
        result_.outcome.kind = kind;
        result_.outcome.seconds = levelClock(*play);
        result_.outcome.finalHash = finalStateHash(*play);
        finished_ = true;
    }
}

void ReplayPlayback::atStep(BulletVehicleController& vehicle, VehicleController::DriverControls& controls) {
    const auto play = levelInPlay();
    // Other vehicles pass through the same tap; they keep their controls and must not use up
    // recorded steps.
    if (!play || play->bus->vehicleController.get() != &vehicle) return;
    if (stepRun_ >= replay_.steps.size()) {
        // Past the recorded steps the bus is left with no one at the controls.
        stepsRanOut_ = true;
        controls = {};
        return;
    }
    controls = fromFields(replay_.steps[stepRun_].controls);
    // Each call for the bus uses up one recorded step. A run of count 2 serves two calls, and the
    // second moves on to the next run.
    if (++stepInRun_ >= replay_.steps[stepRun_].count) {
        ++stepRun_;
        stepInRun_ = 0;
    }
}

app::SessionConfig replaySessionConfig(const Replay& replay, const PlayOptions& options,
                                       const std::filesystem::path& dataDir) {
    app::SessionConfig config;
    config.contentDir = options.contentDir;
    config.sceneFiles = options.sceneFiles;
    config.dataDir = dataDir;
    config.seed = replay.seed;
    config.echoLog = options.echoLog;
    config.ads.online = replay.start.networkUp;
    // Stepped, the network's answers come out through deliverAdAnswers(), which stepFrame() calls
    // after each world step.
    config.ads.stepped = true;
    config.ads.autoClose = replay.start.adsCloseThemselves;
    config.ads.settings.latencyMs = replay.start.adLatencyMs;
    config.ads.settings.rewardSeconds = replay.start.adRewardSeconds;
    return config;
}

ReplayRun::ReplayRun(const Replay& replay, const PlayOptions& options) : replay_(replay) {
    // A scratch data folder of its own, so a replay neither reads nor changes the player's progress.
    std::string pattern = (std::filesystem::temp_directory_path() / "busroute-replay-XXXXXX").string();
    // mkdtemp makes the folder and writes its real name over the X's in place. scratch_ is set
    // only after it succeeds, so the destructor removes nothing this run did not make.
    if (!mkdtemp(pattern.data())) {
        problems_.push_back("cannot make a scratch data folder in " + std::filesystem::temp_directory_path().string());
        return;
    }
    scratch_ = pattern;
    // Whatever an earlier run of this process left in the game's process-wide values goes first.
    app::resetProcessState();
    app::registerGameClasses();
    session_ = std::make_unique<app::GameSession>(replaySessionConfig(replay, options, scratch_));
    if (!session_->scenesReadable()) {
        problems_.push_back("the scene list of " + options.contentDir.string() + " cannot be read; the log says why");
        return;
    }
    playback_ = std::make_unique<ReplayPlayback>(replay, *session_);
    // The return value is not needed: on failure the playback is already finished and holds the
    // refusal.
    playback_->start();
}

// The order matters: the playback takes its hooks out of the session, so it goes first, and the
// session goes before the folder it works in.
ReplayRun::~ReplayRun() {
    playback_.reset();
    session_.reset();
    std::error_code ignored;
    if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
}

PlayResult ReplayRun::finish() {
    PlayResult r;
    if (playback_) r = playback_->result();
    for (const auto& p : problems_) r.refusals.push_back(p);
    if (session_) {
        // A recorded start without a coin entry counts as 0. With 120 saved and 150 at the end,
        // the run earned 30.
        int before = 0;
        for (const auto& [key, value] : replay_.start.prefs)
            if (key == keys::kTotalCoins) before = value;
        r.outcome.coins = session_->prefs().GetInt(keys::kTotalCoins) - before;
    }
    return r;
}

PlayResult playHeadless(const Replay& replay, const PlayOptions& options) {
    // If the setup failed, done() is true at once, so the loop never reaches a null playback and
    // finish() returns the reasons.
    ReplayRun run(replay, options);
    while (!run.done()) run.playback()->stepFrame();
    return run.finish();
}

// Refusals are returned alone, since a run that could not be played faithfully has no outcome
// worth comparing.
std::vector<std::string> differences(const Replay& recorded, const PlayResult& played) {
    std::vector<std::string> lines = played.refusals;
    if (!lines.empty()) return lines;
    // A run cut off as it was recorded has no outcome to compare with: playing as far as it goes
    // without a refusal is all it can show.
    if (recorded.cutOff) return lines;
    if (!played.reachedLevel) {
        lines.push_back("the replay never reached " + recorded.level + " with " + recorded.bus);
        return lines;
    }
    const Outcome& a = recorded.outcome;
    const Outcome& b = played.outcome;
    // The values must match exactly, with no tolerance. The final hash is looked at only when they
    // do, so it reports runs that differ in nothing but the end state.
    if (a.kind != b.kind || a.seconds != b.seconds || a.coins != b.coins)
        lines.push_back("a different outcome: recorded " + describeOutcome(a, recorded.level, recorded.bus) +
                        ", replayed " + describeOutcome(b, played.level, played.bus));
    else if (a.finalHash != b.finalHash)
        lines.push_back("the same outcome, but the bus ended elsewhere or the route in another state (final hash " +
                        hex(b.finalHash) + ", recorded " + hex(a.finalHash) + ")");
    return lines;
}

}  // namespace br::replay
