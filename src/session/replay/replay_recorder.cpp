/*
 * Turns a running game into replays, one for each attempt at the gameplay scene. begin() captures
 * the starting state into current_; the frame calls, the physics tap and the press observers
 * append to it, and end() adds the closing figures and moves it to finished_. Ad events take a
 * detour through a locked buffer that is emptied around each frame. Equal frames and equal steps
 * are folded into counted runs, but never into a run that the stream has already written.
 */
#include "session/replay/replay_recorder.h"

#include <bit>
#include <utility>

#include "backends/bullet_physics/bullet_vehicle_controller.h"
#include "game_common/prefs_keys.h"
#include "platform/network_probe.h"
#include "progress/level_properties.h"
#include "route/back_on_the_road.h"
#include "route/p_bus_properties.h"
#include "session/replay/attempt_probe.h"

namespace br::replay {
namespace {

// Compares the bit patterns, not the values: 0.0 and -0.0 count as different, and a NaN equals
// itself, so a folded run repeats exactly what was recorded.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameControls(const ControlFields& a, const ControlFields& b) {
    for (int i = 0; i < kControlFieldCount; ++i)
        if (!sameBits(a[i], b[i])) return false;
    return true;
}

}  // namespace

// The playback turns these words back into errors, so a word changed here must change there too.
std::string answerWord(const std::optional<ads::AdError>& answer) {
    if (!answer) return "fill";
    switch (answer->code) {
        case 3: return "no fill";
        case 2: return "network error";
        default: return "internal error";
    }
}

ReplayRecorder::ReplayRecorder(app::GameSession& session, std::string gameVersion)
    : session_(session), gameVersion_(std::move(gameVersion)) {
    if (BulletPhysicsStep* physics = session_.physics()) physics->setDriverControlsTap(this);
    session_.world().setClickObserver([this](Component& button) {
        // A lift the click's bindings ask for is the click's: counted as seen once they have run.
        noteLifts(inFrame_);
        pressed(button, PressKind::Click);
        // Makes the next noteLifts() count the click's own lift as seen without recording it.
        // Otherwise the replay would lift twice, once by the click and once by the Lift press.
        afterClick_ = true;
    });
    session_.world().setHoldObserver(
        [this](Component& button, bool down) { pressed(button, down ? PressKind::Down : PressKind::Up); });
    // The observers hold a share of the buffer rather than this recorder, so a late answer has
    // somewhere to go.
    session_.ads().setAnswerObserver(
        [events = ads_](const std::optional<ads::AdError>& answer) { events->add(answerWord(answer)); });
    session_.ads().setPlayerActObserver([events = ads_](std::string_view act) { events->add(std::string(act)); });
}

ReplayRecorder::~ReplayRecorder() {
    if (BulletPhysicsStep* physics = session_.physics()) physics->setDriverControlsTap(nullptr);
    session_.world().setClickObserver(nullptr);
    session_.world().setHoldObserver(nullptr);
    session_.ads().setAnswerObserver(nullptr);
    session_.ads().setPlayerActObserver(nullptr);
}

void ReplayRecorder::AdEvents::add(std::string what) {
    // Between attempts nothing is kept. During one, each event is stamped with the frame current
    // when it arrives, not the one in which it is collected.
    if (!on) return;
    std::lock_guard hold(lock);
    events.push_back({frame.load(), std::move(what)});
}

void ReplayRecorder::takeAdEvents() {
    std::vector<AdAnswer> events;
    {
        std::lock_guard lock(ads_->lock);
        // Swapping keeps the lock short, so the ad network's thread does not wait while the events
        // are copied into the replay.
        events.swap(ads_->events);
    }
    if (!current_) return;
    for (auto& e : events) current_->ads.push_back(std::move(e));
}

// Appends what is new since the last chunk, or the ending, which also closes the file. The opening
// is emptied as it is taken, so it goes out once, ahead of the first chunk.
void ReplayRecorder::writeChunk(bool last) {
    framesSinceChunk_ = 0;
    if (!file_ || !current_) return;
    const std::string bytes =
        std::exchange(pendingOpening_, {}) + (last ? stream_.ending(*current_) : stream_.more(*current_));
    const std::string problem = file_->append(bytes);
    // A failed write is only logged; the attempt goes on being recorded in memory.
    if (!problem.empty()) session_.log().diagnostic("replay: " + problem);
    if (last) file_.reset();
}

