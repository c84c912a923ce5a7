// Byte layout: "BRREPLAY", varint format version, varint control field count, then chunks. A chunk
// is a kind byte, a varint payload length, the payload and the low 4 bytes of an FNV-1a hash of
// the kind and payload. Kinds, in order:
//   'S' (once, first) the start: game version, seed, the start state (clocks, the loaded-before
//     flag, the stored ints, the game's process values, the network, the ad timing and whether ads
//     close themselves);
//   'L' (once, when the level is in play) level and bus names, indexes, hashes (8 bytes each);
//   'D' (any number) what was added since the chunk before, each list a varint count first:
//     frame runs as a bit stream (varint byte length first): per run a bit for a changed time
//     scale (then its 32 bits), the duration's change from the run before (a bit: in whole grid
//     units, then the Elias gamma code of its zigzag + 1; else in flicks, the same), the gamma code
//     of the count;
//     step runs: a varint of the mask of fields that differ from the run before, shifted left by
//     one, the low bit set when a count follows; each such field as the zigzag of its float bits
//     less those its last two values predict; the count (else 1);
//     presses and ad answers: frame delta from the one before, (the kind of press shifted left by
//     one, the low bit set for one made in the frame's pointer phase,) text;
//     poses: seven zigzag numbers each, less what the two samples before predict;
//     checkpoint times, 4 bytes each;
//   'E' (last) the outcome: kind, seconds (4 bytes), zigzag coins, final hash (8 bytes).
// A file that ends inside a chunk or before 'E' was cut off as it was written: it reads as far as
// its whole chunks go. A chunk whose hash does not match is damage.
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
constexpr char kStartChunk = 'S', kLevelChunk = 'L', kDataChunk = 'D', kEndChunk = 'E';
// 2^28 bytes, 256 MiB. decode checks a chunk's length against it before it takes the payload.
constexpr std::uint64_t kLongestChunk = 1ull << 28;
constexpr std::int64_t kLongestFrameChange = 1ll << 40;  // grid units; a frame is at most a third of a second
constexpr std::size_t kLongestText = 4096;               // names and paths; a longer one is damage
constexpr std::uint64_t kMostItems = 1ull << 26;         // more runs or samples than any run could make

// Thrown for contents that cannot be right. It ends decode with a problem and no replay, whereas a
// CutShort between whole chunks, after the start, keeps what was read so far.
struct Damaged {
    std::string what;
};
// The bytes end before what they began: a file cut off as it was written, or damage.
struct CutShort {
    std::string what;
};

// Collects the bytes of a payload or file in one string. Numbers of fixed width go out low byte
// first by shifting, so the file does not depend on the byte order of the machine. Each method has
// a counterpart of the same layout in Reader, and the two must change together.
class Writer {
public:
    void raw(const void* data, std::size_t n) { out_.append(static_cast<const char*>(data), n); }
    // Seven bits a byte, lowest first, with the top bit set while more follow. 300 becomes 0xAC
    // 0x02: its low seven bits are 44, plus 0x80, and the 2 above them ends it.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<char>((v & 0x7f) | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<char>(v));
    }
    // Puts the sign in the lowest bit so that small negative numbers stay short as well: 0, -1, 1,
    // -2 become 0, 1, 2, 3. Without it -1 would take ten bytes.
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

