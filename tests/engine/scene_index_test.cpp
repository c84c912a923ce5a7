// The runtime's lists of objects by tag and components by class answer as a walk of the whole tree
// would, in scene order, whatever happened to the scene since, and walks over them tolerate the
// scene changing under them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two classes behind one base, and one beside it.
class Part : public Component {
public:
    // Part declares just a type name, where the concrete classes use BR_COMPONENT_TYPE. No test
    // adds a plain Part; it serves as the class to ask for, so a query for it has to be answered
    // from Wheel and Seat together.
    static constexpr const char* kTypeName = "Part";
};
class Wheel final : public Part {
public:
    BR_COMPONENT_TYPE("Wheel")
};
class Seat final : public Part {
public:
    BR_COMPONENT_TYPE("Seat")
};
// Derives from Component directly, so it must not turn up in any list of Part, even when it sits
// between a Seat and a Wheel on the same object.
class Lamp final : public Component {
public:
    BR_COMPONENT_TYPE("Lamp")
};

std::vector<std::string> names(ObjectRange range) {
    // Copies the names out in the order the walk yields them, without sorting, so that comparisons
    // check the order as well as the members.
    std::vector<std::string> out;
    for (SceneObject* o : range) out.push_back(o->name());
    return out;
}

template <class T>
std::vector<std::string> names(ComponentRange<T> range) {
    // Each entry joins the object's name with the component's own class, as in "Back:Seat". With T
    // = Part this shows which concrete class stands behind the base pointer.
    std::vector<std::string> out;
    for (T* c : range) out.push_back(c->gameObject().name() + ":" + c->typeName());
    return out;
}

class SceneIndexTest : public WorldTest {
protected:
    // Sets the tag before the object is awakened, so it enters the lists with its tag already in
    // place. Retagging a live object is a separate path, which tests take by calling setTag after
    // awaken.
    SceneObject& tagged(std::string name, std::string tag, SceneObject* parent = nullptr) {
        SceneObject& o = object(std::move(name), parent);
        o.setTag(std::move(tag));
        return o;
    }
};

TEST_F(SceneIndexTest, TaggedObjectsComeInSceneOrderNotTheOrderTheyJoined) {
    SceneObject& first = object("First");
    SceneObject& second = tagged("Second", "Gate");
    SceneObject& early = tagged("Early", "Gate", &first);  // made last, but first in the scene
    SceneObject& deep = tagged("Deep", "Gate", &early);
    world.awaken({&first, &second});
    // Scene order is parent before children and siblings in their order: First, Early, Deep,
    // Second. First has no Gate tag and is left out.
    EXPECT_THAT(names(world.objectsWithTag("Gate")), ElementsAre("Early", "Deep", "Second"));

    // Leaving with an ancestor, coming back after a later object joined again.
    first.SetActive(false);
    // Early and Deep were not switched off themselves. They leave because an ancestor is inactive.
    EXPECT_THAT(names(world.objectsWithTag("Gate")), ElementsAre("Second"));
    second.SetActive(false);
    second.SetActive(true);
    first.SetActive(true);
    // Second rejoined before Early and Deep did, so a list that appended members as they join
    // would now start with Second.
    EXPECT_THAT(names(world.objectsWithTag("Gate")), ElementsAre("Early", "Deep", "Second"));

    // A retag moves the object; an inactive object with the tag is not listed.
    deep.setTag("Finish");
    deep.SetActive(false);
    EXPECT_THAT(names(world.objectsWithTag("Gate")), ElementsAre("Early", "Second"));
    // Deep left Gate with the retag and is inactive, so neither list may hold it. The next lines
    // show that it kept the new tag while inactive.
    EXPECT_THAT(names(world.objectsWithTag("Finish")), IsEmpty());
    deep.SetActive(true);
    EXPECT_THAT(names(world.objectsWithTag("Finish")), ElementsAre("Deep"));
    // A tag that no object has gives an empty range, not an error.
    EXPECT_THAT(names(world.objectsWithTag("Nobody uses this tag")), IsEmpty());

    // A removed object stays listed to the end of the frame, as it stays usable.
    world.destroy(early);
    EXPECT_THAT(names(world.objectsWithTag("Gate")), ElementsAre("Early", "Second"));
    // Ends the frame, which removes Early for good and its child Deep with it. That is why Finish
    // is empty afterwards, though Deep was never destroyed by name.
    world.step();
    EXPECT_THAT(names(world.objectsWithTag("Gate")), ElementsAre("Second"));
    EXPECT_THAT(names(world.objectsWithTag("Finish")), IsEmpty());
}

