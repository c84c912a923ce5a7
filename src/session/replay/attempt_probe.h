// What a replay reads from a running game: the level and bus in play, their content hashes, the
// outcome, the state its end is checked by, and the saved values a level attempt starts from. The
// recorder and the player read them the same way, so a faithful replay reaches equal values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/world.h"
#include "platform/preferences.h"
#include "session/replay/replay_format.h"

namespace br {
class GameManager;
class LevelProperties;
class pBusProperties;
}  // namespace br

namespace br::replay {

inline constexpr int kGameplayScene = 1;

struct LevelInPlay {
    GameManager* manager = nullptr;
    LevelProperties* level = nullptr;
    pBusProperties* bus = nullptr;
    int levelIndex = -1, busIndex = -1;
};
// Set once the gameplay scene's manager has spawned the bus into the level.
std::optional<LevelInPlay> levelInPlay();

// The object's subtree as the scene built it: names, activity, local poses and every component's
// class, enabled flag and fields.
std::uint64_t hashSubtree(GameObject& object);
// The bus's pose and the route's state (the bus's route component, the level's clock).
std::uint64_t finalStateHash(const LevelInPlay& play);

// Completed or failed once the manager has latched it; Unfinished before.
OutcomeKind outcomeNow(const LevelInPlay& play);
float levelClock(const LevelInPlay& play);

// The stored values and process values the gameplay scene starts a level from, and the clocks.
StartState captureStart(const engine::World& world, IPreferences& prefs);
void applyStart(const StartState& start, engine::World& world, IPreferences& prefs);

// "Canvas/HUD/Pause"
std::string objectPath(const GameObject& object);

}  // namespace br::replay
