/*
 * Loads a fixture scene through a real game session and checks what snapshotForRender makes of it.
 * Each test takes a snapshot, picks out items by where they stand, and follows their mesh and
 * material indices into the snapshot's own lists. Some then change a component or step the world
 * and take another snapshot to see what followed. SetUp has already stepped the world once, so
 * tests measure changes from there and not from the scene as loaded.
 */
#include "render/render_snapshot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "session/game_classes.h"
#include "session/game_session.h"
#include "engine/flicks.h"
#include "engine/spin.h"
#include "support/temp_dir.h"

namespace br::app::render::test {
namespace {

namespace fs = std::filesystem;

const fs::path kRenderFixtures = fs::path(BR_SOURCE_DIR) / "tests" / "render" / "fixtures";

class RenderSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerGameClasses();
        // Clears state that outlives a session, so that a test does not start with what an earlier
        // one in the same process left behind.
        resetProcessState();
        SessionConfig config;
        config.contentDir = kRenderFixtures;
        config.dataDir = data_.path();
        session_ = std::make_unique<GameSession>(config);
        ASSERT_TRUE(session_->scenesReadable());
        // A fatal failure in SetUp keeps the test body from running, so the bodies may rely on a
        // loaded scene; the log is printed to say why loading failed.
        ASSERT_TRUE(session_->world().loadSceneNow(0)) << log();
        session_->world().step();
    }
    engine::World& world() { return session_->world(); }
    std::string log() const {
        std::string out;
        for (const auto& line : session_->log().lines()) out += line + "\n";
        return out;
    }
    // The items standing at `x` (every fixture object has its own).
    std::vector<const RenderItem*> at(const RenderSnapshot& s, float x) const {
        // The pointers lead into the snapshot's items, so they are good only while that snapshot
        // lives. A temporary one lasts just to the end of its expression, which is why tests that
        // use an item later keep the snapshot in a variable.
        std::vector<const RenderItem*> out;
        for (const auto& i : s.items)
            if (std::abs(i.centre.x - x) < 1e-4f) out.push_back(&i);
        return out;
    }
    br::test::TempDir data_;
    // Declared after data_, so the session is destroyed first, while its data folder still exists.
    std::unique_ptr<GameSession> session_;
};

TEST_F(RenderSnapshotTest, MeshRenderersAreDrawnAsTheirMeshAndNothingElseIs) {
    const RenderSnapshot s = snapshotForRender(world());
    ASSERT_EQ(s.items.size(), 4u) << "two coins, sign and statue; nothing of the inactive object";
    EXPECT_TRUE(at(s, 0).empty()) << "the crate, a collider alone, draws nothing";

    const auto coin = at(s, 3), coin2 = at(s, 5);
    ASSERT_EQ(coin.size(), 1u) << "the coin's trigger box is not drawn beside its mesh";
    ASSERT_EQ(coin2.size(), 1u);
    EXPECT_EQ(coin[0]->mesh, meshIndexOf(engine::PrimitiveMesh::Cylinder));
    EXPECT_EQ(coin[0]->material, coin2[0]->material) << "equal materials are one, so the coins batch";
    const Material& gold = s.materials[static_cast<size_t>(coin[0]->material)];
    EXPECT_EQ(gold.color, (Color{1, 0.8f, 0.1f, 1}));
    EXPECT_EQ(gold.emissive, (Color{0.3f, 0.2f, 0, 1}));
    EXPECT_FLOAT_EQ(coin[0]->model[1][1], 0.2f) << "the object's scale is in its model matrix";

    const auto statue =
        std::find_if(s.items.begin(), s.items.end(), [](const RenderItem& i) { return i.centre.z == 20; });
    ASSERT_NE(statue, s.items.end());
    EXPECT_EQ(s.meshes[static_cast<size_t>(statue->mesh)].model, "statue");
    EXPECT_EQ(s.materials[static_cast<size_t>(statue->material)].texture, "stone");
    EXPECT_TRUE(s.materials[static_cast<size_t>(statue->material)].translucent());
}

TEST_F(RenderSnapshotTest, AnUnknownMeshIsSaidOnceAndDrawnAsABox) {
    const RenderSnapshot snapshot = snapshotForRender(world());  // the items below point into it
    const auto sign = at(snapshot, -3);
    ASSERT_EQ(sign.size(), 1u);
    EXPECT_EQ(sign[0]->mesh, meshIndexOf(engine::PrimitiveMesh::Box));
    // Kept whole, so that the comparison after another step and snapshot fails on any new line and
    // not just on a second copy of this one.
    const std::string lines = log();
    EXPECT_NE(lines.find("MeshRenderer on Sign: mesh \"hexagon\" is none of box, cylinder"), std::string::npos)
        << lines;
    world().step();
    snapshotForRender(world());
    EXPECT_EQ(log(), lines) << "said once, at creation";
}

