// A replay: everything needed to play one level attempt again exactly, and the outcome it reached.
// Stored as a compact binary file (see replay_format.cpp for the byte layout) of chunks, each with
// a checksum of its own, written as the attempt goes: a file whose game stopped mid-attempt holds
// every whole chunk before that and reads as cut off (unfinished), while a damaged chunk is refused
// instead of played wrongly.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/flicks.h"
#include "platform/types.h"
#include "platform/vehicle.h"

namespace br::replay {

// Raised whenever the byte layout changes; a file of another version is refused, never guessed at.
// Version 2: chunks written as the attempt goes, the ad network's answers and the player's acts on
// ads, frame times and controls coded by their change.
inline constexpr std::uint32_t kFormatVersion = 2;

// The driver controls of one physics step, as a list of fields in a fixed order. A control added to
// the vehicle's driver controls is appended here (and kControlFieldCount raised): a file stores its
// own field count, so an older file reads with the new fields at 0, and a file with more fields than
// this game knows is refused as made by a newer game.
inline constexpr int kControlFieldCount = 4;  // throttle, brake, hand brake, steering
using ControlFields = std::array<float, kControlFieldCount>;
ControlFields toFields(const VehicleController::DriverControls& c);
VehicleController::DriverControls fromFields(const ControlFields& f);

struct FrameRun {
    engine::Flicks duration = 0;  // the frame time the runner passed to World::step
    float timeScale = 1;          // as it stood when the frame began (0 while paused)
    std::uint32_t count = 0;
};

struct StepRun {
    ControlFields controls{};
    std::uint32_t count = 0;
};

// A press that changes play: a button clicked, or a held button (a driving button) pressed down or
// let go, by the player or the autopilot. `frame` counts the attempt's frames from 0; `duringStep`
// tells a press delivered in the frame's pointer phase (the window's mouse) from one made between
// frames (the autopilot, the keys, the focus ring).
// Lift: the lift back onto the road asked for without a button (a key, a pad), `path` its object.
enum class PressKind : std::uint8_t { Click = 0, Down = 1, Up = 2, Lift = 3 };
struct Press {
    std::uint64_t frame = 0;
    bool duringStep = false;
    std::string path;  // the button's object, "Canvas/HUD/Pause"
    PressKind kind = PressKind::Click;
};

// What the simulated ad network answered a load ("fill", "no fill", "network error", "internal
// error"), or what the player did to the full-screen ad on screen ("closed", "watched"), and in
// which frame of the attempt.
struct AdAnswer {
    std::uint64_t frame = 0;
    std::string what;
    friend bool operator==(const AdAnswer&, const AdAnswer&) = default;
};
inline constexpr std::string_view kAdClosed = "closed";
inline constexpr std::string_view kAdWatched = "watched";
bool isPlayerAct(const AdAnswer& a);

// The bus at about 10 Hz: position in centimetres, rotation as a unit quaternion in 1/32767.
struct PoseSample {
    std::int32_t x = 0, y = 0, z = 0;
    std::int16_t qx = 0, qy = 0, qz = 0, qw = 32767;
    friend bool operator==(const PoseSample&, const PoseSample&) = default;
};
inline constexpr int kStepsPerPoseSample = 5;  // at 50 physics steps a second
PoseSample quantisePose(Vec3 position, Quat rotation);
Vec3 samplePosition(const PoseSample& s);
Quat sampleRotation(const PoseSample& s);

// Where the runtime's clocks and the saved progress stood as the attempt began, so a replay starts
// from the very same state.
struct StartState {
    engine::Flicks now = 0, unscaledNow = 0, fixedAccumulator = 0;
    float smoothDelta = 0;
    std::int64_t frame = 0;
    // The gameplay scene was loaded before the first frame (a run started in it) rather than in the
    // attempt's first frame (a scene change asked for by the menu or a retry).
    bool loadedBeforeFirstFrame = false;
    std::vector<std::pair<std::string, int>> prefs;  // the stored ints the game reads as it starts a level
    int levelNumber = 0, levelContinue = 0, vehicleNumber = 0;
    bool isRetry = false;
    // The network as the game saw it, and the ad network's timing, so a replay's ads come and go
    // as they did.
    bool networkUp = false;
    int adLatencyMs = 300;
    double adRewardSeconds = 5.0;
    bool adsCloseThemselves = false;  // no player: each full-screen ad is watched to its end and closed
};

enum class OutcomeKind : std::uint8_t { Unfinished = 0, Completed = 1, Failed = 2 };
struct Outcome {
    OutcomeKind kind = OutcomeKind::Unfinished;
    float seconds = 0;            // the level clock when it ended
    int coins = 0;                // the balance gained during the attempt, the level's pay included
    std::uint64_t finalHash = 0;  // the bus's final pose and the route's state
    friend bool operator==(const Outcome&, const Outcome&) = default;
};
std::string_view outcomeWord(OutcomeKind kind);
// "Level3 with Bus2: completed in 52.3 s, 14 coins"
std::string describeOutcome(const Outcome& o, std::string_view level, std::string_view bus);

struct Replay {
    std::string gameVersion;
    std::string level, bus;  // the level's and the bus's object names
    int levelIndex = -1, busIndex = -1;
    std::uint32_t seed = 1;
    std::uint64_t levelHash = 0, busHash = 0;  // the level's own content and the bus's data
    StartState start;
    std::vector<FrameRun> frames;
    std::vector<StepRun> steps;  // the player's bus's driver controls, one per physics step
    std::vector<Press> presses;
    std::vector<AdAnswer> ads;
    std::vector<PoseSample> poses;
    // The level clock as each checkpoint was passed, in order: a ghost's times to race against.
    std::vector<float> splits;
    Outcome outcome;
    // The file ends before the attempt did (the game stopped while recording): what there is plays,
    // and its outcome is unfinished, not a recorded one to compare with.
    bool cutOff = false;

