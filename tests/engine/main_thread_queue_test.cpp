// The main-thread queue: work posted from other threads runs on the main thread, in the queue phase
// of the next frame, in posting order.
#include <gmock/gmock.h>

#include <atomic>
#include <thread>
#include <vector>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Posts numbered or journalled actions to a world and steps it, checking where, when and in what
// order they run. Posting may happen on any thread, but the actions run inside step() on the
// thread that calls it, so the vectors they fill need no lock.
class MainThreadQueueTest : public WorldTest {};

TEST_F(MainThreadQueueTest, ActionsPostedFromAnotherThreadRunOnTheMainThreadNextFrameInPostingOrder) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i)
            world.post([&ran, &allOnMain, mainThread, i] {
                ran.push_back(i);
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
            });
    });
    // Joining first means that all 100 actions are waiting before the only step that should run
    // them.
    poster.join();
    EXPECT_THAT(ran, IsEmpty());
    world.step();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<size_t>(i)], i);
    EXPECT_TRUE(allOnMain);
    world.step();
    EXPECT_EQ(ran.size(), 100u);
}

TEST_F(MainThreadQueueTest, PostingWhileTheMainThreadRunsFramesLosesAndReordersNothing) {
    constexpr int kActions = 5000;
    std::vector<int> ran;  // touched on the main thread only
    std::atomic<bool> done{false};
    std::thread poster([&] {
        for (int i = 0; i < kActions; ++i) world.post([&ran, i] { ran.push_back(i); });
        // Set after the last post, so once the loop below sees it, everything has been posted.
        done = true;
    });
    while (!done) world.step();
    poster.join();
    // The last actions may have arrived after the loop's final queue phase; this step runs them.
    world.step();
    ASSERT_EQ(ran.size(), static_cast<size_t>(kActions));
    for (int i = 0; i < kActions; ++i) ASSERT_EQ(ran[static_cast<size_t>(i)], i);
}

TEST_F(MainThreadQueueTest, ActionPostedByAQueuedActionWaitsForTheNextFrame) {
    world.post([this] {
        journal.add("first");
        // Were the queue drained until empty, "second" would appear in frame 1.
        world.post([this] { journal.add("second"); });
    });
    frames(3);
    EXPECT_THAT(journal.entries(), ElementsAre("frame 1", "first", "frame 2", "second", "frame 3"));
}

}  // namespace
}  // namespace br::engine::test