engine::Flicks ReplayRecorder::beforeFrame(engine::Flicks measured) {
    // The replay stores this quantised time, so the world must be stepped by it and not by the
    // measured one.
    const engine::Flicks frameTime = quantise_(measured);
    engine::World& world = session_.world();
    const bool firstFrame = !sawFirstFrame_;
    sawFirstFrame_ = true;
    // The load is still pending here, so the old attempt ends before its scene goes, and the new
    // one captures its start before the loading frame runs.
    if (world.pendingSceneLoad()) {
        // Leaving the level (or loading it again) ends the attempt; loading it begins one.
        if (current_) end();
        if (*world.pendingSceneLoad() == kGameplayScene) begin(false);
    } else if (firstFrame && world.activeSceneBuildIndex() == kGameplayScene) {
        begin(true);
    }
    // Catches lifts asked for since the last frame. It follows begin(), which resets the count, so
    // older lifts do not enter a new attempt.
    noteLifts(false);
    inFrame_ = true;
    if (!current_) return frameTime;
    // A player's press on an ad between frames belongs to the frame about to run.
    takeAdEvents();
    const float scale = world.timeScale();
    auto& frames = current_->frames;
    // A run can grow only while it is unwritten. With three runs in the list and three written, an
    // equal frame starts a fourth instead of raising a count already in the file.
    if (frames.size() > stream_.framesWritten() && frames.back().duration == frameTime &&
        sameBits(frames.back().timeScale, scale))
        ++frames.back().count;
    else
        frames.push_back({frameTime, scale, 1});
    return frameTime;
}

void ReplayRecorder::afterFrame() {
    noteLifts(true);
    inFrame_ = false;
    if (!current_) return;
    takeAdEvents();
    ++frame_;
    // Events that arrive from now on, between frames, are stamped with the frame about to run.
    ads_->frame = frame_;
    if (++framesSinceChunk_ >= kFramesPerChunk) writeChunk(false);
    const auto play = levelInPlay();
    if (!play) return;
    // Names and hashes are taken once per attempt, after the first frame that finds the level in
    // play; the playback takes its own at that same point.
    if (!hashed_) {
        hashed_ = true;
        current_->level = play->level->gameObject().name();
        current_->bus = play->bus->gameObject().name();
        current_->levelIndex = play->levelIndex;
        current_->busIndex = play->busIndex;
        current_->levelHash = hashSubtree(play->level->gameObject());
        current_->busHash = hashSubtree(play->bus->gameObject());
    }
    // A bus that passes several checkpoints in one frame gets a split for each, with the same
    // time: going from 2 to 4 adds two.
    for (; checkpointsPassed_ < play->bus->_currentCheckpointNumber; ++checkpointsPassed_)
        current_->splits.push_back(levelClock(*play));
    const OutcomeKind kind = outcomeNow(*play);
    if (kind == OutcomeKind::Unfinished) return;
    current_->outcome.kind = kind;
    end();
}

// A lift asked for without a button (the lift key with the HUD's button hidden, a pad, the keyboard
// driver) reaches no click observer: it is seen by the count the road keeps.
void ReplayRecorder::noteLifts(bool duringStep) {
    const BackOnTheRoad* road = BackOnTheRoad::instance.get();
    // Without a road the count stands still, so the loop below does not run and never touches the
    // null pointer.
    const std::uint64_t asked = road ? road->liftsAsked() : liftsSeen_;
    if (asked < liftsSeen_) liftsSeen_ = asked;  // another road: the level began again
    if (current_ && !afterClick_)
        for (; liftsSeen_ < asked; ++liftsSeen_)
            current_->presses.push_back({frame_, duringStep, objectPath(road->gameObject()), PressKind::Lift});
    liftsSeen_ = asked;
    afterClick_ = false;
}

void ReplayRecorder::sceneLoadedNow(int buildIndex) {
    if (current_) end();
    if (buildIndex == kGameplayScene) begin(true);
    // Stops beforeFrame() from taking the next frame for the run's first and beginning a second
    // attempt in the scene just loaded.
    sawFirstFrame_ = true;
}