// Reads from a view without copying it, so the bytes must outlive the reader. The `what` of each
// method names the part being read for the message if it fails. at_ never passes the end of the
// input.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    unsigned char byte(const char* what) {
        if (at_ >= in_.size()) throw CutShort{std::string("the file ends early, in ") + what};
        return static_cast<unsigned char>(in_[at_++]);
    }
    // Ten bytes, shifts 0 to 63, are enough for 64 bits. If the tenth still says that more follow,
    // the number is refused, which also ends the loop on a run of 0xFF bytes.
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
    // Refuses a count above 2^26 before a loop starts on it, so a damaged number cannot drive the
    // lists to a huge size.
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
    // The length is checked against `longest` before anything is copied. The bit stream of the
    // frames uses the same layout and passes a larger limit.
    std::string text(const char* what, std::uint64_t longest = kLongestText) {
        const std::uint64_t n = varint(what);
        if (n > longest) throw Damaged{std::string("an over-long text in ") + what};
        return std::string(view(n, what));
    }
    // Compares with what is left instead of adding n to at_, as that sum could overflow for a
    // damaged length.
    std::string_view view(std::uint64_t n, const char* what) {
        if (in_.size() - at_ < n) throw CutShort{std::string("the file ends early, in ") + what};
        const std::string_view s = in_.substr(at_, n);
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

// Maps -1 to 1 onto -32767 to 32767; 0.5 gives 16384, as lround takes halves away from zero. A
// value that is not finite becomes 0, because clamp would let NaN through to lround.
std::int16_t quantiseUnit(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(std::isfinite(v) ? v : 0.0f, -1.0f, 1.0f) * 32767.0f));
}
// Clamped to 20,000 km either way: that is 2.0e9 centimetres, which still fits an int32. 12.34 m
// gives 1234, and a value that is not finite gives 0.
std::int32_t centimetres(float metres) {
    if (!std::isfinite(metres)) return 0;
    return static_cast<std::int32_t>(std::lround(std::clamp(metres, -2.0e7f, 2.0e7f) * 100.0f));
}

