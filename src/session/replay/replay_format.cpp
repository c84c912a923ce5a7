// Byte layout, in order:
//   "BRREPLAY", varint format version, varint control field count;
//   header: game version, level, bus (strings: varint length + bytes), level and bus index, seed,
//     level and bus hash (8 bytes each, little-endian);
//   start state: clocks, the loaded-before flag, the stored ints, the game's process values;
//   frames: varint run count, each run: the zigzag change of its duration from the run before,
//     shifted left by one, the low bit set when a varint count << 1 | time scale changed follows
//     (then, if changed, the time scale in 4 bytes); a lone frame at the same scale is that alone;
//   steps: varint run count, each run: a varint of the mask of the fields that differ from the run
//     before, shifted left by one, the low bit set when a count follows; those fields (4 bytes
//     each); the count (else 1);
//   presses and ad answers: count, each: frame delta from the one before, (a flag,) text;
//   poses: count, each: zigzag deltas of the seven quantised numbers from the sample before;
//   checkpoint times: count, each 4 bytes;
//   outcome: kind, seconds (4 bytes), zigzag coins, final hash;
//   an FNV-1a hash of every byte before it (8 bytes).
#include "session/replay/replay_format.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace br::replay {
namespace {

constexpr std::string_view kMagic = "BRREPLAY";
constexpr std::size_t kLongestText = 4096;        // names and paths; a longer one is damage
constexpr std::uint64_t kMostItems = 1ull << 26;  // more runs or samples than any run could make

struct Damaged {
    std::string what;
};

class Writer {
public:
    void raw(const void* data, std::size_t n) { out_.append(static_cast<const char*>(data), n); }
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<char>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<char>(v));
    }
    void zigzag(std::int64_t v) { varint((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63)); }
    void f32(float v) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
    }
    void u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
    void text(std::string_view s) {
        varint(s.size());
        raw(s.data(), s.size());
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    unsigned char byte(const char* what) {
        if (at_ >= in_.size()) throw Damaged{std::string("the file ends early, in ") + what};
        return static_cast<unsigned char>(in_[at_++]);
    }
    std::uint64_t varint(const char* what) {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const unsigned char b = byte(what);
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        throw Damaged{std::string("an over-long number in ") + what};
    }
    std::int64_t zigzag(const char* what) {
        const std::uint64_t v = varint(what);
        return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
    }
    std::uint64_t count(const char* what) {
        const std::uint64_t n = varint(what);
        if (n > kMostItems) throw Damaged{std::string("an impossible count in ") + what};
        return n;
    }
    float f32(const char* what) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte(what)) << (8 * i);
        return std::bit_cast<float>(bits);
    }
    std::uint64_t u64(const char* what) {
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(byte(what)) << (8 * i);
        return v;
    }
    std::string text(const char* what) {
        const std::uint64_t n = varint(what);
        if (n > kLongestText) throw Damaged{std::string("an over-long text in ") + what};
        if (in_.size() - at_ < n) throw Damaged{std::string("the file ends early, in ") + what};
        std::string s(in_.substr(at_, n));
        at_ += n;
        return s;
    }
    int integer(const char* what) { return static_cast<int>(zigzag(what)); }
    std::size_t at() const { return at_; }
    bool done() const { return at_ == in_.size(); }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

std::uint64_t fnv(std::string_view bytes) {
    Hasher h;
    h.bytes(bytes.data(), bytes.size());
    return h.value();
}

std::int16_t quantiseUnit(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f) * 32767.0f));
}
std::int32_t centimetres(float metres) {
    if (!std::isfinite(metres)) return 0;
    return static_cast<std::int32_t>(std::lround(std::clamp(metres, -2.0e7f, 2.0e7f) * 100.0f));
}

}  // namespace

void Hasher::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ull;
    }
}

ControlFields toFields(const VehicleController::DriverControls& c) {
    return {c.throttle, c.brake, c.handbrake, c.steer};
}

VehicleController::DriverControls fromFields(const ControlFields& f) {
    VehicleController::DriverControls c;
    c.throttle = f[0];
    c.brake = f[1];
    c.handbrake = f[2];
    c.steer = f[3];
    return c;
}

PoseSample quantisePose(Vec3 p, Quat q) {
    // q and -q are one rotation: the one with w >= 0 is kept, so a track does not flip sign.
    if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
    return {centimetres(p.x),  centimetres(p.y),  centimetres(p.z), quantiseUnit(q.x),
            quantiseUnit(q.y), quantiseUnit(q.z), quantiseUnit(q.w)};
}