TEST_F(SceneIndexTest, ComponentsOfABaseClassMergeItsClassesInSceneOrder) {
    SceneObject& bus = object("Bus");
    SceneObject& front = object("Front", &bus);
    SceneObject& back = object("Back", &bus);
    // The components are added in an order unlike that of the scene: Back first, then Front, and
    // the parent Bus last.
    world.addComponent<Seat>(back);
    world.addComponent<Lamp>(back);
    world.addComponent<Wheel>(back);
    world.addComponent<Wheel>(front);
    world.addComponent<Seat>(bus);
    world.awaken({&bus});

    // Objects come in scene order, and the components of one object in the order they were added,
    // so Back gives its Seat before its Wheel. Two lists joined end to end, one per class, would
    // put both Seats first.
    EXPECT_THAT(names(world.componentsOf<Part>()), ElementsAre("Bus:Seat", "Front:Wheel", "Back:Seat", "Back:Wheel"));
    EXPECT_THAT(names(world.componentsOf<Wheel>()), ElementsAre("Front:Wheel", "Back:Wheel"));
    // The answer is the first in scene order. Back's Wheel was added earlier, but Front stands
    // before Back.
    EXPECT_EQ(world.FindObjectOfType<Wheel>(), front.GetComponent<Wheel>());
    EXPECT_EQ(world.FindObjectOfType<Lamp>(), back.GetComponent<Lamp>());

    // Inactive objects keep their components in componentsOf only; disabled ones are left out of
    // activeComponentsOf only.
    front.SetActive(false);
    back.GetComponent<Seat>()->setEnabled(false);
    EXPECT_THAT(names(world.componentsOf<Part>()), ElementsAre("Bus:Seat", "Front:Wheel", "Back:Seat", "Back:Wheel"));
    // Front's Wheel drops out because its object is inactive. Back's disabled Seat stays, since
    // this query looks at the object and not at the component's own switch.
    EXPECT_THAT(names(world.componentsOnActiveObjects<Part>()), ElementsAre("Bus:Seat", "Back:Seat", "Back:Wheel"));
    // Both conditions apply here, so Front's Wheel and Back's Seat are both gone.
    EXPECT_THAT(names(world.activeComponentsOf<Part>()), ElementsAre("Bus:Seat", "Back:Wheel"));
    // FindObjectOfType finds inactive ones too.
    EXPECT_EQ(world.FindObjectOfType<Wheel>(), front.GetComponent<Wheel>());
    EXPECT_EQ(world.FindObjectOfType<Lamp>(), back.GetComponent<Lamp>());
}

TEST_F(SceneIndexTest, AWalkSkipsMembersThatLeaveAndLeavesThoseThatJoinToTheNextWalk) {
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 6; ++i) {
        roots.push_back(&tagged("Coin" + std::to_string(i), "Coin"));
        world.addComponent<Lamp>(*roots.back());
    }
    // Switched off before awaken, so Coin5 is not in the list when the first walk begins.
    roots[5]->SetActive(false);
    world.awaken(roots);

    std::vector<std::string> seen;
    for (SceneObject* o : world.objectsWithTag("Coin")) {
        seen.push_back(o->name());
        if (o == roots[0]) {
            // All the changes happen while the walk stands on the first coin, so each affected
            // member is still ahead of it. From the step below on, roots[2] points to a freed
            // object and must not be used again.
            roots[1]->SetActive(false);  // leaves before the walk reaches it
            roots[5]->SetActive(true);   // joins during the walk
            world.destroy(*roots[2]);
            world.step();  // freed under the walk
        }
    }
    // Coin5 became active in time to be reached, but it joined after the walk had begun, so just
    // the next walk shows it.
    EXPECT_THAT(seen, ElementsAre("Coin0", "Coin3", "Coin4"));
    EXPECT_THAT(names(world.objectsWithTag("Coin")), ElementsAre("Coin0", "Coin3", "Coin4", "Coin5"));

    seen.clear();
    // The same again for components. This walk begins with the lamps of Coin0, Coin3, Coin4 and
    // Coin5; Coin4's is then disabled and Coin3 is freed, which leaves Coin0 and Coin5. Coin1
    // joins meanwhile and waits for the next walk, although its place is right after Coin0.
    for (Lamp* lamp : world.activeComponentsOf<Lamp>()) {
        seen.push_back(lamp->gameObject().name());
        if (lamp->gameObject().name() == "Coin0") {
            roots[4]->GetComponent<Lamp>()->setEnabled(false);
            roots[1]->SetActive(true);
            world.destroy(*roots[3]);
            world.step();
        }
    }
    EXPECT_THAT(seen, ElementsAre("Coin0", "Coin5"));
    EXPECT_THAT(names(world.activeComponentsOf<Lamp>()), ElementsAre("Coin0:Lamp", "Coin1:Lamp", "Coin5:Lamp"));
}

// What a walk of the whole tree finds, from the flags alone.
bool activeByFlags(const SceneObject& o) {
    // Climbs from the object to its root and stops at the first one switched off. It reads the
    // flags alone, so it can serve as a yardstick for activeInHierarchy and for the lists.
    for (const SceneObject* p = &o; p; p = p->parentObject())
        if (!p->activeSelf()) return false;
    return true;
}

