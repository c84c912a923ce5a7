/*
 * Finds the level and bus in play, hashes their content and end state, and saves or restores the
 * values an attempt starts from. The content hash walks an object's tree and has each component
 * describe its fields to a describer that feeds them to a Hasher. levelInPlay supplies the
 * pointers that the end hash, the outcome and the clock are read through. What is hashed, and in
 * which order, decides the number, so a change to either makes earlier recorded hashes differ.
 */
#include "session/replay/attempt_probe.h"

#include <vector>

#include "engine/describe_tools.h"
#include "engine/sign_text.h"
#include "game_common/prefs_keys.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "progress/level_title.h"
#include "route/p_bus_properties.h"

namespace br::replay {
namespace {

// Most vehicles a stored "Buy<N>" flag is kept for; the shipped scene has far fewer.
constexpr int kMostVehicles = 64;

// Every field a component's class lists, by value. References are hashed by the name of what they
// point at: handles are numbered by the order of creation, which differs between a long run and a
// replay that starts in the level.
class HashingDescriber final : public engine::IgnoringDescriber {
public:
    explicit HashingDescriber(Hasher& h) : h_(h) {}
    using Describer::field;
    // The field's name goes in before its value, so a value that moves from one field to another
    // changes the hash. The values are only read, though they come as references that could be
    // written. A negative int is widened with its sign: -1 goes in as 64 set bits.
    void field(std::string_view name, int& v) override { key(name).u64(static_cast<std::uint64_t>(v)); }
    void field(std::string_view name, float& v) override { key(name).f32(v); }
    void field(std::string_view name, bool& v) override { key(name).u64(v ? 1 : 0); }
    void field(std::string_view name, std::string& v) override { key(name).text(v); }
    void field(std::string_view name, Vec3& v) override {
        key(name).f32(v.x);
        h_.f32(v.y);
        h_.f32(v.z);
    }
    void field(std::string_view name, Color& v) override {
        key(name).f32(v.r);
        h_.f32(v.g);
        h_.f32(v.b);
        h_.f32(v.a);
    }
    // A null reference goes in as the empty string; two different objects of one name hash alike.
    void field(std::string_view name, ObjectRef& v) override { key(name).text(v ? v->name() : std::string()); }
    // The length goes in first, so where a list ends is part of the hash: {1} and {1, 0} already
    // differ at 1 against 2.
    void field(std::string_view name, std::vector<int>& v) override {
        key(name).u64(v.size());
        for (int x : v) h_.u64(static_cast<std::uint64_t>(x));
    }
    void field(std::string_view name, std::vector<float>& v) override {
        key(name).u64(v.size());
        for (float x : v) h_.f32(x);
    }
    void field(std::string_view name, std::vector<std::string>& v) override {
        key(name).u64(v.size());
        for (const auto& x : v) h_.text(x);
    }
    void field(std::string_view name, std::vector<ObjectRef>& v) override {
        key(name).u64(v.size());
        for (const auto& x : v) h_.text(x ? x->name() : std::string());
    }

private:
    Hasher& key(std::string_view name) {
        h_.text(name);
        return h_;
    }
    Hasher& h_;
};

void hashPose(Hasher& h, Vec3 p, Quat q) {
    for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.f32(v);
}

// The class name and enabled flag go in first, so a component that lists no fields still counts.
void hashComponent(Hasher& h, Component& c) {
    h.text(c.typeName());
    h.u64(c.enabled() ? 1 : 0);
    HashingDescriber d(h);
    c.describe(d);
}

// Words for the player alone: a level's title and a sign with its words (and what hangs from it).
// They change nothing a run does, so naming or renaming a level keeps the runs recorded on it.
bool onlyWords(const Component& c) {
    return dynamic_cast<const LevelTitle*>(&c) || dynamic_cast<const engine::SignText*>(&c);
}
// hashObject asks this of children only, and a child that is a sign is left out with its whole
// subtree. An object that is hashed as the root keeps its place even with a SignText on it; just
// that component is dropped.
bool isWordsSign(GameObject& o) { return o.GetComponent<engine::SignText>() != nullptr; }

// Hashes depth first, in the order of components and children, so reordering them changes the
// result. The words are filtered out before the counts are taken; otherwise adding a title would
// change the hash through the count alone. A null entry is counted but adds nothing more.
void hashObject(Hasher& h, GameObject& o) {
    Transform& t = o.transform();
    h.text(o.name());
    h.u64(o.activeSelf() ? 1 : 0);
    hashPose(h, t.localPosition(), t.localRotation());
    const Vec3 s = t.localScale();
    for (float v : {s.x, s.y, s.z}) h.f32(v);
    std::vector<Component*> components;
    for (int i = 0; i < o.componentCount(); ++i)
        if (Component* c = o.component(i); !c || !onlyWords(*c)) components.push_back(c);
    h.u64(static_cast<std::uint64_t>(components.size()));
    for (Component* c : components)
        if (c) hashComponent(h, *c);
    std::vector<GameObject*> children;
    for (int i = 0; i < o.childCount(); ++i)
        if (GameObject* child = o.child(i); !child || !isWordsSign(*child)) children.push_back(child);
    h.u64(static_cast<std::uint64_t>(children.size()));
    for (GameObject* child : children)
        if (child) hashObject(h, *child);
}

// 69 keys in a fixed order: the five named ones and the flags for vehicles 0 to 63.
std::vector<std::string> keysKept() {
    std::vector<std::string> keys = {std::string(keys::kLevel), std::string(keys::kLevelContinue),
                                     std::string(keys::kCarSelected), std::string(keys::kTotalCoins),
                                     std::string(keys::kControls)};
    for (int i = 0; i < kMostVehicles; ++i) keys.push_back(keys::buyKey(i));
    return keys;
}

}  // namespace

// Each step towards the level can be absent while a scene loads, so each is checked before it is
// used, the index against the manager's list too. The pointers are borrowed from the scene and
// must not be kept beyond the life of its objects.
std::optional<LevelInPlay> levelInPlay() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return std::nullopt;
    pBusProperties* bus = gm->pBusProperties.get();
    const int index = GameManager::LevelNumber;
    if (!bus || index < 0 || index >= static_cast<int>(gm->levels.size())) return std::nullopt;
    LevelProperties* level = gm->levels[static_cast<std::size_t>(index)].get();
    if (!level) return std::nullopt;
    return LevelInPlay{gm, level, bus, index, GameManager::VehicleNumber};
}