// The same mapping as Writer::zigzag, for numbers that go into the bit stream. Zero maps to zero,
// which a gamma code cannot hold, so more adds 1 to the result and readData takes it off again.
std::uint64_t zig(std::int64_t v) { return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63); }
std::int64_t unzig(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

// Bits, most significant first; Elias gamma codes for the small numbers a window's frames make.
class BitWriter {
public:
    void bit(bool b) {
        acc_ = static_cast<std::uint8_t>(acc_ << 1 | (b ? 1 : 0));
        if (++used_ == 8) {
            out_.push_back(static_cast<char>(acc_));
            acc_ = 0;
            used_ = 0;
        }
    }
    // The lowest n bits of v, highest of them first.
    void bits(std::uint64_t v, int n) {
        for (int i = n - 1; i >= 0; --i) bit((v >> i) & 1);
    }
    // One zero for each binary digit after the first, then the number itself. 5 is 101 in binary,
    // so it is written 00101; 1 takes a single bit. The leading 1 of the number marks where the
    // zeros end.
    void gamma(std::uint64_t v) {  // v >= 1
        const int n = std::bit_width(v);
        bits(0, n - 1);
        bits(v, n);
    }
    // Fills the last byte with zero bits on the right. They need no mark, as the reader stops
    // after the number of runs written ahead of the stream. The string is moved out, so this is
    // the last call on a writer.
    std::string finish() {
        if (used_) out_.push_back(static_cast<char>(acc_ << (8 - used_)));
        used_ = 0;
        acc_ = 0;
        return std::move(out_);
    }

private:
    std::string out_;
    std::uint8_t acc_ = 0;
    int used_ = 0;
};

// Running out of bits is Damaged here, not CutShort: the stream lies in a chunk whose length and
// checksum have already been checked, so a stopped write cannot explain it.
class BitReader {
public:
    explicit BitReader(std::string_view in) : in_(in) {}
    bool bit(const char* what) {
        if (at_ >= in_.size() * 8) throw Damaged{std::string("a bit stream ends early, in ") + what};
        const bool b = (static_cast<unsigned char>(in_[at_ / 8]) >> (7 - at_ % 8)) & 1;
        ++at_;
        return b;
    }
    std::uint64_t bits(int n, const char* what) {
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 1 | (bit(what) ? 1 : 0);
        return v;
    }
    // Counts zeros up to the first 1, which is the number's top bit, then reads as many bits as
    // there were zeros: 00101 gives 4 | 1 = 5. The result is at least 1. More than 63 zeros would
    // shift beyond 64 bits, so they are refused.
    std::uint64_t gamma(const char* what) {
        int zeros = 0;
        while (!bit(what))
            if (++zeros > 63) throw Damaged{std::string("an over-long number in ") + what};
        return (std::uint64_t{1} << zeros) | bits(zeros, what);
    }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// The kind is hashed with the payload, so a changed kind byte is noticed as well. The length is
// not part of the hash.
std::uint32_t fnv32(char kind, std::string_view payload) {
    Hasher h;
    h.bytes(&kind, 1);
    h.bytes(payload.data(), payload.size());
    return static_cast<std::uint32_t>(h.value());
}

std::uint32_t floatBits(float v) { return std::bit_cast<std::uint32_t>(v); }
// In wrapping arithmetic, so a damaged file's numbers cannot overflow: the coding is exact either way.
std::int64_t wrapped(std::uint64_t v) { return static_cast<std::int64_t>(v); }
// Continues in a straight line from the last two values: after 100 and 110 it says 120. A steady
// change then leaves a difference near zero, which takes one byte.
std::int64_t predicted(std::int64_t last, std::int64_t beforeLast) {
    return wrapped(2 * static_cast<std::uint64_t>(last) - static_cast<std::uint64_t>(beforeLast));
}
std::int64_t plus(std::int64_t a, std::int64_t b) {
    return wrapped(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

// What the coding of one list carries from item to item, and so from chunk to chunk.
struct Coding {
    // ReplayStream::more and readData each hold one of these and must start from the same values
    // and update them at the same points. One missed update shifts every later number of that
    // list. The state lives on across data chunks, so a chunk cannot be decoded without those
    // before it.
    engine::Flicks lastDuration = 0;
    float lastScale = 1;
    std::array<std::uint32_t, kControlFieldCount> last{}, beforeLast{};
    std::uint64_t pressFrame = 0, adFrame = 0;
    std::array<std::int64_t, 7> pose{}, poseBefore{};
};

// Fixes the order of the seven numbers in the file; readData puts them back by index.
std::array<std::int64_t, 7> poseNumbers(const PoseSample& p) { return {p.x, p.y, p.z, p.qx, p.qy, p.qz, p.qw}; }

// The frame that decode takes apart: kind, length, payload, then the checksum low byte first.
std::string chunk(char kind, const std::string& payload) {
    Writer w;
    w.raw(&kind, 1);
    w.varint(payload.size());
    w.raw(payload.data(), payload.size());
    const std::uint32_t h = fnv32(kind, payload);
    for (int i = 0; i < 4; ++i) w.bytes().push_back(static_cast<char>((h >> (8 * i)) & 0xff));
    return std::move(w.bytes());
}

// readStart reads these fields in exactly this order. There are no field names or tags in the
// payload, so a field added, removed or moved here needs the same change there and a new format
// version. The reward time goes in as the bits of its double, so it comes back exactly.
std::string startPayload(const Replay& r) {
    Writer w;
    w.text(r.gameVersion);
    w.varint(r.seed);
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
    w.varint(s.networkUp ? 1 : 0);
    w.zigzag(s.adLatencyMs);
    w.u64(std::bit_cast<std::uint64_t>(s.adRewardSeconds));
    w.varint(s.adsCloseThemselves ? 1 : 0);
    return std::move(w.bytes());
}

std::string levelPayload(const Replay& r) {
    Writer w;
    w.text(r.level);
    w.text(r.bus);
    w.zigzag(r.levelIndex);
    w.zigzag(r.busIndex);
    w.u64(r.levelHash);
    w.u64(r.busHash);
    return std::move(w.bytes());
}

std::string endPayload(const Outcome& o) {
    Writer w;
    w.varint(static_cast<std::uint64_t>(o.kind));
    w.f32(o.seconds);
    w.zigzag(o.coins);
    w.u64(o.finalHash);
    return std::move(w.bytes());
}

}  // namespace

// How much of each list has been written, with the coding state that goes with it. The positions
// only move forward, until opening resets them.
struct ReplayStream::State {
    Coding coding;
    bool levelWritten = false;
    std::size_t frames = 0, steps = 0, presses = 0, ads = 0, poses = 0, splits = 0;
};

ReplayStream::ReplayStream() : s_(std::make_unique<State>()) {}
ReplayStream::~ReplayStream() = default;
// A moved-from stream has no State left and must be assigned another stream before it is used
// again.
ReplayStream::ReplayStream(ReplayStream&&) noexcept = default;
ReplayStream& ReplayStream::operator=(ReplayStream&&) noexcept = default;
std::size_t ReplayStream::framesWritten() const { return s_->frames; }
std::size_t ReplayStream::stepsWritten() const { return s_->steps; }

// Resets the state, so one stream can write several replays one after another. It must come before
// more and ending, whose chunks decode refuses without a start.
std::string ReplayStream::opening(const Replay& r) {
    *s_ = State{};
    Writer w;
    w.raw(kMagic.data(), kMagic.size());
    w.varint(kFormatVersion);
    w.varint(kControlFieldCount);
    return w.bytes() + chunk(kStartChunk, startPayload(r));
}

// Writes what `r` has gained since the last call and returns an empty string if there is nothing.
// Pass the same replay each time, with lists that only grow: an item once written is not looked at
// again, so a run whose count may still rise must not be in its list yet.
std::string ReplayStream::more(const Replay& r) {
    State& st = *s_;
    Coding& c = st.coding;
    std::string out;
    // The name stays empty until a level is in play, and the chunk goes out once, as decode
    // refuses a second one.
    if (!st.levelWritten && !r.level.empty()) {
        st.levelWritten = true;
        out += chunk(kLevelChunk, levelPayload(r));
    }
    const bool anything = st.frames < r.frames.size() || st.steps < r.steps.size() || st.presses < r.presses.size() ||
                          st.ads < r.ads.size() || st.poses < r.poses.size() || st.splits < r.splits.size();
    if (!anything) return out;
    Writer w;
    w.varint(r.frames.size() - st.frames);
    BitWriter bits;
    for (; st.frames < r.frames.size(); ++st.frames) {
        const FrameRun& f = r.frames[st.frames];
        // Compared as bits, so 0.0 and -0.0 count as different and a NaN equals itself; the replay
        // gets exactly the value recorded.
        const bool scaleChanged = floatBits(f.timeScale) != floatBits(c.lastScale);
        bits.bit(scaleChanged);
        if (scaleChanged) bits.bits(floatBits(f.timeScale), 32);
        // A change of whole grid units is divided by the grid to make it small. Two units more
        // give zigzag 4, plus 1 is 5, written 00101; no change gives the single bit 1. Any other
        // change is kept exactly, in flicks.
        const std::int64_t change = f.duration - c.lastDuration;
        const bool onGrid = change % kFrameGrid == 0;
        bits.bit(!onGrid);
        bits.gamma(zig(onGrid ? change / kFrameGrid : change) + 1);
        // A gamma code cannot hold 0, so a count of 0 is written as 1.
        bits.gamma(std::max<std::uint32_t>(f.count, 1));
        c.lastDuration = f.duration;
        c.lastScale = f.timeScale;
    }
    w.text(bits.finish());

    w.varint(r.steps.size() - st.steps);
    for (; st.steps < r.steps.size(); ++st.steps) {
        const StepRun& run = r.steps[st.steps];
        // Bit i is set when control i differs from the run before. If only control 3 changes, the
        // mask is 8: a run of one step writes 16, a longer one writes 17 and its count after the
        // controls.
        std::uint64_t mask = 0;
        for (int i = 0; i < kControlFieldCount; ++i)
            if (floatBits(run.controls[i]) != c.last[i]) mask |= 1ull << i;
        // A stick or the autopilot changes the steering at every step: a run of one is the common
        // case and carries no count.
        w.varint(mask << 1 | (run.count == 1 ? 0 : 1));
        for (int i = 0; i < kControlFieldCount; ++i) {
            const std::uint32_t now = floatBits(run.controls[i]);
            if (mask & (1ull << i)) {
                // A control that moves smoothly moves its bits by about as much as the step before.
                const auto guess = static_cast<std::uint32_t>(predicted(c.last[i], c.beforeLast[i]));
                // The subtraction wraps in 32 bits and is then read as signed, so a value just
                // below the guess gives a small negative number. The reader adds it back with the
                // same wrapping.
                w.zigzag(static_cast<std::int32_t>(now - guess));
            }
            // Done for unchanged controls too: the two values then agree, and the next guess is
            // that the control stays where it is.
            c.beforeLast[i] = c.last[i];
            c.last[i] = now;
        }
        if (run.count != 1) w.varint(run.count);
    }

    w.varint(r.presses.size() - st.presses);
    for (; st.presses < r.presses.size(); ++st.presses) {
        const Press& p = r.presses[st.presses];
        // Frames are stored as the distance from the press before, which stays short late in a
        // long run. The ad answers below do the same with a frame of their own.
        w.varint(p.frame - c.pressFrame);
        c.pressFrame = p.frame;
        w.varint(static_cast<std::uint64_t>(p.kind) << 1 | (p.duringStep ? 1 : 0));
        w.text(p.path);
    }
    w.varint(r.ads.size() - st.ads);
    for (; st.ads < r.ads.size(); ++st.ads) {
        const AdAnswer& a = r.ads[st.ads];
        w.varint(a.frame - c.adFrame);
        c.adFrame = a.frame;
        w.text(a.what);
    }
    w.varint(r.poses.size() - st.poses);
    for (; st.poses < r.poses.size(); ++st.poses) {
        const auto n = poseNumbers(r.poses[st.poses]);
        // Each number is stored less its prediction. With x at 100 and then 110 cm, 120 is
        // expected; a sample of 121 stores 1, zigzag 2, in one byte. The first sample of a run is
        // predicted as all zeros and so is stored in full.
        for (int i = 0; i < 7; ++i) {
            w.zigzag(plus(n[i], -predicted(c.pose[i], c.poseBefore[i])));
            c.poseBefore[i] = c.pose[i];
            c.pose[i] = n[i];
        }
    }
    w.varint(r.splits.size() - st.splits);
    for (; st.splits < r.splits.size(); ++st.splits) w.f32(r.splits[st.splits]);
    return out + chunk(kDataChunk, w.bytes());
}

// Calls more first, so items not yet written still reach the file ahead of the outcome. Nothing
// may be written after this, as decode refuses bytes behind the outcome.
std::string ReplayStream::ending(const Replay& r) { return more(r) + chunk(kEndChunk, endPayload(r.outcome)); }

// Rounds a measured frame time to the grid and carries the rest into the next frame, so the
// rounded times keep up with the measured ones. Two frames of 2.6 grid units give 3, carrying
// -0.4, and then 2 from 2.2, carrying 0.2. A time already on the grid passes unchanged if nothing
// is carried.
engine::Flicks FrameQuantiser::operator()(engine::Flicks measured) {
    if (measured % kFrameGrid == 0 && carried_ == 0) return measured;
    const engine::Flicks wanted = measured + carried_;
    engine::Flicks out = (wanted + kFrameGrid / 2) / kFrameGrid * kFrameGrid;
    // A frame lasts at least one grid unit; the excess is carried as a negative amount and taken
    // from later frames.
    if (out <= 0) out = kFrameGrid;
    carried_ = wanted - out;
    return out;
}

bool isPlayerAct(const AdAnswer& a) { return a.what == kAdClosed || a.what == kAdWatched; }

// The hash depends on the bytes and their order alone, not on how they are split over calls, so
// fnv32 can feed the kind and the payload separately.
void Hasher::bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h_ ^= p[i];
        h_ *= 1099511628211ull;
    }
}

// The index of each control is its bit in the mask and its place in the file, so this order and
// that of fromFields belong to the format.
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
    // Keeps whole centimetres and rotation parts in steps of 1/32767, so the track is near the
    // real path and not bit for bit equal to it.
    return {centimetres(p.x),  centimetres(p.y),  centimetres(p.z), quantiseUnit(q.x),
            quantiseUnit(q.y), quantiseUnit(q.z), quantiseUnit(q.w)};
}

