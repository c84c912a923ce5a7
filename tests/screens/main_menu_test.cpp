// The menu's panels, its volume restore, its buttons and links, MenuPanel's draws without an ad
// manager, and what the volume slider stores: a menu scene built in code with recording services.
#include <gtest/gtest.h>

#include "platform/null/fixed_app_settings.h"
#include "platform/null/scripted_random.h"
#include "progress/game_scene_fixture.h"
#include "screens/menu_panel.h"
#include "screens/player_volume.h"

namespace br::test {
namespace {

// Builds a smaller scene than GameSceneTest, with just the menu, its slider and one promo panel.
// The world receives pointers to the services, which therefore have to outlive it: they are
// declared above it, and members are destroyed in reverse order.
class MainMenu : public ::testing::Test {
protected:
    RecordingLog log;
    MemoryPreferences prefs;
    RecordingAudio audio;
    // Constructed from log, which therefore has to be declared before it.
    RecordingLinkOpener links{log};
    // The second and third strings are the links that RateUsButton and MoreAppsButton open.
    FixedAppSettings settings{"Bus Route", "https://store.example/rate", "https://example.org/more"};
    ScriptedRandom random;
    FixtureScenes scenes;
    // Read by build(), so a test that wants the menu without a slider clears it before start().
    bool withSlider = true;
    std::unique_ptr<World> world;

    void SetUp() override {
        app::registerGameClasses();
        // Process-wide values outlive a single test. Resetting them both here and in TearDown
        // keeps earlier tests from leaking in and this one from leaking out.
        engine::ComponentRegistry::global().resetProcessState();
    }
    void TearDown() override {
        // The world goes first, so its components are gone before the process-wide values are
        // reset.
        world.reset();
        engine::ComponentRegistry::global().resetProcessState();
    }

    // May be called repeatedly within a test: a new world replaces the old one, while preferences,
    // log and audio keep their contents.
    void start() {
        world = std::make_unique<World>(Services{
            .prefs = &prefs, .log = &log, .audio = &audio, .links = &links, .random = &random, .settings = &settings});
        // The builders have to be in place before loadSceneNow(0), which uses the first one to
        // fill the scene.
        scenes.builders[0] = [this](World& w) { build(w); };
        scenes.builders[1] = [](World& w) { w.createObject("Game"); };
        world->setSceneSource(&scenes);
        ASSERT_TRUE(world->loadSceneNow(0));
        world->step();
    }

    void build(World& w) {
        SceneObject& canvas = w.createObject("Canvas");
        auto& menu = w.addComponent<MainMenuScript>(canvas);
        menu.m_CLick = sound(w, "Click", &canvas, "click");
        for (int k = 0; k < 3; ++k) menu.m_Panels.push_back(w.createObject("Panel" + std::to_string(k), &canvas).ref());
        if (withSlider) {
            SceneObject& volume = w.createObject("Volume", &canvas);
            // Without the slider this reference stays unset, which is the state the missing-slider
            // test expects to see reported.
            menu.m_VolumeSlider = Ref<Slider>(&w.addComponent<engine::SliderWidget>(volume));
            w.addComponent<PlayerVolume>(volume);
        }
        SceneObject& promo = w.createObject("Promo", &canvas);
        // Deactivated before MenuPanel is added, so start-up makes no draw and the first scripted
        // one is left for the test's own showing.
        promo.SetActive(false);
        auto& panel = w.addComponent<MenuPanel>(promo);
        // The order matters, because a draw is an index into btns: 0 shows A and 2 shows C.
        for (const char* name : {"A", "B", "C"}) panel.btns.push_back(w.createObject(name, &promo).ref());
        panel.showAd = true;
    }

