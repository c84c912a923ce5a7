// A small gameplay scene (and a menu scene with its showroom) built in code, served to a World
// through a scene source so that reloads rebuild it as a scene file would, with recording services.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/null/recording_log.h"
#include "session/game_classes.h"
#include "platform/null/recording_haptics.h"
#include "platform/null/recording_link_opener.h"
#include "platform/null/recording_audio.h"
#include "backends/sqlite_prefs/memory_preferences.h"
#include "engine/builtin_components.h"
#include "engine/component_registry.h"
#include "engine/describe_tools.h"
#include "platform/null/kinematic_vehicle.h"
#include "engine/world.h"
#include "progress/game_manager.h"
#include "progress/level_properties.h"
#include "progress/level_title.h"
#include "route/p_bus_properties.h"
#include "screens/game_play_ui_manager.h"
#include "screens/level_complete_panel.h"
#include "screens/level_name_line.h"
#include "screens/main_menu_script.h"

namespace br::test {

using engine::SceneObject;
using engine::World;

// Build indices, used as the keys of FixtureScenes::builders and as the argument of start(),
// relaunch() and LoadScene().
inline constexpr int kMenuScene = 0;
inline constexpr int kGameScene = 1;

// Read each time the game scene is built, not once: a change made after start() shows up at the
// next reload, not in the scene already running.
struct GameSceneOptions {
    int levels = 3;
    int checkpointsPerLevel = 3;
    float timedata = 240;
    int vehicles = 6;
    int showroomCars = 6;
    int startCar = 0;                 // the showroom's starting index
    bool assignFollowCamera = false;  // otherwise the showroom finds it in the scene
    // With any, level k takes titles[k] as its LevelTitle (none past the list's end) and the HUD a
    // LevelName line.
    std::vector<std::string> titles;
};

struct MenuSceneOptions {
    int showroomCars = 6;
    int startCar = 0;
};

// Builds scenes by build index from functions, as the scene-file loader would from files.
class FixtureScenes final : public engine::SceneSource {
public:
    std::map<int, std::function<void(World&)>> builders;