Vec3 samplePosition(const PoseSample& s) {
    return {static_cast<float>(s.x) / 100.0f, static_cast<float>(s.y) / 100.0f, static_cast<float>(s.z) / 100.0f};
}

// Rounding leaves the length slightly off 1, so it is restored here. A sample whose rotation is
// all zeros has no direction to restore and gives a default Quat instead of a division by zero.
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

// The views need not end in a zero byte, so each is printed with its length. snprintf cuts a line
// longer than 255 characters.
std::string describeOutcome(const Outcome& o, std::string_view level, std::string_view bus) {
    char line[256];
    std::snprintf(line, sizeof line, "%.*s with %.*s: %.*s in %.2f s, %d coins", static_cast<int>(level.size()),
                  level.data(), static_cast<int>(bus.size()), bus.data(), static_cast<int>(outcomeWord(o.kind).size()),
                  outcomeWord(o.kind).data(), o.seconds, o.coins);
    return line;
}

// Adds up the counts of the runs; frames.size() is the number of runs, not of frames.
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

// A run that was cut off is written without an outcome, so decoding it sets cutOff again.
std::string encode(const Replay& r) {
    ReplayStream stream;
    std::string bytes = stream.opening(r);
    if (r.cutOff) return bytes + stream.more(r);
    return bytes + stream.ending(r);
}