    // Finds the operation by name, so a name that is not registered fails here. ASSERT_TRUE
    // returns only from this helper, before op is dereferenced; the calling test goes on.
    void call(Component& c, const std::string& operation, OpArg arg = {}) {
        auto op = engine::findOperation(c, operation);
        ASSERT_TRUE(op.has_value()) << c.typeName() << " has no operation " << operation;
        op->call(arg);
    }
    // This and the lookups below dereference what they find, so start() must have run and the
    // object must exist.
    MainMenuScript& menu() { return *world->findObject("Canvas")->GetComponent<MainMenuScript>(); }
    bool shown(const std::string& path) { return world->findObject(path)->activeInHierarchy(); }
    std::vector<bool> panelsShown() { return {shown("Canvas/Panel0"), shown("Canvas/Panel1"), shown("Canvas/Panel2")}; }
    int clicks() { return world->findObject("Canvas/Click")->GetComponent<engine::AudioSourceComponent>()->playCount; }
    // build() adds a SliderWidget, and the lookup finds it through its Slider type.
    Slider& slider() { return *world->findObject("Canvas/Volume")->GetComponent<Slider>(); }
    // Counts matches so that a repeated report is noticed, and skips lines without the diagnostic
    // prefix. Nothing clears the log in start(), so the count covers the whole test.
    long diagnosticsWith(const std::string& part) const {
        return std::count_if(log.lines().begin(), log.lines().end(), [&](const std::string& line) {
            return line.starts_with(kDiagnosticPrefix) && line.find(part) != std::string::npos;
        });
    }
};

TEST_F(MainMenu, StartShowsOnlyTheFirstPanelAndRestoresThePlayersVolume) {
    struct Case {
        std::optional<float> stored;
        float expected;
    };
    // A stored 0 is treated like an absent key and gives full volume, while 0.0001 is kept as it
    // is. So a volume of 0 cannot be restored, and the slider has to store something slightly
    // above it.
    for (const Case c : {Case{std::nullopt, 1.0f}, Case{0.3f, 0.3f}, Case{0.0f, 1.0f}, Case{0.0001f, 0.0001f}}) {
        prefs.DeleteAll();
        if (c.stored) prefs.SetFloat("Volume", *c.stored);
        // Neither 0 nor 1, so a menu that reset the master volume to either would be caught.
        audio.setMasterVolume(0.5f);
        start();
        const std::string what = c.stored ? "stored " + std::to_string(*c.stored) : "absent";
        EXPECT_EQ(panelsShown(), (std::vector<bool>{true, false, false})) << what;
        EXPECT_FLOAT_EQ(audio.playerVolume(), c.expected) << what;
        EXPECT_FLOAT_EQ(slider().value(), c.expected) << what;
        // The master volume is the sound toggle's; the menu leaves it alone.
        EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f) << what;
        EXPECT_EQ(clicks(), 0) << what;
    }
}

TEST_F(MainMenu, MissingSliderIsReportedAndTheVolumeStillApplies) {
    withSlider = false;
    prefs.SetFloat("Volume", 0.4f);
    start();
    // The stored volume reaches the sound service even with no slider to show it on.
    EXPECT_FLOAT_EQ(audio.playerVolume(), 0.4f);
    EXPECT_EQ(diagnosticsWith("m_VolumeSlider"), 1);
    EXPECT_EQ(panelsShown(), (std::vector<bool>{true, false, false}));
}

TEST_F(MainMenu, StartAndBackClickAndSwitchPanelsTheLinksDoNot) {
    start();
    call(menu(), "MainStartBtn");
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(clicks(), 1);
    call(menu(), "BackBtn1");
    EXPECT_EQ(panelsShown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(clicks(), 2);

    call(menu(), "RateUsButton");
    call(menu(), "MoreAppsButton");
    EXPECT_EQ(links.opened(), (std::vector<std::string>{"https://store.example/rate", "https://example.org/more"}));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(MainMenu, APanelOutsideTheListHidesAllAndSaysSo) {
    start();
    // The indices just outside the valid range 0 to 2. Each hides all the panels, and the call
    // with 2 afterwards shows that the menu recovers.
    for (int number : {-1, 3}) {
        call(menu(), "ChangeToSpecific", OpArg{number});
        EXPECT_EQ(panelsShown(), (std::vector<bool>{false, false, false})) << number;
    }
    EXPECT_EQ(diagnosticsWith("m_Panels"), 2);
    call(menu(), "ChangeToSpecific", OpArg{2});
    EXPECT_EQ(panelsShown(), (std::vector<bool>{false, false, true}));
}

TEST_F(MainMenu, ThePanelDrawsAfreshEachShowingEvenWithoutAnAdManager) {
    // Handed out in order: the first showing gets 2 and reveals C, the second gets 0 and reveals
    // A.
    random.draws = {2, 0};
    start();
    SceneObject& promo = *world->findObject("Canvas/Promo");
    promo.SetActive(true);
    EXPECT_EQ((std::vector<bool>{shown("Canvas/Promo/A"), shown("Canvas/Promo/B"), shown("Canvas/Promo/C")}),
              (std::vector<bool>{false, false, true}));
    promo.SetActive(false);
    promo.SetActive(true);
    EXPECT_EQ((std::vector<bool>{shown("Canvas/Promo/A"), shown("Canvas/Promo/B"), shown("Canvas/Promo/C")}),
              (std::vector<bool>{true, false, false}));
    // Both draws ask for 0 to 3 with 3 left out, which matches the indices 0, 1 and 2 of the three
    // buttons. Exactly two entries also show that nothing was drawn while the panel was hidden.
    EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{0, 3}, {0, 3}}));
    // No ad manager in this scene: each ask is reported, nothing else is skipped.
    EXPECT_EQ(diagnosticsWith("no BusAdsManager"), 2);

    auto& panel = *promo.GetComponent<MenuPanel>();
    call(panel, "OpenURL", OpArg{std::string("https://example.org/news")});
    EXPECT_EQ(links.opened().back(), "https://example.org/news");
    EXPECT_EQ(clicks(), 0);
}

TEST_F(MainMenu, LettingGoOfTheSliderStoresAValueThatReadsBackAsSet) {
    struct Case {
        float dragged, stored;
    };
    start();
    auto& volume = *world->findObject("Canvas/Volume")->GetComponent<PlayerVolume>();
    // Values below the floor are raised to it: 0 and 0.00001 both become kQuietestStoredVolume,
    // while 0.5 and 1 pass unchanged. A plain 0 would come back as full volume at the next start.
    for (const Case c : {Case{0.0f, kQuietestStoredVolume}, Case{0.00001f, kQuietestStoredVolume}, Case{0.5f, 0.5f},
                         Case{1.0f, 1.0f}}) {
        call(volume, "StoreVolume", OpArg{c.dragged});
        EXPECT_FLOAT_EQ(prefs.GetFloat("Volume"), c.stored) << c.dragged;
        EXPECT_FLOAT_EQ(audio.playerVolume(), c.stored) << c.dragged;
        // Not covered by the checks above, which would also pass if kQuietestStoredVolume itself
        // were 0.
        EXPECT_NE(prefs.GetFloat("Volume"), 0.0f) << c.dragged;
    }
}

}  // namespace
}  // namespace br::test