std::uint64_t hashSubtree(GameObject& object) {
    Hasher h;
    hashObject(h, object);
    return h.value();
}

// Uses the bus's world pose, not the local one that hashObject takes, and only two components'
// fields, not their subtrees.
std::uint64_t finalStateHash(const LevelInPlay& play) {
    Hasher h;
    Transform& bus = play.bus->gameObject().transform();
    hashPose(h, bus.position(), bus.rotation());
    hashComponent(h, *play.bus);
    hashComponent(h, *play.level);
    return h.value();
}

// Completion is asked first, so it wins if both flags are set.
OutcomeKind outcomeNow(const LevelInPlay& play) {
    if (play.manager->levelComplete) return OutcomeKind::Completed;
    if (play.manager->levelFailed) return OutcomeKind::Failed;
    return OutcomeKind::Unfinished;
}

float levelClock(const LevelInPlay& play) { return play.level->_starttime; }

// Leaves loadedBeforeFirstFrame, the network state and the ad settings of the StartState at their
// defaults; they are the caller's to fill in.
StartState captureStart(const engine::World& world, IPreferences& prefs) {
    StartState s;
    const auto clock = world.clockState();
    s.now = clock.now;
    s.unscaledNow = clock.unscaledNow;
    s.fixedAccumulator = clock.fixedAccumulator;
    s.smoothDelta = clock.smoothDelta;
    s.frame = clock.frame;
    // Zero values are left out to keep the list short.
    for (auto& key : keysKept())
        if (const int v = prefs.GetInt(key); v != 0) s.prefs.emplace_back(std::move(key), v);
    s.levelNumber = GameManager::LevelNumber;
    s.levelContinue = GameManager::LevelNumberContinue;
    s.vehicleNumber = GameManager::VehicleNumber;
    s.isRetry = GameManager::isRetry;
    return s;
}

// Sets only the keys that are listed, so the preferences passed in should hold no other values for
// the keys of keysKept.
void applyStart(const StartState& s, engine::World& world, IPreferences& prefs) {
    world.restoreClock({s.now, s.unscaledNow, s.fixedAccumulator, s.smoothDelta, s.frame});
    for (const auto& [key, value] : s.prefs) prefs.SetInt(key, value);
    GameManager::LevelNumber = s.levelNumber;
    GameManager::LevelNumberContinue = s.levelContinue;
    GameManager::VehicleNumber = s.vehicleNumber;
    GameManager::isRetry = s.isRetry;
}

// Climbs from the object to its root and puts each parent's name in front: "Pause", "HUD/Pause",
// "Canvas/HUD/Pause".
std::string objectPath(const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

}  // namespace br::replay
