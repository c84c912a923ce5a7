// A recorded run names the content of its level by a hash, and refuses to replay on another. The
// level's name for the player (its title, a sign's words and the board they are on) changes nothing
// a run does and is left out; anything a run could meet is in.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/builtin_components.h"
#include "engine/mesh_renderer.h"
#include "engine/sign_text.h"
#include "engine/world.h"
#include "platform/null/recording_log.h"
#include "progress/level_properties.h"
#include "progress/level_title.h"
#include "session/replay/attempt_probe.h"

namespace br::replay {
namespace {

using engine::SceneObject;
using engine::World;

// A level with a street and a sign group, before any change.
struct SmallLevel {
    RecordingLog log;
    World world{Services{.log = &log}};
    SceneObject* level;
    SceneObject* signs;
    SmallLevel() {
        engine::registerEngineComponents();
        level = &world.createObject("Level1");
        world.addComponent<LevelProperties>(*level).timedata = 240;
        SceneObject& street = world.createObject("Street1", level);
        world.addComponent<engine::MeshRenderer>(street);
        signs = &world.createObject("Signs", level);
        world.addComponent<engine::MeshRenderer>(world.createObject("ChevronSign", signs));
    }
    std::uint64_t hash() { return hashSubtree(*level); }
};

TEST(LevelHash, LeavesOutTheLevelsTitleAndItsNameBoard) {
    SmallLevel plain, named;
    named.world.addComponent<LevelTitle>(*named.level).title = "Market Square";
    SceneObject& board = named.world.createObject("NameBoard", named.signs);
    named.world.addComponent<engine::MeshRenderer>(board);
    named.world.addComponent<engine::SignText>(board).text = "Market Square";
    named.world.addComponent<engine::MeshRenderer>(named.world.createObject("Post", &board));
    EXPECT_EQ(plain.hash(), named.hash());
}

TEST(LevelHash, TellsApartAnythingElseAdded) {
    const std::function<void(SmallLevel&)> changes[] = {
        [](SmallLevel& l) { l.world.createObject("Prop", l.signs); },
        [](SmallLevel& l) { l.world.addComponent<engine::MeshRenderer>(*l.signs); },
        [](SmallLevel& l) { l.level->GetComponent<LevelProperties>()->timedata = 200; },
        [](SmallLevel& l) {
            l.signs->setLocalPosition({0, 0, 1});
        },
    };
    SmallLevel plain;
    for (size_t k = 0; k < std::size(changes); ++k) {
        SCOPED_TRACE(k);
        SmallLevel changed;
        changes[k](changed);
        EXPECT_NE(plain.hash(), changed.hash());
    }
}

}  // namespace
}  // namespace br::replay
