// A run of the shipped game is reproducible not only run against run but against a value recorded
// once: the autopilot plays from the menu into Level2 and drives it for 60 s of game time, and the
// bus ends at the same pose, to the bit, with the same state of the route, the coins, the
// passengers and the clock. A change to the maths under the physics, the controls or the game's
// rules that shifts one bit anywhere along the way shows here, in Release, Debug and under the
// sanitizers alike (the build does not let the compiler fuse or reorder floating-point operations).
// One difference between build types remains possible: the optimiser works out sin and cos of an
// argument it knows while compiling, rounded exactly, where the C library at run time can be a bit
// off; the run's angles come from the scene files and the controls, so the compiler knows none.
//
// Updating the value when the physics or the game's rules change on purpose: run
//   BR_PRINT_GOLDEN_DRIVE=1 ./tools_tests --gtest_filter='GoldenDrive.*'
// which prints the new value as C++ ready to paste over kGolden below (a failing run prints it too),
// and say in the commit why the run now ends elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tools/drive/autopilot.h"
#include "session/game_classes.h"
#include "session/game_session.h"
#include "game_common/prefs_keys.h"
#include "game_common/route_layers.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "route/p_bus_properties.h"
#include "route/pickup_properties.h"
#include "support/temp_dir.h"

namespace br::app {
namespace {

// The bus's world position and rotation as bit patterns: x, y, z, then the quaternion x, y, z, w.
using PoseBits = std::array<std::uint32_t, 7>;

struct Golden {
    PoseBits pose{};
    std::uint64_t state = 0;
    friend bool operator==(const Golden&, const Golden&) = default;
};

// Recorded from the run below; see the top of the file for how to record it again.
constexpr Golden kGolden{{0xc2dc0000, 0x3e5dce86, 0x4386c7f3, 0xbac563c3, 0xaed249fc, 0x31c47e9d, 0x3f7fffed},
                         0xabfeafcc1ff45c5cULL};

// Level2: the autopilot needs about 79 s for it, so the minute ends on the road, between pick-ups.
constexpr int kLevelIndex = 1;
constexpr long long kDrivenFrames = 60 * 60;  // 60 s at the fixed 60 frames a second
constexpr long long kMostFramesToTheLevel = 60 * 60;

// FNV-1a over the bytes of each value folded in, in order.
class StateHash {
public:
    template <class T>
    void add(T value) {
        const auto bytes = std::bit_cast<std::array<unsigned char, sizeof(T)>>(value);
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 0x100000001b3ULL;
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

struct LeftInLevel {
    int coins = 0;
    int pickupsWaiting = 0;  // pick-up points whose marker still shows: passengers not yet boarded
};

void countLeft(const GameObject& o, LeftInLevel& left) {
    if (o.activeInHierarchy() && o.layer() == kCoinLayer && o.tag() != "Checkpoint" && o.tag() != "finish")
        ++left.coins;
    if (o.layer() == kPickupLayer)
        if (auto* pickup = o.GetComponent<PickupProperties>()) {
            GameObject* marker = pickup->pickupPoint.get();
            if (!marker || marker->activeSelf()) ++left.pickupsWaiting;
        }
    for (int i = 0; i < o.childCount(); ++i) countLeft(*o.child(i), left);
}

std::string hex(std::uint64_t v, int digits) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llx", digits, static_cast<unsigned long long>(v));
    return text;
}

std::string asCpp(const Golden& g) {
    std::string s = "constexpr Golden kGolden{{";
    for (std::size_t i = 0; i < g.pose.size(); ++i) s += (i ? ", " : "") + hex(g.pose[i], 8);
    return s + "}, " + hex(g.state, 16) + "ULL};";
}

struct DriveEnd {
    Golden golden;
    std::string said;  // the end state in words, for a reader of a failure
};

// From the menu, through the showroom and the panels, into the level; then 60 s of driving.
DriveEnd driveLevelTwoForAMinute() {
    test::TempDir data;
    registerGameClasses();
    resetProcessState();
    SessionConfig config;
    config.contentDir = std::filesystem::path(BR_SOURCE_DIR) / "content";
    config.dataDir = data.path();
    config.ads.online = false;  // no ad stands in the way
    config.ads.autoClose = true;
    DriveEnd end;
    {
        GameSession session(config);
        engine::World& world = session.world();
        EXPECT_TRUE(world.loadSceneNow(0));
        session.prefs().SetInt(keys::kLevel, kLevelIndex);
        Autopilot autopilot(world);
        const auto frame = [&] {
            autopilot.act();
            world.step();
            session.deliverAdAnswers();
        };
        const auto levelInPlay = [&]() -> LevelProperties* {
            GameManager* gm = GameManager::instance.get();
            if (!gm || kLevelIndex >= static_cast<int>(gm->levels.size())) return nullptr;
            LevelProperties* level = gm->levels[kLevelIndex].get();
            return level && level->gameObject().activeInHierarchy() ? level : nullptr;
        };
        long long toTheLevel = 0;
        for (; !levelInPlay() && toTheLevel < kMostFramesToTheLevel; ++toTheLevel) frame();
        EXPECT_NE(levelInPlay(), nullptr) << "the level never started";
        for (long long f = 0; f < kDrivenFrames; ++f) frame();

        GameManager* gm = GameManager::instance.get();
        LevelProperties* level = levelInPlay();
        pBusProperties* bus = gm ? gm->pBusProperties.get() : nullptr;
        EXPECT_NE(bus, nullptr) << "no bus at the end of the drive";
        EXPECT_NE(level, nullptr) << "the level is no longer in play";
        if (!gm || !bus || !level) return end;

        const Vec3 at = bus->transform().position();
        const Quat turned = bus->transform().rotation();
        end.golden.pose = {std::bit_cast<std::uint32_t>(at.x),     std::bit_cast<std::uint32_t>(at.y),
                           std::bit_cast<std::uint32_t>(at.z),     std::bit_cast<std::uint32_t>(turned.x),
                           std::bit_cast<std::uint32_t>(turned.y), std::bit_cast<std::uint32_t>(turned.z),
                           std::bit_cast<std::uint32_t>(turned.w)};
        LeftInLevel left;
        countLeft(level->gameObject(), left);
        const int coins = session.prefs().GetInt(keys::kTotalCoins);
        const float speed = bus->vehicleController ? bus->vehicleController->speed() : 0.0f;
        StateHash h;
        h.add(toTheLevel);
        h.add(world.frameCount());
        h.add(world.sinceStart());
        h.add(level->_starttime);
        h.add(bus->_currentCheckpointNumber);
        h.add(bus->_totalCheckpoints);
        h.add(bus->isCheck);
        h.add(bus->isLevelComplete);
        h.add(gm->levelComplete);
        h.add(gm->levelFailed);
        h.add(gm->isComplete);
        h.add(GameManager::LevelNumber);
        h.add(GameManager::LevelNumberContinue);
        h.add(coins);
        h.add(left.coins);
        h.add(left.pickupsWaiting);
        h.add(speed);
        end.golden.state = h.value();
        char said[512];
        std::snprintf(said, sizeof said,
                      "the level started after %lld frames; after 60 s of it the bus is at (%.9g, %.9g, %.9g) "
                      "turned (%.9g, %.9g, %.9g, %.9g) at %.9g km/h, checkpoint %d of %d, clock %.9g s, "
                      "%d coins banked, %d left, %d pick-ups waiting, %s",
                      toTheLevel, at.x, at.y, at.z, turned.x, turned.y, turned.z, turned.w, speed,
                      bus->_currentCheckpointNumber, bus->_totalCheckpoints, level->_starttime, coins, left.coins,
                      left.pickupsWaiting,
                      gm->levelComplete ? "completed"
                      : gm->levelFailed ? "failed"
                                        : "still driving");
        end.said = said;
    }
    resetProcessState();
    return end;
}

TEST(GoldenDrive, LevelTwoDrivenAMinuteByTheAutopilotEndsAtTheRecordedPoseAndState) {
    const DriveEnd end = driveLevelTwoForAMinute();
    if (std::getenv("BR_PRINT_GOLDEN_DRIVE")) std::printf("%s\n  %s\n", end.said.c_str(), asCpp(end.golden).c_str());
    EXPECT_EQ(end.golden.pose, kGolden.pose) << end.said << "\nthe value of this run:\n  " << asCpp(end.golden);
    EXPECT_EQ(end.golden.state, kGolden.state) << end.said << "\nthe value of this run:\n  " << asCpp(end.golden);
}

}  // namespace
}  // namespace br::app