void ReplayRecorder::begin(bool loadedBeforeFirstFrame) {
    Replay r;
    r.gameVersion = gameVersion_;
    r.seed = session_.config().seed;
    // Captured before any frame of the attempt is stepped, as the playback puts it back before its
    // own first frame.
    r.start = captureStart(session_.world(), session_.prefs());
    r.start.loadedBeforeFirstFrame = loadedBeforeFirstFrame;
    if (INetworkProbe* network = session_.world().services().network) r.start.networkUp = network->isNetworkAvailable();
    r.start.adLatencyMs = session_.config().ads.settings.latencyMs;
    r.start.adRewardSeconds = session_.config().ads.settings.rewardSeconds;
    r.start.adsCloseThemselves = session_.config().ads.autoClose;
    coinsAtStart_ = session_.prefs().GetInt(keys::kTotalCoins);
    current_ = std::move(r);
    {
        // What the network answered before the attempt is none of it.
        std::lock_guard lock(ads_->lock);
        ads_->events.clear();
    }
    ads_->frame = 0;
    // Switched on last, after the old events are cleared and the frame is back at 0, so nothing is
    // stamped with the previous attempt's frame.
    ads_->on = true;
    // The stream counts the runs it has written, so it must start afresh along with the new
    // attempt's empty lists.
    stream_ = ReplayStream();
    if (streamFile_) {
        file_ = std::make_unique<AttemptFile>(*streamFile_);
        // Nothing is written yet: the file is made with the first chunk, a second in.
        pendingOpening_ = stream_.opening(*current_);
    }
    framesSinceChunk_ = 0;
    // Lifts asked for before the attempt are none of it.
    const BackOnTheRoad* road = BackOnTheRoad::instance.get();
    liftsSeen_ = road ? road->liftsAsked() : 0;
    frame_ = 0;
    busSteps_ = 0;
    hashed_ = false;
    checkpointsPassed_ = 0;
    ++attempts_;
}

// Closes the attempt whatever ended it. Unless afterFrame() has set a kind, the outcome keeps its
// default one.
void ReplayRecorder::end() {
    if (!current_) return;
    // The clock and the final hash need a level that is in play and was identified; an attempt
    // left before that keeps the defaults.
    if (const auto play = levelInPlay(); play && hashed_) {
        current_->outcome.seconds = levelClock(*play);
        current_->outcome.finalHash = finalStateHash(*play);
    }
    current_->outcome.coins = session_.prefs().GetInt(keys::kTotalCoins) - coinsAtStart_;
    // The last events must be in the replay before the final chunk is written, and that chunk
    // needs current_ before it is moved away.
    takeAdEvents();
    ads_->on = false;
    writeChunk(true);
    finished_.push_back(std::move(*current_));
    // A moved-from optional still holds a value, so without this recording() would stay true.
    current_.reset();
}

std::vector<Replay> ReplayRecorder::takeFinished() { return std::exchange(finished_, {}); }

std::optional<Replay> ReplayRecorder::finishNow() {
    if (!current_) return std::nullopt;
    end();
    // end() has just put the attempt at the back of finished_; taking it out again keeps
    // takeFinished() from returning it a second time.
    Replay r = std::move(finished_.back());
    finished_.pop_back();
    return r;
}

// Only reads the controls, and only those of the player's bus.
void ReplayRecorder::atStep(BulletVehicleController& vehicle, VehicleController::DriverControls& controls) {
    if (!current_) return;
    const auto play = levelInPlay();
    if (!play || play->bus->vehicleController.get() != &vehicle) return;
    const ControlFields fields = toFields(controls);
    auto& steps = current_->steps;
    if (steps.size() > stream_.stepsWritten() && sameControls(steps.back().controls, fields))
        ++steps.back().count;
    else
        steps.push_back({fields, 1});
    // Samples the pose at the bus's first step and then once every kStepsPerPoseSample steps,
    // since the count is tested before it is raised.
    if (busSteps_++ % kStepsPerPoseSample == 0) {
        Transform& at = vehicle.gameObject().transform();
        current_->poses.push_back(quantisePose(at.position(), at.rotation()));
    }
}

void ReplayRecorder::pressed(Component& button, PressKind kind) {
    if (!current_) return;
    // The button is stored by its object path, which the playback looks up again; inFrame_ tells
    // it whether to press before the step or within it.
    current_->presses.push_back({frame_, inFrame_, objectPath(button.gameObject()), kind});
}

}  // namespace br::replay
