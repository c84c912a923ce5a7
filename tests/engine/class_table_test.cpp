// A class's fields and operations are read once, when it is registered: bindings, delayed calls
// and lookups by name find them in that table, each run on the instance it is asked of.
#include <gmock/gmock.h>

#include "engine/builtin_components.h"
#include "engine/class_table.h"
#include "engine/component_registry.h"
#include "engine/describe_tools.h"
#include "world_fixture.h"

namespace br::engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Counts every reading of its description, process-wide.
class Counted final : public Component {
public:
    BR_COMPONENT_TYPE("Counted")
    static inline int describes = 0;
    void describe(Describer& d) override {
        // The count is shared by all instances and outlasts a test, so compare it before and
        // after, not with a fixed number.
        ++describes;
        d.field("level", level);
        d.field("title", title);
        d.field("target", target);
        d.field("level", shadow);  // a second field of that name is not a field of its own
        d.op("Press", this, &Counted::Press);
        d.op("SetLevel", this, &Counted::SetLevel);
        d.op("Say", this, &Counted::Say);
        d.op("Press", this, &Counted::PressTwice);  // the first "Press" is the one found
    }
    void Press() { log.push_back(gameObject().name() + ":Press"); }
    void PressTwice() { log.push_back(gameObject().name() + ":PressTwice"); }
    // Writes nothing to the log; tests read level to see which instance was reached.
    void SetLevel(int value) { level = value; }
    void Say(std::string text) { log.push_back(gameObject().name() + ":Say(" + text + ")"); }

    // One log for all instances shows the order of calls across objects. Being static, it has to
    // be cleared before each test.
    static inline std::vector<std::string> log;
    int level = 0, shadow = 0;
    std::string title;
    Ref<Counted> target;
};

class ClassTableTest : public WorldTest {
protected:
    void SetUp() override {
        ComponentRegistry::global().add<Counted>();
        Counted::log.clear();
    }
};

TEST_F(ClassTableTest, ReadsFieldsAndOperationsWithTheirKindsFirstNameKept) {
    Counted sample;
    const auto table = ClassTable::read(sample);
    std::vector<std::pair<std::string, FieldType>> fields;
    for (const auto& f : table->fields()) fields.emplace_back(f.name, f.type);
    // Four fields are described but three are kept: the second "level" is dropped. The operations
    // below likewise lose the second "Press".
    EXPECT_THAT(fields, ElementsAre(std::pair{std::string("level"), FieldType::Int},
                                    std::pair{std::string("title"), FieldType::String},
                                    std::pair{std::string("target"), FieldType::Component}));
    std::vector<std::pair<std::string, ArgKind>> operations;
    for (const auto& op : table->operations()) operations.emplace_back(op.name, op.kind);
    EXPECT_THAT(operations, ElementsAre(std::pair{std::string("Press"), ArgKind::None},
                                        std::pair{std::string("SetLevel"), ArgKind::Int},
                                        std::pair{std::string("Say"), ArgKind::String}));
    EXPECT_EQ(table->operation("Missing"), nullptr);
}

TEST_F(ClassTableTest, LookupsByNameNeverDescribeAgainAndRunOnTheirOwnInstance) {
    ComponentRegistry::global().add<Counted>();  // registering again reads nothing again
    SceneObject& first = object("First");
    SceneObject& second = object("Second");
    // Creation by type name returns a base pointer, hence the cast; it works only once the class
    // is registered, which SetUp does.
    auto* one = static_cast<Counted*>(world.addComponent(first, "Counted"));
    auto* two = static_cast<Counted*>(world.addComponent(second, "Counted"));
    auto& button = world.addComponent<ButtonWidget>(first);
    // The button sits on First while both bindings point at Second, so a call run on the button's
    // own object would show up in one->level or in the log.
    button.onClick.push_back({second.ref(), "Counted", "SetLevel", 7});
    button.onClick.push_back({second.ref(), "", "Say", std::string("hi")});
    world.awaken({&first, &second});
    // Taken after registration and creation, so that only the lookups below could raise the count.
    const int describesBefore = Counted::describes;

    button.click();
    one->Invoke("Press", 0);
    // The call asked for with zero delay runs in this step, which puts First:Press after the
    // click's Second:Say(hi) and before the direct call on Second.
    world.step();
    findOperation(*two, "Press")->call({});
    EXPECT_THAT(operationNames(*one), ElementsAre("Press", "SetLevel", "Say"));

    EXPECT_EQ(Counted::describes, describesBefore);
    EXPECT_EQ(two->level, 7);
    EXPECT_EQ(one->level, 0);
    EXPECT_THAT(Counted::log, ElementsAre("Second:Say(hi)", "First:Press", "Second:Press"));
    EXPECT_THAT(diagnostics(), IsEmpty());
}

TEST_F(ClassTableTest, AComponentOfNoWorldIsLookedUpByItsClass) {
    SceneObject& holder = object("Holder");
    // A second instance that lives in a world, there to show that the operation found for the
    // loose one does not reach it: level becomes 5 on one and stays 0 on the other.
    Counted& attached = world.addComponent<Counted>(holder);
    Counted loose;
    loose.level = 1;
    auto op = findOperation(loose, "SetLevel");
    ASSERT_TRUE(op);
    op->call(5);
    EXPECT_EQ(loose.level, 5);
    EXPECT_EQ(attached.level, 0);
}

}  // namespace
}  // namespace br::engine::test
