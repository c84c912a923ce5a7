// Tweens run in the tween phase: a tween started in frame N first moves in frame N+1 and completes,
// at its exact end value, in the first frame whose elapsed scaled time reaches its duration.
#include <gtest/gtest.h>

#include "engine/builtin_components.h"
#include "engine/tweens.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

class TweenTest : public WorldTest {
protected:
    void SetUp() override {
        world.awaken({&cover});
        image.setColor({0, 0, 0, 0});
    }
    SceneObject& cover = object("Cover");
    ImageWidget& image = world.addComponent<ImageWidget>(cover);

    // Frames run until the action has run (at most `limit`); the number of frames it took.
    int framesUntil(const bool& done, int limit = 2000) {
        for (int i = 1; i <= limit; ++i) {
            world.step();
            if (done) return i;
        }
        return -1;
    }
};

TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReached) {
    struct Case {
        float seconds;
        int frames;  // at 60 frames per second
    };
    for (const Case c :
         {Case{0.5f, 30}, Case{5.0f, 300}, Case{0.2f, 12}, Case{0.1f, 6}, Case{0.0f, 1}, Case{0.25f, 15}}) {
        SCOPED_TRACE(c.seconds);
        bool done = false;
        float alphaAtAction = -1;
        world.tweens().fadeAlpha(image, 0.85f, c.seconds, [&] {
            done = true;
            alphaAtAction = image.alpha();
        });
        EXPECT_EQ(framesUntil(done), c.frames);
        EXPECT_EQ(alphaAtAction, 0.85f);  // the end value exactly, set before the action runs
        image.setAlpha(0);
    }
}

TEST_F(TweenTest, FirstMovesInTheNextFrameAndEasesOutByDefault) {
    SceneObject& walker = object("Walker");
    world.awaken({&walker});
    world.tweens().moveTo(walker, {10, 0, 0}, 0.5f);
    EXPECT_EQ(walker.transform().position().x, 0);  // nothing moves in the frame it starts

    world.step();  // 1 of 30
    EXPECT_NEAR(walker.transform().position().x, 10 * (1 - (29.0f / 30) * (29.0f / 30)), 1e-4);
    world.runFrames(14);  // halfway: three quarters of the way with the default easing
    EXPECT_NEAR(walker.transform().position().x, 7.5f, 1e-4);

    world.tweens().fadeAlpha(image, 1, 0.5f, {}, Ease::Linear);
    world.runFrames(15);
    EXPECT_NEAR(image.alpha(), 0.5f, 1e-5);
    world.runFrames(15);
    EXPECT_EQ(walker.transform().position().x, 10);
    EXPECT_EQ(image.alpha(), 1);
    EXPECT_EQ(world.runningTweens(), 0u);
}

TEST_F(TweenTest, CountsScaledTime) {
    world.setTimeScale(0.5f);
    bool done = false;
    world.tweens().fadeAlpha(image, 1, 0.5f, [&] { done = true; });
    EXPECT_EQ(framesUntil(done), 60);

    // A frozen clock holds a tween where it is.
    world.setTimeScale(0);
    done = false;
    world.tweens().fadeAlpha(image, 0, 0.1f, [&] { done = true; });
    world.runFrames(100);
    EXPECT_FALSE(done);
    EXPECT_EQ(image.alpha(), 1);
}

TEST_F(TweenTest, ATweenStartedByAnActionWaitsForTheNextFrame) {
    bool second = false;
    long long firstAt = 0;
    world.tweens().fadeAlpha(image, 0.85f, 0.5f, [&] {
        firstAt = world.frameCount();
        world.tweens().fadeAlpha(image, 0, 0.5f, [&] { second = true; });
    });
    const long long start = world.frameCount();
    while (!second && world.frameCount() < start + 200) world.step();
    EXPECT_EQ(firstAt - start, 30);
    EXPECT_EQ(world.frameCount() - firstAt, 30);
    EXPECT_EQ(image.alpha(), 0);
}

TEST_F(TweenTest, RunsInTheTweenPhaseAfterSequencesBeforeTheQueue) {
    SceneObject& host = recorded("Host");
    world.awaken({&host});
    world.step();  // the host's first-frame step
    journal.clear();
    world.tweens().fadeAlpha(image, 1, 0, [&] { journal.add("tween done"); });
    world.post([&] { journal.add("queue"); });
    world.step();
    const auto& e = journal.entries();
    const long update = std::find(e.begin(), e.end(), "Host:Update") - e.begin();
    const long done = journal.indexOf("tween done");
    const long queue = journal.indexOf("queue");
    const long late = std::find(e.begin(), e.end(), "Host:LateUpdate") - e.begin();
    EXPECT_LT(update, done);
    EXPECT_LT(done, queue);
    EXPECT_LT(queue, late);
}

TEST_F(TweenTest, AnInactiveTargetStillArrivesARemovedOneIsDroppedWithoutItsAction) {
    SceneObject& hidden = object("Hidden");
    SceneObject& removed = object("Removed");
    SceneObject& fadedOut = object("FadedOut");
    ImageWidget& gone = world.addComponent<ImageWidget>(fadedOut);
    world.awaken({&hidden, &removed, &fadedOut});
    int arrived = 0, dropped = 0;
    world.tweens().moveTo(hidden, {0, 0, 5}, 0.5f, [&] { ++arrived; });
    world.tweens().moveTo(removed, {0, 0, 5}, 0.5f, [&] { ++dropped; });
    world.tweens().fadeAlpha(gone, 1, 0.5f, [&] { ++dropped; });
    world.runFrames(10);
    hidden.SetActive(false);
    world.destroy(removed);
    world.destroy(fadedOut);
    world.runFrames(30);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(hidden.transform().position().z, 5);
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(world.runningTweens(), 0u);
}

TEST_F(TweenTest, AnActionMayRemoveTheTargetsOfOtherTweens) {
    SceneObject& a = object("A");
    SceneObject& b = object("B");
    world.awaken({&a, &b});
    int bArrived = 0;
    world.tweens().moveTo(a, {1, 0, 0}, 0.1f, [&] {
        world.destroy(b);
        world.destroy(a);
    });
    world.tweens().moveTo(b, {1, 0, 0}, 0.1f, [&] { ++bArrived; });
    world.runFrames(10);
    // Removal takes effect at the end of the frame, so B, still there in the tween phase, arrives.
    EXPECT_EQ(bArrived, 1);
    EXPECT_EQ(world.runningTweens(), 0u);
}

}  // namespace
}  // namespace br::engine::test