namespace {

// Mirrors startPayload field by field. The payload has passed its checksum by now, so running out
// of bytes here ends in a damage message and does not count as a cut-off file.
void readStart(Reader& in, Replay& r) {
    r.gameVersion = in.text("the game version");
    r.seed = static_cast<std::uint32_t>(in.varint("the seed"));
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
    s.networkUp = in.varint("the network state") != 0;
    s.adLatencyMs = in.integer("the ad network's timing");
    s.adRewardSeconds = std::bit_cast<double>(in.u64("the ad network's timing"));
    s.adsCloseThemselves = in.varint("the ad network's timing") != 0;
}

void readLevel(Reader& in, Replay& r) {
    r.level = in.text("the level's name");
    r.bus = in.text("the bus's name");
    r.levelIndex = in.integer("the level index");
    r.busIndex = in.integer("the bus index");
    r.levelHash = in.u64("the level's hash");
    r.busHash = in.u64("the bus's hash");
}

// Undoes ReplayStream::more, list by list in the same order, and appends to what earlier chunks
// gave. `c` must be the Coding left by those chunks, and `fields` is the number of controls the
// file says it records.
void readData(Reader& in, Replay& r, Coding& c, std::uint64_t fields) {
    const std::uint64_t frameRuns = in.count("the frames");
    const std::string frameBits = in.text("the frames", kLongestChunk);
    BitReader bits(frameBits);
    for (std::uint64_t i = 0; i < frameRuns; ++i) {
        FrameRun f;
        f.timeScale = c.lastScale;
        if (bits.bit("the frames"))
            f.timeScale = std::bit_cast<float>(static_cast<std::uint32_t>(bits.bits(32, "the frames")));
        const bool inFlicks = bits.bit("the frames");
        // gamma returns at least 1, so taking off the 1 added by the writer cannot go below zero.
        const std::int64_t change = unzig(bits.gamma("the frames") - 1);
        // Checked before the multiplication by kFrameGrid. A change in flicks is not multiplied,
        // and plus wraps if the sum leaves the range.
        if (!inFlicks && (change > kLongestFrameChange || change < -kLongestFrameChange))
            throw Damaged{"an impossible frame time"};
        f.duration = plus(c.lastDuration, inFlicks ? change : change * kFrameGrid);
        const std::uint64_t count = bits.gamma("the frames");
        if (count > kMostItems) throw Damaged{"an impossible count in the frames"};
        f.count = static_cast<std::uint32_t>(count);
        c.lastDuration = f.duration;
        c.lastScale = f.timeScale;
        r.frames.push_back(f);
    }

    const std::uint64_t stepRuns = in.count("the driver controls");
    for (std::uint64_t i = 0; i < stepRuns; ++i) {
        StepRun run;
        const std::uint64_t token = in.varint("the driver controls");
        const std::uint64_t mask = token >> 1;
        // With four fields in the file, a mask of 16 or more names a control that it does not
        // have. Controls the file lacks stay at 0.
        if (mask >> fields) throw Damaged{"a driver control beyond those the file records"};
        for (int f = 0; f < kControlFieldCount; ++f) {
            std::uint32_t now = c.last[f];
            if (mask & (1ull << f)) {
                const auto guess = static_cast<std::uint32_t>(predicted(c.last[f], c.beforeLast[f]));
                now = guess + static_cast<std::uint32_t>(in.zigzag("the driver controls"));
            }
            // The same update as in the writer, for changed and unchanged controls alike.
            c.beforeLast[f] = c.last[f];
            c.last[f] = now;
            run.controls[f] = std::bit_cast<float>(now);
        }
        // The low bit says that a count follows the controls; without it the run is a single step.
        run.count = (token & 1) ? static_cast<std::uint32_t>(in.count("the driver controls")) : 1;
        r.steps.push_back(run);
    }

    const std::uint64_t presses = in.count("the presses");
    for (std::uint64_t i = 0; i < presses; ++i) {
        Press p;
        c.pressFrame += in.varint("the presses");
        p.frame = c.pressFrame;
        const std::uint64_t how = in.varint("the presses");
        // Checked before the cast, so that p.kind holds only 0 to 3.
        if ((how >> 1) > 3) throw Damaged{"an unknown kind of press"};
        p.duringStep = (how & 1) != 0;
        p.kind = static_cast<PressKind>(how >> 1);
        p.path = in.text("the presses");
        r.presses.push_back(std::move(p));
    }
    const std::uint64_t ads = in.count("the ad answers");
    for (std::uint64_t i = 0; i < ads; ++i) {
        AdAnswer a;
        c.adFrame += in.varint("the ad answers");
        a.frame = c.adFrame;
        a.what = in.text("the ad answers");
        r.ads.push_back(std::move(a));
    }
    const std::uint64_t poses = in.count("the pose track");
    for (std::uint64_t i = 0; i < poses; ++i) {
        std::array<std::int64_t, 7> n{};
        for (int k = 0; k < 7; ++k) {
            // The prediction plus the stored difference: 120 expected and 1 stored give 121. The
            // history keeps the full 64-bit number, before it is narrowed for the sample below.
            n[k] = plus(predicted(c.pose[k], c.poseBefore[k]), in.zigzag("the pose track"));
            c.poseBefore[k] = c.pose[k];
            c.pose[k] = n[k];
        }
        PoseSample p;
        p.x = static_cast<std::int32_t>(n[0]);
        p.y = static_cast<std::int32_t>(n[1]);
        p.z = static_cast<std::int32_t>(n[2]);
        p.qx = static_cast<std::int16_t>(n[3]);
        p.qy = static_cast<std::int16_t>(n[4]);
        p.qz = static_cast<std::int16_t>(n[5]);
        p.qw = static_cast<std::int16_t>(n[6]);
        r.poses.push_back(p);
    }
    const std::uint64_t splits = in.count("the checkpoint times");
    for (std::uint64_t i = 0; i < splits; ++i) r.splits.push_back(in.f32("the checkpoint times"));
}

// The kind is checked before the cast: a number above 2 matches no outcome.
void readEnd(Reader& in, Replay& r) {
    const std::uint64_t kind = in.varint("the outcome");
    if (kind > 2) throw Damaged{"an unknown outcome"};
    r.outcome.kind = static_cast<OutcomeKind>(kind);
    r.outcome.seconds = in.f32("the outcome");
    r.outcome.coins = in.integer("the outcome");
    r.outcome.finalHash = in.u64("the outcome");
}

// Names a chunk for messages. The kind byte may be damaged, so an unknown one gets a general name.
const char* chunkName(char kind) {
    switch (kind) {
        case kStartChunk: return "the start";
        case kLevelChunk: return "the level";
        case kDataChunk: return "the recorded frames";
        case kEndChunk: return "the outcome";
    }
    return "a chunk";
}

}  // namespace