    bool has(int buildIndex) const override { return builders.count(buildIndex) != 0; }
    // Only the roots this build added are returned, since the world may still hold others. If the
    // three roots of a menu scene were there, before would be 3 and the game scene's seven roots
    // would be taken from positions 3 to 9. The pointers do not own; the world does.
    std::optional<std::vector<SceneObject*>> build(int buildIndex, World& world, std::vector<std::string>&) override {
        const std::size_t before = world.roots().size();
        // at() throws for an index without a builder, so has() must have said yes first.
        builders.at(buildIndex)(world);
        std::vector<SceneObject*> roots;
        for (std::size_t i = before; i < world.roots().size(); ++i) roots.push_back(world.roots()[i].get());
        return roots;
    }
};

// Clears only the object's own flag. Children made under it keep theirs set, yet do not count as
// active in the hierarchy until this object is switched on.
inline SceneObject& hiddenObject(World& w, std::string name, SceneObject* parent) {
    SceneObject& o = w.createObject(std::move(name), parent);
    o.setActiveFlag(false);
    return o;
}

inline Ref<Text> label(World& w, std::string name, SceneObject* parent) {
    SceneObject& o = w.createObject(std::move(name), parent);
    return Ref<Text>(&w.addComponent<engine::TextLabel>(o));
}

inline Ref<AudioSource> sound(World& w, std::string name, SceneObject* parent, std::string clip) {
    SceneObject& o = w.createObject(std::move(name), parent);
    auto& source = w.addComponent<engine::AudioSourceComponent>(o);
    source.clip = std::move(clip);
    return Ref<AudioSource>(&source);
}

// Paths of the game scene:
//   GameManager (+ Sounds/Checkpoint, Sounds/Coin)
//   Levels/LevelK (inactive; Spawn, Checkpoints/CPi, Finish)
//   Vehicles/BusK (inactive; pBusProperties, VehicleController)
//   FollowCamera, Effects/Victory, Effects/Fail
//   Canvas (GamePlayUIManager): Panels/Start, Panels/Vehicles (Caption, Price), HUD (Level, Money,
//   Time, Checkpoints, LevelName with titles), Money2, Controls, Settings/SoundOn|SoundOff|VibrationOn|VibrationOff,
//   Overlay, CompletePanel, FailPanel, NotEnoughCoins, Store, Lift, Instructions1, Instructions2, Fade
//   Garage/CarK
inline void buildGameScene(World& w, const GameSceneOptions& o) {
    // Components are attached first and get their references afterwards, so the wiring is complete
    // only when this function returns; nothing that relies on those references may run earlier.
    SceneObject& gmObject = w.createObject("GameManager");
    auto& gm = w.addComponent<GameManager>(gmObject);
    SceneObject& sounds = w.createObject("Sounds", &gmObject);
    gm.checkPointSound = sound(w, "Checkpoint", &sounds, "checkpoint");
    gm.coinPick = sound(w, "Coin", &sounds, "coin");

    SceneObject& levels = w.createObject("Levels");
    for (int k = 0; k < o.levels; ++k) {
        SceneObject& levelObject = hiddenObject(w, "Level" + std::to_string(k), &levels);
        auto& level = w.addComponent<LevelProperties>(levelObject);
        level.timedata = o.timedata;
        SceneObject& spawn = w.createObject("Spawn", &levelObject);
        // The spawn's x tells the levels apart: level 0 starts at 0, level 2 at 20. The 90 degree
        // turn about y likewise makes a rotation that was applied differ from the default one.
        spawn.setLocalPosition({10.0f * static_cast<float>(k), 0, 5});
        spawn.setLocalRotation(Quat::fromEulerDegrees({0, 90, 0}));
        level.playerTransform = spawn.ref();
        SceneObject& checkpoints = w.createObject("Checkpoints", &levelObject);
        for (int i = 0; i < o.checkpointsPerLevel; ++i) {
            SceneObject& cp = w.createObject("CP" + std::to_string(i), &checkpoints);
            cp.setTag("Checkpoint");
            // Only CP0 has its own flag set, so showing the level shows one checkpoint; the later
            // ones stay hidden until something switches them on.
            if (i > 0) cp.setActiveFlag(false);
            level.checkPoint.push_back(cp.ref());
        }
        SceneObject& finish = w.createObject("Finish", &levelObject);
        finish.setTag("finish");
        level.finishLine = finish.ref();
        // Pushed in building order, so gm.levels[k] is Levels/Levelk, the same numbering level(k)
        // uses. The length of this list is the scene's level count.
        gm.levels.push_back(Ref<LevelProperties>(&level));
        // With three levels and two titles, levels 0 and 1 get a LevelTitle and level 2 has no
        // such component at all, rather than one with empty text.
        if (static_cast<size_t>(k) < o.titles.size()) w.addComponent<LevelTitle>(levelObject).title = o.titles[k];
    }

    SceneObject& vehicles = w.createObject("Vehicles");
    for (int k = 0; k < o.vehicles; ++k) {
        SceneObject& bus = hiddenObject(w, "Bus" + std::to_string(k), &vehicles);
        auto& props = w.addComponent<pBusProperties>(bus);
        // The controller sits on the same object as the properties, so hiding or showing the bus
        // covers both.
        props.vehicleController = Ref<VehicleController>(&w.addComponent<null::KinematicVehicle>(bus));
        gm.VehicleModels.push_back(Ref<pBusProperties>(&props));
    }

    SceneObject& camera = w.createObject("FollowCamera");
    auto& chase = w.addComponent<engine::ChaseCamera>(camera);
    // The camera is in the scene either way; the option decides only whether the manager is handed
    // it or is left with an empty reference.
    if (o.assignFollowCamera) gm.followCamera = Ref<FollowCamera>(&chase);

    SceneObject& effects = w.createObject("Effects");
    gm.victoryFX = hiddenObject(w, "Victory", &effects).ref();
    gm.failFX = hiddenObject(w, "Fail", &effects).ref();

    SceneObject& canvas = w.createObject("Canvas");
    auto& hud = w.addComponent<GamePlayUIManager>(canvas);
    SceneObject& panels = w.createObject("Panels", &canvas);
    SceneObject& start = w.createObject("Start", &panels);
    SceneObject& select = w.createObject("Vehicles", &panels);
    // Position matters: index 0 is the start panel and index 1 the vehicle selection.
    hud.m_Panels = {start.ref(), select.ref()};
    hud.m_BtnText = label(w, "Caption", &select);
    hud.m_Price = label(w, "Price", &select);

    SceneObject& game = w.createObject("HUD", &canvas);
    hud.gamePanel = game.ref();
    hud.currentLevel = label(w, "Level", &game);
    hud.moneyText = label(w, "Money", &game);
    hud.timeText = label(w, "Time", &game);
    hud._checkpointText = label(w, "Checkpoints", &game);
    if (!o.titles.empty()) {
        SceneObject& name = w.createObject("LevelName", &game);
        // Both components share one object. The right side of an assignment is evaluated first, so
        // the text label is attached before the line that refers to it.
        w.addComponent<LevelNameLine>(name).label = Ref<Text>(&w.addComponent<engine::TextLabel>(name));
    }
    hud.moneyText2 = label(w, "Money2", &canvas);
    hud.controlBtns = hiddenObject(w, "Controls", &canvas).ref();

    SceneObject& settings = w.createObject("Settings", &canvas);
    hud.soundOnBtn = w.createObject("SoundOn", &settings).ref();
    hud.soundOffBtn = w.createObject("SoundOff", &settings).ref();
    hud.vibrationOnBtn = w.createObject("VibrationOn", &settings).ref();
    hud.vibrationOffnBtn = w.createObject("VibrationOff", &settings).ref();

    hud.completeOverlay = hiddenObject(w, "Overlay", &canvas).ref();
    hud.levelCompletePanel =
        Ref<LevelCompletePanel>(&w.addComponent<LevelCompletePanel>(hiddenObject(w, "CompletePanel", &canvas)));
    hud.levelFailPanel = hiddenObject(w, "FailPanel", &canvas).ref();
    hud.notEnoughCoinsPanel = hiddenObject(w, "NotEnoughCoins", &canvas).ref();
    hud.storePanel = hiddenObject(w, "Store", &canvas).ref();
    hud.LiftBtn = hiddenObject(w, "Lift", &canvas).ref();
    hud.instructionPanel1 = hiddenObject(w, "Instructions1", &canvas).ref();
    hud.instructionPanel2 = hiddenObject(w, "Instructions2", &canvas).ref();
    // Unlike the overlay and the panels above, the fade image starts active.
    hud.fadeObj = Ref<Image>(&w.addComponent<engine::ImageWidget>(w.createObject("Fade", &canvas)));

    SceneObject& garage = w.createObject("Garage");
    hud.garage = garage.ref();
    // The showroom cars are separate objects from the buses under Vehicles, and their number is a
    // separate option. Both default to six; a test that changes one and wants matching indices has
    // to change the other.
    for (int k = 0; k < o.showroomCars; ++k)
        hud.m_Cars.push_back(w.createObject("Car" + std::to_string(k), &garage).ref());
    hud.m_currentCar = o.startCar;
}

// Paths of the menu scene: Menu (MainMenuScript, Click sound, Caption, Price), Cars/CarK, Specs/CardK.
inline void buildMenuScene(World& w, const MenuSceneOptions& o) {
    SceneObject& menuObject = w.createObject("Menu");
    auto& menu = w.addComponent<MainMenuScript>(menuObject);
    menu.m_CLick = sound(w, "Click", &menuObject, "click");
    menu.m_BtnText = label(w, "Caption", &menuObject);
    menu.m_Price = label(w, "Price", &menuObject);
    SceneObject& cars = w.createObject("Cars");
    SceneObject& specs = w.createObject("Specs");
    for (int k = 0; k < o.showroomCars; ++k) {
        // A car and its spec card are added in the same pass, so both lists have equal length and
        // index k in one belongs to index k in the other.
        menu.m_Cars.push_back(w.createObject("Car" + std::to_string(k), &cars).ref());
        menu.TractorSpecs.push_back(w.createObject("Card" + std::to_string(k), &specs).ref());
    }
    menu.m_currentCar = o.startCar;
}

inline constexpr Color kWhite{1, 1, 1, 1};
// Green and blue are 235/255 and 4/255 at float precision; shortened values such as 0.92 would be
// a different colour in an exact comparison.
inline constexpr Color kBuyYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color kBuyGreen{0, 1, 0, 1};

// Runs the game or menu scene against recording services. A test sets options and saved data,
// calls start(), drives the scene through frames, hud() or call(), and then reads objects, log
// lines or recorded requests. The services are declared before the world, so they are destroyed
// after it, and they keep their contents over a relaunch.
class GameSceneTest : public ::testing::Test {
protected:
    RecordingLog log;
    MemoryPreferences prefs;
    RecordingAudio audio;
    RecordingHaptics haptics;
    RecordingLinkOpener links;
    FixtureScenes scenes;
    GameSceneOptions options;
    MenuSceneOptions menuOptions;
    // When true, the fixture's prefs, audio, haptics and links are not passed on: the world fills
    // in its own, so values put into prefs are not seen and the recorders stay empty.
    bool onlyALog = false;         // a runtime with no other service, as a bare test run has
    std::unique_ptr<World> world;  // made by start(), after a test has set options and saved data

