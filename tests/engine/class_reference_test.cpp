// The class reference writes each class's fields with type, default and rule, and its operations;
// a committed copy that differs from it is found stale at its first differing line.
#include <gmock/gmock.h>

#include <string>

#include "engine/class_reference.h"
#include "engine/component_registry.h"

namespace br::engine::test {
namespace {

using ::testing::HasSubstr;

// Checks the generated class reference and the comparison that finds a committed copy stale. This
// sample component goes into the global registry, classReference writes its table from what
// describe reports, and the text is matched literally. The stale cases need no registry: they feed
// pairs of short texts to staleReference and compare its message.
class Documented final : public Component {
public:
    BR_COMPONENT_TYPE("Documented")
    void describe(Describer& d) override {
        // The bar in the description would end a table cell early, so the reference has to write
        // it as \|.
        d.field("wheels", wheels, FieldRule::oneOf({4, 6}).about("axles | wheels"));
        d.field("volume", volume, FieldRule::between(0, 1));
        d.field("label", label);
        d.field("offset", offset);
        // No argument type is given here, yet the reference must show "no argument" for Honk and
        // "int" for SetWheels, so it comes from the method's signature.
        d.op("Honk", this, &Documented::Honk);
        d.op("SetWheels", this, &Documented::SetWheels);
    }
    void Honk() {}
    void SetWheels(int n) { wheels = n; }
    int wheels = 6;
    // As a float this is really 0.34999999..., but the reference must print the short form 0.35.
    float volume = 0.35f;
    std::string label = "say \"hi\"";
    Vec3 offset{1, 0.5f, -2};
};

TEST(ClassReferenceText, GivesEachFieldItsTypeDefaultRuleAndDescription) {
    ComponentRegistry::global().add<Documented>();
    const std::string reference = classReference();
    // Matches a part only, since the registry is global and may hold other classes. Within that
    // part every space and line break counts.
    EXPECT_THAT(reference, HasSubstr("\n## Documented\n\n| Field | Type | Default | Allowed | About |\n"
                                     "|---|---|---|---|---|\n"
                                     "| `wheels` | int | `6` | 4 or 6 | axles \\| wheels |\n"
                                     "| `volume` | number | `0.35` | 0 to 1 |  |\n"
                                     "| `label` | string | `\"say \\\"hi\\\"\"` |  |  |\n"
                                     "| `offset` | vector [x, y, z] | `[1, 0.5, -2]` |  |  |\n"
                                     "\n| Operation | Argument |\n|---|---|\n"
                                     "| `Honk` | no argument |\n| `SetWheels` | int |\n"));
}

struct StaleCase {
    const char* name;
    std::string committed, generated;
    std::string message;  // empty: not stale
};

class StaleReferenceTest : public ::testing::TestWithParam<StaleCase> {};

TEST_P(StaleReferenceTest, NamesTheFirstDifferingLineAndTheCommand) {
    const StaleCase& c = GetParam();
    const auto stale = staleReference(c.committed, c.generated);
    if (c.message.empty()) {
        // The message is streamed only when the check fails, so an empty result is not
        // dereferenced.
        EXPECT_FALSE(stale) << *stale;
        return;
    }
    // Has to be an ASSERT: the next line dereferences the result.
    ASSERT_TRUE(stale);
    // The advice at the end is the same in each message, so the cases list only the part before
    // it.
    EXPECT_EQ(*stale, c.message +
                          "; write it afresh with `busroute classes --output docs/classes.md` from the "
                          "source folder");
}

// Running out of lines on either side is reported as "the end of the file". A lost last newline
// needs its own message, because line by line the texts are equal. The names become test names, so
// they must be unique and made of letters, digits or underscores.
const StaleCase kStaleCases[] = {
    {"Same", "# A\nb\n", "# A\nb\n", ""},
    {"ALineChanged", "# A\nb\nc\n", "# A\nB\nc\n",
     "docs/classes.md is stale: line 2 reads \"b\" where the classes give \"B\""},
    {"ALineAdded", "# A\n", "# A\nnew\n",
     "docs/classes.md is stale: line 2 reads the end of the file where the classes give \"new\""},
    {"ALineGone", "# A\nold\n", "# A\n",
     "docs/classes.md is stale: line 2 reads \"old\" where the classes give the end of the file"},
    {"OnlyTheLastNewlineGone", "# A\nb", "# A\nb\n",
     "docs/classes.md is stale: its lines are the classes' but its last line ends otherwise"},
    {"NoFileAtAll", "", "# A\n",
     "docs/classes.md is stale: line 1 reads the end of the file where the classes give \"# A\""},
};

INSTANTIATE_TEST_SUITE_P(Cases, StaleReferenceTest, ::testing::ValuesIn(kStaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace br::engine::test