void walk(const SceneObject& o, std::vector<const SceneObject*>& out) {
    // Adding the object before going into its children is what defines scene order for the
    // comparisons below.
    out.push_back(&o);
    for (const auto& c : o.children()) walk(*c, out);
}

TEST_F(SceneIndexTest, AfterAnyMixOfChangesTheListsAreWhatAWalkFinds) {
    // The fixed seed replays the same changes on each run of a build, so the round number in a
    // failure message is enough to find it again.
    std::mt19937 random(11);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    const std::vector<std::string> tags = {"Untagged", "Checkpoint", "finish"};
    std::vector<SceneObject*> roots;
    for (int round = 0; round < 300; ++round) {
        std::vector<const SceneObject*> all;
        for (const auto& r : world.roots()) walk(*r, all);
        // Empty in the first rounds, until an object is created, and pick(0) would divide by zero.
        // The cast drops the const that walk adds; the objects themselves were created as
        // non-const.
        auto* some = all.empty() ? nullptr : const_cast<SceneObject*>(all[pick(all.size())]);
        // Two of the eight values create an object and two toggle one, and the other four each
        // choose a different change or query, so the tree tends to grow over the rounds.
        switch (pick(8)) {
            case 0:
            case 1: {
                // Three times in four the new object goes under an existing one, which may be
                // inactive; otherwise, or when there is none yet, it becomes a root.
                SceneObject& o = tagged("O" + std::to_string(round), tags[pick(tags.size())], pick(4) ? some : nullptr);
                if (pick(2)) world.addComponent<Wheel>(o);
                if (pick(2)) world.addComponent<Seat>(o);
                if (pick(2)) world.addComponent<Lamp>(o);
                // About one object in three starts inactive. The flag is set before awaken, so
                // such an object must not appear in the active lists at all.
                o.setActiveFlag(pick(3) != 0);
                world.awaken({&o});
                break;
            }
            case 2:
            case 3:
                if (some) some->SetActive(!some->activeSelf());
                break;
            case 4:
                if (some) some->setTag(tags[pick(tags.size())]);
                break;
            case 5:
                if (some && some->componentCount()) {
                    // The check above keeps pick from being called with zero for an object without
                    // components.
                    Component* c = some->component(static_cast<int>(pick(static_cast<size_t>(some->componentCount()))));
                    c->setEnabled(!c->enabled());
                }
                break;
            case 6:
                if (some && pick(2)) world.destroy(*some);
                // Steps even when nothing was destroyed. After a destroy the step is essential: a
                // removed object stays listed until the end of its frame, so comparing earlier
                // would meet objects in an in-between state.
                world.step();
                break;
            default: {
                // Asked in the middle, so that lists are ordered between changes as well.
                (void)names(world.objectsWithTag("Checkpoint"));
                (void)names(world.componentsOnActiveObjects<Part>());
                break;
            }
        }

        // Collected afresh, because the change may have added objects or freed some of those
        // gathered at the start of the round, including the one picked.
        all.clear();
        for (const auto& r : world.roots()) walk(*r, all);
        for (const auto& tag : tags) {
            std::vector<std::string> want;
            for (const SceneObject* o : all)
                if (activeByFlags(*o) && o->tag() == tag) want.push_back(o->name());
            // ASSERT ends the test at the first difference. Going on would just repeat the same
            // error in later rounds.
            ASSERT_EQ(names(world.objectsWithTag(tag)), want) << tag << " after round " << round;
        }
        std::vector<std::string> every, onActive, enabled;
        for (const SceneObject* o : all)
            for (const auto& c : o->components())
                if (dynamic_cast<Part*>(c.get())) {
                    // The dynamic_cast finds Parts without help from the world's own lists by
                    // class. The three expected lists narrow step by step: all Parts, those on
                    // active objects, and of these the enabled ones.
                    const std::string name = o->name() + ":" + c->typeName();
                    every.push_back(name);
                    if (activeByFlags(*o)) onActive.push_back(name);
                    if (activeByFlags(*o) && c->enabled()) enabled.push_back(name);
                }
        ASSERT_EQ(names(world.componentsOf<Part>()), every) << "after round " << round;
        ASSERT_EQ(names(world.componentsOnActiveObjects<Part>()), onActive) << "after round " << round;
        ASSERT_EQ(names(world.activeComponentsOf<Part>()), enabled) << "after round " << round;
        // Checks the object's own answer against the flags, so that a stale state is caught even
        // on objects without a tag or component under test.
        for (const SceneObject* o : all) ASSERT_EQ(o->activeInHierarchy(), activeByFlags(*o)) << o->path();
    }
}

}  // namespace
}  // namespace br::engine::test