    // The reset gives each test fresh process-wide values, such as GameManager::LevelNumber,
    // whatever ran before it in the same process.
    void SetUp() override {
        app::registerGameClasses();
        engine::ComponentRegistry::global().resetProcessState();
    }
    void TearDown() override {
        // The world goes before the reset, so whatever its components do while being destroyed
        // cannot leave process-wide values behind for the next test.
        world.reset();
        engine::ComponentRegistry::global().resetProcessState();
    }

    // Loads a scene as at program start and runs its first frame.
    void start(int buildIndex = kGameScene) {
        world = std::make_unique<World>(
            onlyALog ? Services{.log = &log}
                     : Services{.prefs = &prefs, .log = &log, .audio = &audio, .haptics = &haptics, .links = &links});
        // The builders capture the fixture and not a copy of the options, which is why a reload
        // sees later changes. Both scenes are registered whichever one is started, so the game can
        // load the other.
        scenes.builders[kGameScene] = [this](World& w) { buildGameScene(w, options); };
        scenes.builders[kMenuScene] = [this](World& w) { buildMenuScene(w, menuOptions); };
        world->setSceneSource(&scenes);
        // A failed ASSERT leaves start() only; the calling test carries on, without the first
        // frame having run.
        ASSERT_TRUE(world->loadSceneNow(buildIndex));
        world->step();
    }
    // Ends the program and starts it again on the same saved data.
    void relaunch(int buildIndex = kGameScene) {
        // The old world must be gone before start() makes the next. Assigning over it would
        // construct the new world while the old one still lived, and the reset would then happen
        // under running components.
        world.reset();
        engine::ComponentRegistry::global().resetProcessState();
        start(buildIndex);
    }