TEST_F(RenderSnapshotTest, TheMainTextureOffsetIsTheObjectsOwnAndOtherPropertiesAreRefused) {
    // Asked for by the base type: the offset is set through Renderer, and the snapshot must still
    // carry it.
    auto* coin = world().findObject("Coin")->GetComponent<Renderer>();
    ASSERT_NE(coin, nullptr) << "game code finds the mesh renderer as its Renderer";
    // 1.5 is more than one whole texture width and has to come back as 1.5, not wrapped to 0.5.
    coin->setTextureOffset("_MainTex", {1.5f, 0.25f});
    // Refused with a line in the log; the checks below also show that it leaves the main texture's
    // offset alone.
    coin->setTextureOffset("_BumpMap", {9, 9});
    EXPECT_EQ(coin->textureOffset("_MainTex"), (TextureOffset{1.5f, 0.25f}));
    EXPECT_NE(log().find("no texture property \"_BumpMap\""), std::string::npos) << log();
    const RenderSnapshot s = snapshotForRender(world());
    EXPECT_EQ(at(s, 3)[0]->offset, (TextureOffset{1.5f, 0.25f}));
    EXPECT_EQ(at(s, 5)[0]->offset, (TextureOffset{})) << "a coin sharing the material keeps its own offset";
}

// The angle, in degrees about the up axis, at which an item's model matrix turns the object's X axis.
float turnDegrees(const RenderItem& item) {
    // model[0] holds where the object's X axis goes. A quarter turn takes X to -Z, so it reads (0,
    // 0, -1) and atan2(1, 0) gives 90 degrees. A positive scale along X cancels out of the
    // quotient.
    return std::atan2(-item.model[0][2], item.model[0][0]) * 180.0f / 3.14159265f;
}

// The shortest signed way from a to b, so a turn passing the wrap of atan2 still reads right: from
// 170 to -167.5 the difference is -337.5, which becomes 22.5.
float angleBetween(float a, float b) { return std::remainder(b - a, 360.0f); }

TEST_F(RenderSnapshotTest, ASpinTurnsTheDrawingButNotTheObjectItsTriggerStandsOn) {
    engine::SceneObject* coin = world().findObject("Coin");
    const RenderSnapshot before = snapshotForRender(world());
    const float turnedBefore = turnDegrees(*at(before, 3)[0]);
    // A quarter of a second in one step; at 90 degrees a second that is 22.5 degrees.
    world().step(engine::kFlicksPerSecond / 4);
    const RenderSnapshot after = snapshotForRender(world());

    EXPECT_NEAR(angleBetween(turnedBefore, turnDegrees(*at(after, 3)[0])), 22.5f, 0.01f)
        << "90 degrees a second for a quarter of a second";
    // A turn about the vertical leaves this entry alone, so it still holds just the height scale;
    // tilting the coin would change it.
    EXPECT_FLOAT_EQ(at(after, 3)[0]->model[1][1], 0.2f) << "turned about its own up axis, still as flat";
    EXPECT_NEAR(turnDegrees(*at(after, 5)[0]), 0, 1e-4f) << "a coin without a spin is drawn as it stands";
    // Compared exactly, not within a tolerance: the spin must not write to the object's pose at
    // all.
    EXPECT_EQ(coin->rotation(), Quat{}) << "the pose the trigger is placed by never turns";
    EXPECT_EQ(coin->position(), (Vec3{3, 1, 10}));

    // The coin has turned by now, so an angle of 0 afterwards means the turn is dropped from the
    // drawing, not merely stopped where it was.
    coin->GetComponent<engine::Spin>()->setEnabled(false);
    world().step(engine::kFlicksPerSecond / 4);
    EXPECT_NEAR(turnDegrees(*at(snapshotForRender(world()), 3)[0]), 0, 1e-4f) << "a spin switched off draws no turn";
}

TEST_F(RenderSnapshotTest, AMeshCastsAShadowUnlessItsRendererSaysNot) {
    auto* coin = world().findObject("Coin")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(at(snapshotForRender(world()), 3)[0]->castsShadow);
    // Set on the component, not on the material, which both coins share.
    coin->castShadows = false;
    const RenderSnapshot s = snapshotForRender(world());
    EXPECT_FALSE(at(s, 3)[0]->castsShadow) << "a marker floating over what it marks leaves no blotch on it";
    EXPECT_TRUE(at(s, 5)[0]->castsShadow) << "the other coin, sharing its material, still does";
}

TEST_F(RenderSnapshotTest, ShadowDistanceIsTheGameWideSetting) {
    // A static shared by the whole process, so it is put back at the end. The check between is an
    // EXPECT, which does not leave the test on failure, so the restoring line is still reached.
    const float before = RenderSettings::shadowDistance;
    RenderSettings::shadowDistance = 40;
    EXPECT_EQ(snapshotForRender(world()).shadowDistance, 40);
    RenderSettings::shadowDistance = before;
}

}  // namespace
}  // namespace br::app::render::test
