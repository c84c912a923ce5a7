// A list of the scene index stays as long as its members at most twice over, whether or not anyone
// ever queries it, so a long run that loads scene after scene holds no more than one scene's worth.
#include "engine/ordered_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world_fixture.h"

namespace br::engine::test {
namespace {

class OrderedListTest : public WorldTest {
protected:
    // Untagged objects of the world: the runtime keeps none of them in a tag list, so the list here
    // is the only one that uses their places.
    std::vector<SceneObject*> members(int count) {
        std::vector<SceneObject*> out;
        for (int i = 0; i < count; ++i) out.push_back(&object("Member" + std::to_string(i)));
        return out;
    }
    static std::vector<SceneObject*> listed(const ObjectList& list) {
        std::vector<SceneObject*> out;
        for (const ObjectEntry& e : list.entries())
            if (!e.empty()) out.push_back(e.object);
        return out;
    }
};

TEST_F(OrderedListTest, RemovalsPastHalfTheListDropTheHolesWithoutAQuery) {
    const std::vector<SceneObject*> all = members(1000);
    ObjectList list;
    for (int load = 0; load < 50; ++load) {
        for (SceneObject* o : all) list.add({o}, false, 1);
        for (SceneObject* o : all) list.remove(ObjectEntry{o}.position());
        ASSERT_LE(list.entries().size(), 2u * 17u) << "after load " << load;
    }
}

TEST_F(OrderedListTest, DroppingHolesKeepsTheOrderAndEveryMembersPlace) {
    const std::vector<SceneObject*> all = members(100);
    ObjectList list;
    for (SceneObject* o : all) list.add({o}, false, 1);
    std::vector<SceneObject*> kept;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i % 3 == 0)
            kept.push_back(all[i]);
        else
            list.remove(ObjectEntry{all[i]}.position());
    }
    EXPECT_LT(list.entries().size(), all.size()) << "two thirds left: the holes were dropped";
    EXPECT_EQ(listed(list), kept);
    for (SceneObject* o : kept) EXPECT_EQ(list.entries()[static_cast<size_t>(ObjectEntry{o}.position())].object, o);
}

// A scene's removal leaves its holes and compacts once after: then no hole is left for a removal in
// play to compact, however few the old scene left beside the new one's members.
TEST_F(OrderedListTest, HolesLeftByAHeldRemovalAreAllDroppedByOneCompaction) {
    const std::vector<SceneObject*> all = members(300);
    ObjectList list;
    for (SceneObject* o : all) list.add({o}, false, 1);
    std::vector<SceneObject*> kept;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i % 4 == 0)
            kept.push_back(all[i]);
        else
            list.remove(ObjectEntry{all[i]}.position(), false);
    }
    EXPECT_EQ(list.entries().size(), all.size()) << "nothing compacted while held";
    list.walkers = 1;
    list.compact();
    EXPECT_EQ(list.entries().size(), all.size()) << "nor under an open walk";
    list.walkers = 0;
    list.compact();
    EXPECT_EQ(list.entries().size(), kept.size());
    EXPECT_EQ(listed(list), kept);
    for (SceneObject* o : kept) EXPECT_EQ(list.entries()[static_cast<size_t>(ObjectEntry{o}.position())].object, o);
}

TEST_F(OrderedListTest, HolesStayWhileAWalkIsOpen) {
    const std::vector<SceneObject*> all = members(100);
    ObjectList list;
    for (SceneObject* o : all) list.add({o}, false, 1);
    ++list.walkers;
    for (SceneObject* o : all) list.remove(ObjectEntry{o}.position());
    EXPECT_EQ(list.entries().size(), all.size()) << "a walk goes by index: nothing may move under it";
    --list.walkers;
}

}  // namespace
}  // namespace br::engine::test
