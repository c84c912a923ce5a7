/*
 * Builds and tears down the game session one scenario file plays, along with its temporary data
 * directory, settable clock and replay recording. startSession must have run before a step uses
 * the session, world, pause or frame calls; running it again acts as a relaunch, which keeps the
 * directory, the clock and the network state but starts the log and device counts afresh. Whatever
 * works on a session is released before the session itself. The remaining helpers look up objects
 * and members for the steps and turn what goes wrong into counted failures.
 */
#include "tools/scenario/scenario_context.h"

#include <cstdlib>
#include <unistd.h>

#include "session/game_classes.h"
#include "tools/scenario/scenario_values.h"
#include "notifications/round_trip_time.h"

namespace br::app::scenario {

namespace {

namespace fs = std::filesystem;

// Where a scenario's clock stands until a step moves it.
constexpr const char* kScenarioStartTime = "2024-03-05T18:07:09.1234567+02:00";

// An unset or empty TMPDIR falls back to /tmp. mkdtemp writes the real name over the X's in place,
// so pattern holds the new directory's path afterwards. An empty result means failure, which
// hasDataDir() reports.
std::string makeTempDataDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/busroute-scenario-XXXXXX";
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Returns the first component whose type name matches exactly; a second one of the same type
// cannot be reached this way.
Component* componentNamed(GameObject& object, std::string_view typeName) {
    for (int i = 0, n = object.componentCount(); i < n; ++i)
        if (object.component(i)->typeName() == typeName) return object.component(i);
    return nullptr;
}

}  // namespace

// Only a reference to the output stream is kept, so options.out must not be null and must outlive
// the context.
ScenarioContext::ScenarioContext(fs::path file, const ScenarioOptions& options)
    : file_(std::move(file)),
      out_(*options.out),
      contentDir_(options.contentDir),
      sceneFiles_(options.sceneFiles),
      dataDir_(makeTempDataDir()),
      clock_(*parseRoundTrip(kScenarioStartTime)),
      picture_(options.picture) {
    gameVersion_ = options.gameVersion;
    replayFile_ = (options.replayDir ? *options.replayDir : file_.parent_path()) / file_.filename();
    // Appends to the file name instead of replacing its extension: tap.txt becomes tap.txt.replay.
    replayFile_ += ".replay";
    // Only this run's attempt may be found there afterwards.
    std::error_code ignored;
    fs::remove(replayFile_, ignored);
}

ScenarioContext::~ScenarioContext() {
    // Released in reverse order of dependence: the ad pause works on the pause, the pause on the
    // session's world and audio, and the recorder on the session. Recording also has to end before
    // the replay file is kept or removed below.
    adPause_.reset();
    pause_.reset();
    endRecording();
    session_.reset();
    std::error_code ec;
    // A file without failures leaves no replay behind; after a failure it stays, and its path is
    // printed.
    if (result_.failed == 0)
        fs::remove(replayFile_, ec);
    else if (fs::exists(replayFile_, ec))
        out_ << "the replay of " << file_.string() << "'s latest level attempt is " << replayFile_.string()
             << " (busroute replay FILE plays it)\n";
    if (!dataDir_.empty()) fs::remove_all(dataDir_, ec);
}

void ScenarioContext::startSession() {
    adPause_.reset();
    pause_.reset();
    endRecording();
    // The old session is gone before the process state is reset and the new one is built, so the
    // two never overlap on the shared data directory.
    session_.reset();
    resetProcessState();
    SessionConfig config;
    config.contentDir = contentDir_;
    config.sceneFiles = sceneFiles_;
    config.dataDir = dataDir_;
    config.clock = &clock_;
    // A scenario never reads the machine's network; its ad network answers only when a step asks.
    config.ads.online = networkOnline;
    config.ads.stepped = true;
    session_ = std::make_unique<GameSession>(config);
    session_->log().setListener([this](const std::string& line) { out_ << line << '\n'; });
    recorder_ = std::make_unique<replay::ReplayRecorder>(*session_, gameVersion_);
    recorder_->streamTo(replayFile_);
    // These positions belong to the old session's records. A cursor of 40 kept over a new log of 5
    // lines would leave expect-log nothing to search.
    logCursor = 0;
    hapticsSeen = 0;
    shownSeen = 0;
}

// Does nothing when there is no recorder, as before the first session.
void ScenarioContext::endRecording() {
    if (recorder_) recorder_->finishNow();  // the attempt in progress ends in the replay file
    recorder_.reset();
}

// Made on first use and dropped by startSession, so it always belongs to the current session.
GamePause& ScenarioContext::pause() {
    if (!pause_) pause_ = std::make_unique<GamePause>(world(), soundHolder(session_->audio()));
    return *pause_;
}

void ScenarioContext::followAds() {
    if (!adsHoldPlay) return;
    // Built on the same GamePause that pause() hands to the steps, so the ad rule and the pause
    // steps act on one pause.
    if (!adPause_) adPause_ = std::make_unique<FullScreenAdPause>(pause(), session_->ads());
    adPause_->follow();
}

void ScenarioContext::fail(int line, const std::string& what) {
    ++result_.failed;
    out_ << "FAILED " << file_.string() << ":" << line << ": " << what << '\n';
}

void ScenarioContext::stepError(const ScenarioLine& l, const std::string& what) {
    fail(l.number, l.words[0].text + ": " + what);
}

bool ScenarioContext::arity(const ScenarioLine& l, std::size_t min, std::size_t max, const char* usage) {
    // words[0] is the step's name and is not counted; the line must hold at least that word, or
    // the subtraction would wrap round.
    const std::size_t n = l.words.size() - 1;
    if (n >= min && n <= max) return true;
    stepError(l, std::string("expected: ") + usage);
    return false;
}

GameObject* ScenarioContext::object(const ScenarioLine& l, const std::string& path) {
    GameObject* o = world().findObject(path);
    if (!o) stepError(l, "no object at " + quote(path));
    return o;
}

std::optional<ScenarioContext::Member> ScenarioContext::member(const ScenarioLine& l, GameObject& o,
                                                               const std::string& target, const char* wording) {
    // Splits at the first dot: "A.b.c" names class A and member "b.c".
    const std::size_t dot = target.find('.');
    if (dot == std::string::npos) {
        stepError(l, std::string("name ") + wording);
        return std::nullopt;
    }
    Member m{nullptr, target.substr(0, dot), target.substr(dot + 1)};
    m.component = componentNamed(o, m.className);
    if (!m.component) {
        // Quotes words[1] as the object's path, so a step calling this must have PATH as its first
        // argument.
        stepError(l, quote(l.words[1].text) + " has no " + m.className);
        return std::nullopt;
    }
    return m;
}

}  // namespace br::app::scenario
