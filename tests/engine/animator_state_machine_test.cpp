// The animator's state machine: transitions by trigger and bool, taken inside the call that makes
// them true; Play by name; state behaviours told of entry and exit; bad transition text reported.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

// Journals entry and exit of the states it is attached to; switches root motion off inside them.
class StateProbe final : public AnimatorStateBehaviour {
public:
    BR_COMPONENT_TYPE("StateProbe")
    Journal* journal = nullptr;
    void OnStateEnter(Animator& a, const std::string& state) override {
        journal->add("enter " + state);
        a.setApplyRootMotion(false);
    }
    void OnStateExit(Animator& a, const std::string& state) override {
        journal->add("exit " + state);
        a.setApplyRootMotion(true);
    }
};

class AnimatorTest : public WorldTest {
protected:
    SceneObject& passenger = object("Passenger");
    AnimatorComponent& animator = world.addComponent<AnimatorComponent>(passenger);

    void build(std::string initial, std::vector<std::string> transitions) {
        animator.Play(initial);  // before awakening: no behaviour is live yet
        animator.transitions = std::move(transitions);
        world.awaken({&passenger});
    }
    StateProbe& probe(std::vector<std::string> states) {
        auto& p = world.addComponent<StateProbe>(passenger);
        p.states = std::move(states);
        p.journal = &journal;
        return p;
    }
};

TEST_F(AnimatorTest, TheWalkTriggerLeadsFromIdleToWalking) {
    build("Idle", {"Idle -> Walk on walk", "Walk -> Idle if !moving"});
    animator.SetBool("moving", true);
    animator.SetTrigger("walk");
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_FALSE(animator.isTriggerSet("walk"));  // taken by the transition
    animator.SetBool("moving", false);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, ATriggerNoStateTakesWaitsUntilOneDoesOrItIsReset) {
    build("Sit", {"Idle -> Walk on walk", "Sit -> Idle if stood"});
    animator.SetTrigger("walk");
    EXPECT_EQ(animator.currentState(), "Sit");
    EXPECT_TRUE(animator.isTriggerSet("walk"));
    animator.SetBool("stood", true);  // Idle is entered, and takes the waiting trigger at once
    EXPECT_EQ(animator.currentState(), "Walk");

    animator.SetBool("stood", false);
    animator.Play("Sit");
    animator.SetTrigger("walk");
    animator.ResetTrigger("walk");
    animator.SetBool("stood", true);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsAndPlayByName) {
    build("Idle", {"* -> Fall on fall", "Fall -> Idle on land"});
    animator.Play("Run");
    EXPECT_EQ(animator.currentState(), "Run");
    animator.SetTrigger("fall");
    EXPECT_EQ(animator.currentState(), "Fall");
    animator.SetTrigger("fall");  // no transition from Fall to itself: it waits
    EXPECT_EQ(animator.currentState(), "Fall");
    animator.SetTrigger("land");  // Idle takes the waiting fall at once
    EXPECT_EQ(animator.currentState(), "Fall");
}

TEST_F(AnimatorTest, BehavioursHearEntryAndExitOfTheirStatesOnly) {
    probe({"Walk"});
    build("Idle", {"Idle -> Walk on walk", "Walk -> Idle on stop"});
    animator.setApplyRootMotion(false);
    animator.SetTrigger("walk");
    EXPECT_FALSE(animator.applyRootMotion());
    animator.SetTrigger("stop");
    // Started with root motion off, entered and left a state that switches it off: on at the end.
    EXPECT_TRUE(animator.applyRootMotion());
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"enter Walk", "exit Walk"}));
}

TEST_F(AnimatorTest, TheStartingStateIsEnteredAtTheFirstFrame) {
    build("Idle", {});
    probe({});
    EXPECT_TRUE(journal.entries().empty());
    world.step();
    EXPECT_EQ(journal.take(), (std::vector<std::string>{"enter Idle"}));
}

TEST_F(AnimatorTest, TransitionTextThatDoesNotReadIsReportedAndLeftOut) {
    build("Idle", {"Idle -> Walk on", "Idle to Walk on walk", "Idle -> Walk on walk now", "Idle -> Run if !",
                   "Idle -> Walk on walk"});
    const auto lines = diagnostics();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], std::string(kDiagnosticPrefix) +
                            "Animator on Passenger: transitions entry 0 \"Idle -> Walk on\": the condition must be "
                            "\"on TRIGGER\" or \"if BOOL\" or \"if !BOOL\"; it is left out");
    EXPECT_NE(lines[1].find("entry 1"), std::string::npos);
    EXPECT_NE(lines[2].find("unexpected \"now\""), std::string::npos);
    EXPECT_NE(lines[3].find("entry 3"), std::string::npos);
    animator.SetTrigger("walk");
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_EQ(diagnostics().size(), 4u);  // reported once, not on every use
}

TEST_F(AnimatorTest, TransitionsThatLeadRoundInACircleSettle) {
    build("A", {"A -> B if on", "B -> A if on"});
    animator.SetBool("on", true);  // would flip for ever; stops after a bounded number of steps
    EXPECT_TRUE(animator.currentState() == "A" || animator.currentState() == "B");
}

}  // namespace
}  // namespace br::engine::test
