// A full-screen ad over the window stops the game under it as the pause panel does: game time and
// delayed calls stand still from the frame after the ad comes up until it closes; Escape and the
// pad's B close it as its X does; the player's pause and the ad's nest.
#include "input_fixture.h"
#include "platform/describe.h"

namespace br::app::window::test {
namespace {

// Counts the delayed calls that reach it.
class Bell final : public Component {
public:
    BR_COMPONENT_TYPE("TestBell")
    void describe(Describer& d) override { d.op("Ring", this, &Bell::Ring); }
    void Ring() { ++rings; }
    int rings = 0;
};

class WindowAdPause : public InputFixture {
protected:
    void SetUp() override {
        load(kDrivingScene);
        engine::SceneObject& o = world().createObject("Bell");
        bell_ = &world().addComponent<Bell>(o);
        world().awaken({&o});
    }
    // Frames as the window runs them: the ads are followed, then the world steps.
    void play(int frames) {
        for (int i = 0; i < frames; ++i) {
            router().followAds();
            frame();
            advanceAds(std::chrono::milliseconds(0));
        }
    }
    template <class Ad>
    void show(Ad& ad) {
        ad->LoadAd({});
        advanceAds(std::chrono::seconds(1));
        ad->Show();
        advanceAds(std::chrono::milliseconds(0));
        see();
        ASSERT_TRUE(ads_.shownAd().has_value());
    }
    float gameTime() { return world().sinceStart(); }
    bool stopped() { return router().pause().game().stopped(); }

    Bell* bell_ = nullptr;
};

TEST_F(WindowAdPause, TheClockAndADelayedCallStandStillUnderAnInterstitialAndGoOnOnceEscapeClosesIt) {
    play(1);
    bell_->Invoke("Ring", 0.5f);
    auto ad = ads_.CreateInterstitialAd("unit");
    show(ad);
    const float before = gameTime();
    play(90);  // 1.5 s of frames: the call would have been due three times over
    EXPECT_FLOAT_EQ(gameTime(), before);
    EXPECT_EQ(bell_->rings, 0);
    EXPECT_FLOAT_EQ(world().timeScale(), 0.0f);
    EXPECT_FALSE(router().pause().paused()) << "the ad is no pause panel";

    tap(SDLK_ESCAPE);
    advanceAds(std::chrono::milliseconds(0));
    EXPECT_FALSE(ads_.shownAd().has_value()) << "Escape closes the ad";
    EXPECT_FALSE(router().pause().paused()) << "and does not open the pause panel";
    play(40);
    EXPECT_GT(gameTime(), before + 0.5f);
    EXPECT_EQ(bell_->rings, 1);
    EXPECT_FLOAT_EQ(world().timeScale(), 1.0f);
}

TEST_F(WindowAdPause, ResumingFromThePausePanelUnderAnAdLeavesPlayStoppedUntilBClosesTheAd) {
    auto ad = ads_.CreateInterstitialAd("unit");
    show(ad);
    play(1);
    router().padPress(PadPress::Start);  // the pause panel over the ad
    EXPECT_TRUE(router().pause().paused());
    router().padPress(PadPress::Start);  // and out of it again
    EXPECT_FALSE(router().pause().paused());
    const float before = gameTime();
    play(30);
    EXPECT_TRUE(stopped()) << "the ad still holds play";
    EXPECT_FLOAT_EQ(gameTime(), before);

    router().padPress(PadPress::Back);
    advanceAds(std::chrono::milliseconds(0));
    EXPECT_FALSE(ads_.shownAd().has_value()) << "B closes the ad";
    play(10);
    EXPECT_FALSE(stopped());
    EXPECT_GT(gameTime(), before);
}

TEST_F(WindowAdPause, ARewardedAdClosedEarlyPaysNothingAndItsCountdownRunsOnTheAdsClock) {
    auto ad = ads_.CreateRewardedAd("unit");
    show(ad);
    play(5);
    tap(SDLK_ESCAPE);
    advanceAds(std::chrono::milliseconds(0));
    EXPECT_FALSE(ads_.shownAd().has_value());
    advanceAds(std::chrono::seconds(30));
    EXPECT_EQ(ads_.rewardsPaid(), 0);
}

TEST_F(WindowAdPause, DrivingKeysHeldWhenTheAdComesUpLetGoAndPressNothingUnderIt) {
    play(1);
    hold(SDL_SCANCODE_UP, true);
    play(2);
    EXPECT_TRUE(button("Canvas/Controls/Throttle").pressed());
    auto ad = ads_.CreateInterstitialAd("unit");
    show(ad);
    play(3);
    EXPECT_FALSE(button("Canvas/Controls/Throttle").pressed());
}

}  // namespace
}  // namespace br::app::window::test
