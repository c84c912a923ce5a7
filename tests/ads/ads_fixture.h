// A gameplay scene with the ad manager ahead of everything, on a simulated ad network stepped on
// the runtime's game time and a network switch, so a test decides when the network answers.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/bus_ads_manager.h"
#include "ads/custom_ad_panel.h"
#include "backends/sim_ads/sim_ad_client.h"
#include "platform/null/fixed_network_probe.h"
#include "progress/game_scene_fixture.h"

namespace br::test {

struct AdSceneOptions {
    bool withManager = true;
    bool withGameManager = true;  // the game scene around it; without, only the manager
    bool secondManager = false;   // a second manager object after the first
};

class AdsTest : public GameSceneTest {
protected:
    sim_ads::SimAdSettings adSettings;
    AdSceneOptions scene;
    FixedNetworkProbe network{true};
    std::unique_ptr<sim_ads::SimAdClient> ads;

    void TearDown() override {
        if (ads) ads->shutdown();  // its thread calls into components: it goes before the runtime
        world.reset();
        ads.reset();
        GameSceneTest::TearDown();
    }

    static void buildManager(World& w, const std::string& name) {
        SceneObject& o = w.createObject(name);
        w.addComponent<BusAdsManager>(o);
        auto& click = w.addComponent<engine::AudioSourceComponent>(o);
        click.clip = "click";
    }

    // Loads the scene as at program start and runs its first frame, on a client stepped on the
    // runtime's unscaled time.
    void startAds(int buildIndex = kGameScene) {
        if (ads) ads->shutdown();
        world.reset();
        makeClient(log, [this] { return sim_ads::Ticks{world ? world->unscaledNowFlicks() : 0}; });
        ASSERT_NO_FATAL_FAILURE(loadWithAds(log, buildIndex));
        world->step();
    }

    // A client of the settings that writes to `deviceLog`, stepped on `clock` or, without one,
    // free-running.
    void makeClient(IDeviceLog& deviceLog, sim_ads::Clock clock) {
        ads = std::make_unique<sim_ads::SimAdClient>(adSettings, deviceLog, std::move(clock));
    }

    // The runtime around the client, writing to `deviceLog`, with the scene at `buildIndex` loaded
    // as at program start and no frame run yet.
    void loadWithAds(IDeviceLog& deviceLog, int buildIndex) {
        world = std::make_unique<World>(Services{.prefs = &prefs,
                                                 .log = &deviceLog,
                                                 .audio = &audio,
                                                 .haptics = &haptics,
                                                 .links = &links,
                                                 .ads = ads.get(),
                                                 .network = &network});
        ads->attachMainThread(*world);
        scenes.builders[kGameScene] = [this](World& w) {
            if (scene.withManager) buildManager(w, "Ads");
            if (scene.secondManager) buildManager(w, "Ads2");
            if (scene.withGameManager) buildGameScene(w, options);
        };
        scenes.builders[kMenuScene] = [this](World& w) {
            buildManager(w, "MenuAds");
            buildMenuScene(w, menuOptions);
        };
        world->setSceneSource(&scenes);
        ASSERT_TRUE(world->loadSceneNow(buildIndex));
    }

    BusAdsManager& manager() {
        BusAdsManager* m = BusAdsManager::Instance.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    // Game time passes, and the network answers what is due by then after every frame, as a
    // running game has it.
    void play(double s) {
        for (int i = 0, n = static_cast<int>(std::lround(s * 60)); i < n; ++i) {
            world->step();
            ads->deliverDue();
        }
    }
    // The network answers what is due now, and the next frame runs what that posted.
    void answer() {
        ads->deliverDue();
        world->step();
    }

    int visibleBanners(sim_ads::BannerKind kind, int position = -1) {
        int n = 0;
        for (const auto& b : ads->banners())
            if (b.kind == kind && b.visible() && (position < 0 || b.position == position)) ++n;
        return n;
    }
    int banners(sim_ads::BannerKind kind) {
        int n = 0;
        for (const auto& b : ads->banners())
            if (b.kind == kind) ++n;
        return n;
    }
    bool onScreen(sim_ads::FullScreenKind kind) {
        const auto shown = ads->shownAd();
        return shown && shown->kind == kind;
    }
};

}  // namespace br::test