    void frames(int n) { world->runFrames(n); }
    // Counts 60 frames to the second and rounds to the nearest: 0.5 gives 30 frames, 0.01 gives
    // 0.6 and so 1 frame, 0.005 gives 0.3 and so none.
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60))); }

    GameManager& gm() {
        // Looked up on every call, so after a reload gm() gives the new manager, while a reference
        // kept from before it does not follow. The same holds for hud().
        GameManager* g = GameManager::instance.get();
        EXPECT_NE(g, nullptr);
        return *g;
    }
    GamePlayUIManager& hud() {
        GamePlayUIManager* h = GamePlayUIManager::instance.get();
        EXPECT_NE(h, nullptr);
        return *h;
    }
    MainMenuScript& menu() { return *object("Menu").GetComponent<MainMenuScript>(); }
    LevelProperties& level(int k) {
        return *object("Levels/Level" + std::to_string(k)).GetComponent<LevelProperties>();
    }

    SceneObject& object(const std::string& path) {
        SceneObject* o = world->findObject(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        return *o;
    }
    // Takes the parents into account: Levels/Level0/Checkpoints/CP0 has its own flag set but is
    // not shown while Level0 is hidden.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    const std::string& text(const std::string& path) { return object(path).GetComponent<Text>()->text(); }
    Color color(const std::string& path) { return object(path).GetComponent<Text>()->color(); }

    // Runs an operation by the name a button binding uses.
    void call(Component& c, const std::string& operation, OpArg arg = {}) {
        // An unknown name fails the test. This matters where the expected result is that nothing
        // happens, since a misspelt operation would otherwise pass unnoticed.
        auto op = engine::findOperation(c, operation);
        ASSERT_TRUE(op.has_value()) << c.typeName() << " has no operation " << operation;
        op->call(arg);
    }

    // Compares whole lines, so "2" does not count the line "2  t index".
    long logCount(const std::string& line) const { return std::count(log.lines().begin(), log.lines().end(), line); }
    std::vector<std::string> diagnostics() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines())
            if (line.starts_with(kDiagnosticPrefix)) out.push_back(line);
        return out;
    }
    // Diagnostic lines that contain `part`.
    std::vector<std::string> diagnosticsWith(const std::string& part) const {
        // Plain, case-sensitive search. Passing the key with its quotes, "Level", leaves out lines
        // that name only "LevelContinue".
        std::vector<std::string> out;
        for (const auto& line : diagnostics())
            if (line.find(part) != std::string::npos) out.push_back(line);
        return out;
    }
    // Game lines (no diagnostics) written since `from`.
    std::vector<std::string> gameLinesSince(std::size_t from) const {
        std::vector<std::string> out;
        // from is a position in the whole log, diagnostics included, so take it from
        // log.lines().size() and not from an earlier result's size. With a game line, a diagnostic
        // and a game line, from = 1 returns just the last; a position past the end returns
        // nothing.
        for (std::size_t i = from; i < log.lines().size(); ++i)
            if (!log.lines()[i].starts_with(kDiagnosticPrefix)) out.push_back(log.lines()[i]);
        return out;
    }

    // From the pre-game panel through the showroom's Select into play.
    void playFromShowroom() {
        // No frame runs between or after these two calls; effects that need one appear only after
        // frames() or seconds().
        hud().PlayClick();
        hud().SelectOrBuy();
    }
};

}  // namespace br::test
