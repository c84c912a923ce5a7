// Steps that re-enter the runtime in ways it must survive: overlaps reported from inside trigger
// handlers, an object switched on again while it is being removed, delays too long to count.
#include <gtest/gtest.h>

#include <limits>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

class ReentrantSteps : public WorldTest {};

TEST_F(ReentrantSteps, AnOverlapEndedInsideAnEntryHandlerGetsExactlyOneExit) {
    SceneObject& bus = recorded("Bus");
    SceneObject& pad = recorded("Pad");
    world.awaken({&bus, &pad});
    frame();
    rec(bus).onTriggerEnter = [&](Recorder&, GameObject& other) { world.endOverlap(bus, other); };
    journal.clear();
    world.beginOverlap(bus, pad);
    EXPECT_EQ(journal.count("Bus:OnTriggerExit(Pad)"), 1);
    EXPECT_EQ(journal.count("Pad:OnTriggerExit(Bus)"), 1);
    world.endOverlap(bus, pad);
    frame();
    EXPECT_EQ(journal.count("Bus:OnTriggerExit(Pad)"), 1);
}

TEST_F(ReentrantSteps, AnObjectSwitchedOnAgainWhileRemovedLeavesNoStepBehind) {
    SceneObject& stubborn = recorded("Stubborn");
    world.awaken({&stubborn});
    frame();
    rec(stubborn).onDisable = [](Recorder& r) { r.gameObject().SetActive(true); };
    world.destroy(stubborn);
    frame();  // removed at its end; must not be stepped afterwards
    frames(2);
    EXPECT_EQ(world.findObject("Stubborn"), nullptr);
}

TEST_F(ReentrantSteps, DelaysBeyondDecadesAreHeldNotOverflowed) {
    SceneObject& o = recorded("Waiter");
    world.awaken({&o});
    for (float seconds : {1e12f, std::numeric_limits<float>::infinity()}) rec(o).Invoke("Ping", seconds);
    frames(3);
    EXPECT_EQ(journal.count("Waiter:Ping"), 0);
}

}  // namespace
}  // namespace br::engine::test
