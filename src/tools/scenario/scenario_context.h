// What every scenario step works on: the game session of the file being played, where the log has
// been matched up to, and the tally of passed and failed checks.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "session/ad_pause.h"
#include "session/game_pause.h"
#include "session/game_session.h"
#include "session/replay/replay_recorder.h"
#include "tools/scenario/scenario_runner.h"
#include "tools/scenario/scenario_script.h"
#include "platform/null/settable_clock.h"

namespace br::app::scenario {

class ScenarioContext {
public:
    ScenarioContext(std::filesystem::path file, const ScenarioOptions& options);
    ~ScenarioContext();
    ScenarioContext(const ScenarioContext&) = delete;
    ScenarioContext& operator=(const ScenarioContext&) = delete;

    // False when no fresh data directory could be made for the file.
    bool hasDataDir() const { return !dataDir_.empty(); }
    // A new session from a fresh process state, as a program start would, on the same data directory.
    void startSession();
    void setContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }

    const std::filesystem::path& file() const { return file_; }
    GameSession& session() { return *session_; }
    engine::World& world() { return session_->world(); }
    // The pause of the session being played, as the window's Escape and pause panel work it; a
    // new session starts unpaused.
    GamePause& pause();
    // The window's rule for full-screen ads, when a step asked for it: an ad on screen holds play
    // until it closes. Off by default, so a scenario keeps the headless timing; kept across a
    // relaunch.
    bool adsHoldPlay = false;
    // Before each frame: holds or releases play as the ad on screen asks, under that rule.
    void followAds();
    // Around each frame, for the replay of the attempt being played.
    [[nodiscard]] engine::Flicks beforeFrame() { return recorder_->beforeFrame(engine::kDefaultFrame); }
    void afterFrame() { recorder_->afterFrame(); }
    void sceneLoadedNow(int buildIndex) { recorder_->sceneLoadedNow(buildIndex); }
    const std::filesystem::path& replayFile() const { return replayFile_; }
    const ScenarioResult& result() const { return result_; }

    // expect-log searches the log from here on; it moves past each line matched.
    std::size_t logCursor = 0;
    // Haptic requests already counted by an expect-haptics.
    int hapticsSeen = 0;
    // Notifications shown already counted by an expect-shown.
    std::size_t shownSeen = 0;
    // The network state of the file's sessions: up at the start, kept across a relaunch.
    bool networkOnline = true;

    // The local clock of every session of the file: it stands still unless a step moves it, and
    // keeps its reading across a relaunch.
    SettableClock& clock() { return clock_; }
    // The front end's picture taker (ScenarioOptions::picture); empty when none was given.
    const decltype(ScenarioOptions::picture)& picture() const { return picture_; }

    void pass() { ++result_.passed; }
    void fail(int line, const std::string& what);
    void check(int line, bool ok, const std::string& what) { ok ? pass() : fail(line, what); }
    // A step that cannot run counts as a failure, so a broken scenario never passes quietly.
    void stepError(const ScenarioLine& l, const std::string& what);
    // True when the step has between `min` and `max` words after its name; else a step error.
    bool arity(const ScenarioLine& l, std::size_t min, std::size_t max, const char* usage);

    // The object at `path`, or null after a step error.
    GameObject* object(const ScenarioLine& l, const std::string& path);

    struct Member {
        Component* component;
        std::string className;
        std::string name;
    };
    // The component and member that "Class.member" names on the object at the step's PATH word, or
    // nullopt after a step error; `wording` says how to name one ("the field as Class.field").
    std::optional<Member> member(const ScenarioLine& l, GameObject& o, const std::string& target, const char* wording);

private:
    void endRecording();

    std::filesystem::path file_;
    std::ostream& out_;
    std::filesystem::path contentDir_;
    engine::SceneFileLimits sceneFiles_;
    std::filesystem::path dataDir_;
    SettableClock clock_;
    std::unique_ptr<GameSession> session_;
    std::string gameVersion_;
    std::filesystem::path replayFile_;
    std::unique_ptr<replay::ReplayRecorder> recorder_;
    std::unique_ptr<GamePause> pause_;
    std::unique_ptr<FullScreenAdPause> adPause_;
    ScenarioResult result_;
    decltype(ScenarioOptions::picture) picture_;
};

using ScenarioStep = void (*)(ScenarioContext&, const ScenarioLine&);
using ScenarioSteps = std::map<std::string, ScenarioStep>;

}  // namespace br::app::scenario