    std::uint64_t frameCount() const;
    std::uint64_t stepCount() const;
};

std::string encode(const Replay& replay);

// Measured frame times (a window's) are put on a grid of 1/1200 s before the world steps by them,
// the rounding carried to the next frame so the game's clock keeps to the wall's: a grid frame
// time codes in a few bits, where a measured one would take three bytes. A frame on the grid
// already (1/60 s, 1/120 s: headless and counted runs) passes unchanged.
inline constexpr engine::Flicks kFrameGrid = engine::kFlicksPerSecond / 1200;
class FrameQuantiser {
public:
    engine::Flicks operator()(engine::Flicks measured);

private:
    engine::Flicks carried_ = 0;
};

// Codes a replay as it grows, a chunk at a time: the first call gives the file's opening and the
// start, later ones what was added since (each run sealed as it is written: the recorder begins a
// new one after it), the last the outcome. The coding carries over from chunk to chunk.
class ReplayStream {
public:
    ReplayStream();
    ~ReplayStream();
    ReplayStream(ReplayStream&&) noexcept;
    ReplayStream& operator=(ReplayStream&&) noexcept;

    std::string opening(const Replay& r);
    // The level chunk once the level and bus are known, and the data added since the last call.
    std::string more(const Replay& r);
    std::string ending(const Replay& r);
    // How many frame and step runs are written: the recorder extends only runs after these.
    std::size_t framesWritten() const;
    std::size_t stepsWritten() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

struct ReadResult {
    std::optional<Replay> replay;
    std::string problem;  // set when refused: what is wrong, in one line
};
ReadResult decode(std::string_view bytes);
ReadResult readReplayFile(const std::filesystem::path& file);
// Writes through a temporary file beside `file` and a rename, so a reader never sees half a replay
// and an old one is replaced only by a whole new one. Empty on success, else what went wrong.
std::string writeReplayFile(const std::filesystem::path& file, const Replay& replay);

// FNV-1a, 64 bits: the content and state hashes (not for security, only to tell contents apart).
class Hasher {
public:
    void bytes(const void* data, std::size_t size);
    void text(std::string_view s) {
        u64(s.size());
        bytes(s.data(), s.size());
    }
    void u64(std::uint64_t v) { bytes(&v, sizeof v); }
    void f32(float v) { bytes(&v, sizeof v); }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace br::replay