Vec3 samplePosition(const PoseSample& s) {
    return {static_cast<float>(s.x) / 100.0f, static_cast<float>(s.y) / 100.0f, static_cast<float>(s.z) / 100.0f};
}

Quat sampleRotation(const PoseSample& s) {
    Quat q{s.qx / 32767.0f, s.qy / 32767.0f, s.qz / 32767.0f, s.qw / 32767.0f};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (n <= 0) return {};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

std::string_view outcomeWord(OutcomeKind kind) {
    switch (kind) {
        case OutcomeKind::Completed: return "completed";
        case OutcomeKind::Failed: return "failed";
        case OutcomeKind::Unfinished: break;
    }
    return "unfinished";
}

std::string describeOutcome(const Outcome& o, std::string_view level, std::string_view bus) {
    char line[256];
    std::snprintf(line, sizeof line, "%.*s with %.*s: %.*s in %.2f s, %d coins", static_cast<int>(level.size()),
                  level.data(), static_cast<int>(bus.size()), bus.data(), static_cast<int>(outcomeWord(o.kind).size()),
                  outcomeWord(o.kind).data(), o.seconds, o.coins);
    return line;
}

std::uint64_t Replay::frameCount() const {
    std::uint64_t n = 0;
    for (const auto& r : frames) n += r.count;
    return n;
}

std::uint64_t Replay::stepCount() const {
    std::uint64_t n = 0;
    for (const auto& r : steps) n += r.count;
    return n;
}

std::string encode(const Replay& r) {
    Writer w;
    w.raw(kMagic.data(), kMagic.size());
    w.varint(kFormatVersion);
    w.varint(kControlFieldCount);

    w.text(r.gameVersion);
    w.text(r.level);
    w.text(r.bus);
    w.zigzag(r.levelIndex);
    w.zigzag(r.busIndex);
    w.varint(r.seed);
    w.u64(r.levelHash);
    w.u64(r.busHash);

    const StartState& s = r.start;
    w.zigzag(s.now);
    w.zigzag(s.unscaledNow);
    w.zigzag(s.fixedAccumulator);
    w.f32(s.smoothDelta);
    w.zigzag(s.frame);
    w.varint(s.loadedBeforeFirstFrame ? 1 : 0);
    w.varint(s.prefs.size());
    for (const auto& [key, value] : s.prefs) {
        w.text(key);
        w.zigzag(value);
    }
    w.zigzag(s.levelNumber);
    w.zigzag(s.levelContinue);
    w.zigzag(s.vehicleNumber);
    w.varint(s.isRetry ? 1 : 0);

    // A window's measured frame times differ frame to frame: each run is its count (with a flag for
    // a changed time scale, which is rare) and its duration's change from the run before.
    w.varint(r.frames.size());
    engine::Flicks lastDuration = 0;
    float lastScale = 1;
    for (const auto& f : r.frames) {
        const bool scaleChanged = std::bit_cast<std::uint32_t>(f.timeScale) != std::bit_cast<std::uint32_t>(lastScale);
        // A lone frame at the same time scale, the common case in a window, takes its duration alone.
        const bool plain = f.count == 1 && !scaleChanged;
        const std::int64_t change = f.duration - lastDuration;
        w.varint(((static_cast<std::uint64_t>(change) << 1) ^ static_cast<std::uint64_t>(change >> 63)) << 1 |
                 (plain ? 0 : 1));
        if (!plain) {
            w.varint((static_cast<std::uint64_t>(f.count) << 1) | (scaleChanged ? 1 : 0));
            if (scaleChanged) w.f32(f.timeScale);
        }
        lastDuration = f.duration;
        lastScale = f.timeScale;
    }

    w.varint(r.steps.size());
    ControlFields before{};
    for (const auto& run : r.steps) {
        std::uint64_t mask = 0;
        for (int i = 0; i < kControlFieldCount; ++i)
            if (std::bit_cast<std::uint32_t>(run.controls[i]) != std::bit_cast<std::uint32_t>(before[i]))
                mask |= 1ull << i;
        // A stick or the autopilot changes the steering at every step: a run of one is the common
        // case and carries no count.
        w.varint(mask << 1 | (run.count == 1 ? 0 : 1));
        for (int i = 0; i < kControlFieldCount; ++i)
            if (mask & (1ull << i)) w.f32(run.controls[i]);
        if (run.count != 1) w.varint(run.count);
        before = run.controls;
    }

    w.varint(r.presses.size());
    std::uint64_t frame = 0;
    for (const auto& p : r.presses) {
        w.varint(p.frame - frame);
        frame = p.frame;
        w.varint(p.duringStep ? 1 : 0);
        w.text(p.path);
    }
    w.varint(r.ads.size());
    frame = 0;
    for (const auto& a : r.ads) {
        w.varint(a.frame - frame);
        frame = a.frame;
        w.text(a.what);
    }

    w.varint(r.poses.size());
    PoseSample last{0, 0, 0, 0, 0, 0, 0};
    for (const auto& p : r.poses) {
        w.zigzag(std::int64_t{p.x} - last.x);
        w.zigzag(std::int64_t{p.y} - last.y);
        w.zigzag(std::int64_t{p.z} - last.z);
        w.zigzag(std::int64_t{p.qx} - last.qx);
        w.zigzag(std::int64_t{p.qy} - last.qy);
        w.zigzag(std::int64_t{p.qz} - last.qz);
        w.zigzag(std::int64_t{p.qw} - last.qw);
        last = p;
    }

    w.varint(r.splits.size());
    for (float t : r.splits) w.f32(t);

    w.varint(static_cast<std::uint64_t>(r.outcome.kind));
    w.f32(r.outcome.seconds);
    w.zigzag(r.outcome.coins);
    w.u64(r.outcome.finalHash);

    w.u64(fnv(w.bytes()));
    return std::move(w.bytes());
}

ReadResult decode(std::string_view bytes) {
    ReadResult result;
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        result.problem = "not a replay file (it does not begin with \"BRREPLAY\")";
        return result;
    }
    try {
        Reader in(bytes.substr(kMagic.size()));
        const std::uint64_t version = in.varint("the format version");
        if (version != kFormatVersion) {
            result.problem = "replay format version " + std::to_string(version) + ", this game reads version " +
                             std::to_string(kFormatVersion) + " only; record the run again with this game";
            return result;
        }
        const std::uint64_t fields = in.varint("the control field count");
        if (fields > static_cast<std::uint64_t>(kControlFieldCount) || fields == 0) {
            result.problem = "the replay records " + std::to_string(fields) +
                             " driver controls per step, this game knows " + std::to_string(kControlFieldCount) +
                             "; it was made by a newer game";
            return result;
        }
        // The checksum is checked before anything is believed, so a damaged file is not half read;
        // a cut-off file is told apart as one that ends early.
        if (bytes.size() < kMagic.size() + 16) throw Damaged{"the file ends early, in the header"};
        const std::string_view body = bytes.substr(0, bytes.size() - 8);
        Reader tail(bytes.substr(bytes.size() - 8));
        const bool checksumOk = tail.u64("the checksum") == fnv(body);

        Replay r;
        r.gameVersion = in.text("the game version");
        r.level = in.text("the level's name");
        r.bus = in.text("the bus's name");
        r.levelIndex = in.integer("the level index");
        r.busIndex = in.integer("the bus index");
        r.seed = static_cast<std::uint32_t>(in.varint("the seed"));
        r.levelHash = in.u64("the level's hash");
        r.busHash = in.u64("the bus's hash");

        StartState& s = r.start;
        s.now = in.zigzag("the start state");
        s.unscaledNow = in.zigzag("the start state");
        s.fixedAccumulator = in.zigzag("the start state");
        s.smoothDelta = in.f32("the start state");
        s.frame = in.zigzag("the start state");
        s.loadedBeforeFirstFrame = in.varint("the start state") != 0;
        const std::uint64_t prefs = in.count("the stored values");
        for (std::uint64_t i = 0; i < prefs; ++i) {
            std::string key = in.text("the stored values");
            s.prefs.emplace_back(std::move(key), in.integer("the stored values"));
        }
        s.levelNumber = in.integer("the start state");
        s.levelContinue = in.integer("the start state");
        s.vehicleNumber = in.integer("the start state");
        s.isRetry = in.varint("the start state") != 0;

        const std::uint64_t frameRuns = in.count("the frames");
        r.frames.reserve(std::min<std::uint64_t>(frameRuns, bytes.size()));
        engine::Flicks lastDuration = 0;
        float lastScale = 1;
        for (std::uint64_t i = 0; i < frameRuns; ++i) {
            FrameRun f;
            const std::uint64_t token = in.varint("the frames");
            const std::uint64_t zig = token >> 1;
            f.duration = lastDuration + (static_cast<std::int64_t>(zig >> 1) ^ -static_cast<std::int64_t>(zig & 1));
            f.count = 1;
            f.timeScale = lastScale;
            if (token & 1) {
                const std::uint64_t countAndFlag = in.varint("the frames");
                f.count = static_cast<std::uint32_t>(countAndFlag >> 1);
                if (countAndFlag & 1) f.timeScale = in.f32("the frames");
            }
            lastDuration = f.duration;
            lastScale = f.timeScale;
            r.frames.push_back(f);
        }

        const std::uint64_t stepRuns = in.count("the driver controls");
        r.steps.reserve(std::min<std::uint64_t>(stepRuns, bytes.size()));
        ControlFields before{};
        for (std::uint64_t i = 0; i < stepRuns; ++i) {
            StepRun run;
            run.controls = before;
            const std::uint64_t token = in.varint("the driver controls");
            const std::uint64_t mask = token >> 1;
            if (mask >> fields) throw Damaged{"a driver control beyond those the file records"};
            for (std::uint64_t f = 0; f < fields; ++f)
                if (mask & (1ull << f)) run.controls[f] = in.f32("the driver controls");
            run.count = (token & 1) ? static_cast<std::uint32_t>(in.varint("the driver controls")) : 1;
            r.steps.push_back(run);
            before = run.controls;
        }

        const std::uint64_t presses = in.count("the presses");
        std::uint64_t frame = 0;
        for (std::uint64_t i = 0; i < presses; ++i) {
            Press p;
            frame += in.varint("the presses");
            p.frame = frame;
            p.duringStep = in.varint("the presses") != 0;
            p.path = in.text("the presses");
            r.presses.push_back(std::move(p));
        }
        const std::uint64_t ads = in.count("the ad answers");
        frame = 0;
        for (std::uint64_t i = 0; i < ads; ++i) {
            AdAnswer a;
            frame += in.varint("the ad answers");
            a.frame = frame;
            a.what = in.text("the ad answers");
            r.ads.push_back(std::move(a));
        }

        const std::uint64_t poses = in.count("the pose track");
        r.poses.reserve(std::min<std::uint64_t>(poses, bytes.size()));
        PoseSample last{0, 0, 0, 0, 0, 0, 0};
        for (std::uint64_t i = 0; i < poses; ++i) {
            PoseSample p;
            p.x = static_cast<std::int32_t>(last.x + in.zigzag("the pose track"));
            p.y = static_cast<std::int32_t>(last.y + in.zigzag("the pose track"));
            p.z = static_cast<std::int32_t>(last.z + in.zigzag("the pose track"));
            p.qx = static_cast<std::int16_t>(last.qx + in.zigzag("the pose track"));
            p.qy = static_cast<std::int16_t>(last.qy + in.zigzag("the pose track"));
            p.qz = static_cast<std::int16_t>(last.qz + in.zigzag("the pose track"));
            p.qw = static_cast<std::int16_t>(last.qw + in.zigzag("the pose track"));
            r.poses.push_back(p);
            last = p;
        }

        const std::uint64_t splits = in.count("the checkpoint times");
        for (std::uint64_t i = 0; i < splits; ++i) r.splits.push_back(in.f32("the checkpoint times"));

        const std::uint64_t kind = in.varint("the outcome");
        if (kind > 2) throw Damaged{"an unknown outcome"};
        r.outcome.kind = static_cast<OutcomeKind>(kind);
        r.outcome.seconds = in.f32("the outcome");
        r.outcome.coins = in.integer("the outcome");
        r.outcome.finalHash = in.u64("the outcome");
        if (!checksumOk) throw Damaged{"its checksum does not match its contents"};
        if (in.at() + kMagic.size() != body.size()) throw Damaged{"bytes follow the outcome"};
        result.replay = std::move(r);
    } catch (const Damaged& d) {
        result.problem = "damaged replay: " + d.what;
    }
    return result;
}

ReadResult readReplayFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot open " + file.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ReadResult r = decode(bytes.str());
    if (!r.problem.empty()) r.problem = file.string() + ": " + r.problem;
    return r;
}

std::string writeReplayFile(const std::filesystem::path& file, const Replay& replay) {
    const std::string bytes = encode(replay);
    std::filesystem::path temp = file;
    temp += ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temp.string();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return "cannot write " + temp.string() + " (is the disk full?)";
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return "cannot put the replay at " + file.string() + ": " + ec.message();
    }
    return {};
}

}  // namespace br::replay