// Reads the head, then one chunk after another, checking each checksum before the contents are
// read. The result has either a replay or a problem: the replay is handed over only at the end, so
// damage anywhere drops all that was read. Nothing is thrown for bad contents; Damaged and
// CutShort are caught here.
ReadResult decode(std::string_view bytes) {
    ReadResult result;
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        result.problem = "not a replay file (it does not begin with \"BRREPLAY\")";
        return result;
    }
    try {
        Reader in(bytes.substr(kMagic.size()));
        const std::uint64_t version = in.varint("the format version");
        // Only the exact version is read, as the payloads carry no tags by which another layout
        // could be recognised.
        if (version != kFormatVersion) {
            result.problem = "replay format version " + std::to_string(version) + ", this game reads version " +
                             std::to_string(kFormatVersion) + " only";
            if (version < kFormatVersion)
                result.problem += " (older files lack the ad network's answers and cannot be replayed exactly)";
            result.problem += "; record the run again with this game";
            return result;
        }
        const std::uint64_t fields = in.varint("the control field count");
        // Fewer controls than this game knows are accepted, more are not. The limit also keeps the
        // shift by `fields` in readData within the width of the mask.
        if (fields > static_cast<std::uint64_t>(kControlFieldCount) || fields == 0) {
            result.problem = "the replay records " + std::to_string(fields) +
                             " driver controls per step, this game knows " + std::to_string(kControlFieldCount) +
                             "; it was made by a newer game";
            return result;
        }
        Replay r;
        Coding coding;
        bool started = false, levelRead = false, ended = false;
        while (!in.done()) {
            if (ended) throw Damaged{"bytes follow the outcome"};
            // A chunk cut short is where the game stopped as it wrote: what came before stands.
            const std::size_t chunkAt = in.at();
            char kind = 0;
            std::string_view payload;
            // This try covers only the taking of a chunk: kind, length, payload and checksum. Too
            // few bytes here mean the file stops inside the chunk. A Damaged thrown in it passes
            // the inner catch and ends the decoding.
            try {
                kind = static_cast<char>(in.byte("a chunk"));
                const std::uint64_t length = in.varint("a chunk");
                if (length > kLongestChunk) throw Damaged{std::string("an impossible length of ") + chunkName(kind)};
                payload = in.view(length, chunkName(kind));
                std::uint32_t h = 0;
                for (int i = 0; i < 4; ++i) h |= static_cast<std::uint32_t>(in.byte(chunkName(kind))) << (8 * i);
                if (h != fnv32(kind, payload))
                    throw Damaged{std::string("the checksum of ") + chunkName(kind) + " does not match its contents"};
            } catch (const CutShort& cut) {
                // Without a whole start there is nothing to replay, so a cut that early is
                // reported as damage.
                if (!started) throw Damaged{cut.what};
                r.cutOff = true;
                (void)chunkAt;
                break;
            }
            // A reader of its own keeps the contents from running into the next chunk.
            Reader body(payload);
            if (!started && kind != kStartChunk) throw Damaged{"it does not begin with the start"};
            switch (kind) {
                case kStartChunk:
                    if (started) throw Damaged{"a second start"};
                    readStart(body, r);
                    started = true;
                    break;
                case kLevelChunk:
                    if (levelRead) throw Damaged{"a second level"};
                    readLevel(body, r);
                    levelRead = true;
                    break;
                case kDataChunk: readData(body, r, coding, fields); break;
                case kEndChunk:
                    readEnd(body, r);
                    ended = true;
                    break;
                default: throw Damaged{"a chunk of an unknown kind"};
            }
            // Bytes left over mean that writer and reader disagree about the layout, even though
            // the checksum was right.
            if (!body.done()) throw Damaged{std::string("bytes follow the contents of ") + chunkName(kind)};
        }
        if (!started) throw Damaged{"the file ends early, in the start"};
        // A file can also stop exactly between two chunks. No CutShort is thrown then, and the
        // missing outcome is the only sign.
        if (!ended) r.cutOff = true;
        result.replay = std::move(r);
    } catch (const Damaged& d) {
        result.problem = "damaged replay: " + d.what;
    } catch (const CutShort& c) {
        result.problem = "damaged replay: " + c.what;
    }
    return result;
}

// The whole file is read into memory before decoding. An empty file gives no bytes and is reported
// as not a replay file.
ReadResult readReplayFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot open " + file.string()};
    std::ostringstream bytes;
    bytes << in.rdbuf();
    ReadResult r = decode(bytes.str());
    if (!r.problem.empty()) r.problem = file.string() + ": " + r.problem;
    return r;
}

// Returns an empty string on success. The bytes go to a temporary file beside the target, so an
// existing replay stays whole until the rename. The temporary name depends on the target alone, so
// two writers must not write the same file at once.
std::string writeReplayFile(const std::filesystem::path& file, const Replay& replay) {
    const std::string bytes = encode(replay);
    std::filesystem::path temp = file;
    temp += ".writing";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return "cannot write " + temp.string();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the check, as a full disk may show only when the buffered bytes are
        // handed over. Without it a short file could be renamed over a good one.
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
