/*
 * Exercises M_LevelManager, which sets up a level, vehicle, controls and camera from stored keys
 * each time its object is enabled. The fixture builds a small separate hierarchy under KeyDriven
 * beside the running game scene and fills in the component's references while its holder is still
 * hidden. A test then writes the keys, calls enable() and looks at which objects are shown, where
 * they stand and what was logged. The keys differ from those of the game scene's manager:
 * LevelNumber counts from 1 and the vehicle comes from SelectedCar.
 */
#include <gtest/gtest.h>

#include "game_scene_fixture.h"
#include "progress/m_level_manager.h"

namespace br::test {
namespace {

class KeyDrivenSetUp : public GameSceneTest {
protected:
    M_LevelManager* setUp = nullptr;
    SceneObject* holder = nullptr;

    void SetUp() override {
        GameSceneTest::SetUp();
        start();
        World& w = *world;
        SceneObject& root = w.createObject("KeyDriven");
        // The holder stays hidden while the references and lists are filled, because enabling it
        // runs the set-up that reads them.
        holder = &hiddenObject(w, "Manager", &root);
        setUp = &w.addComponent<M_LevelManager>(*holder);
        setUp->Envirenonment = hiddenObject(w, "Environment", &root).ref();
        setUp->_arrows = w.createObject("Arrows", &root).ref();
        setUp->_wheel = w.createObject("Wheel", &root).ref();
        setUp->_321Canvas = hiddenObject(w, "Canvas321", &root).ref();
        setUp->_321Panel = hiddenObject(w, "Panel321", &root).ref();
        setUp->_carCamera = hiddenObject(w, "CarCamera", &root).ref();
        // These are the checkpoint counts for the three levels; the 0 serves the test of a level
        // without a count.
        setUp->_checkpointsInEachLevel = {3, 2, 0};
        for (int k = 0; k < 3; ++k) {
            const std::string n = std::to_string(k);
            SceneObject& level = w.createObject("L" + n, &root);
            SceneObject& checkpoints = w.createObject("Checkpoints", &level);
            // Four colliders per level are one more than the largest count, and all start
            // disabled, so an enabled one can only come from the set-up under test.
            for (int i = 0; i < 4; ++i) {
                auto& box = w.addComponent<engine::BoxColliderComponent>(
                    w.createObject("CP" + std::to_string(i), &checkpoints));
                box.setEnabled(false);
            }
            setUp->_levels.push_back(level.ref());
            SceneObject& pose = w.createObject("P" + n, &root);
            // Each pose has its own x value, so comparing positions tells which level's entry was
            // used.
            pose.setLocalPosition({static_cast<float>(k), 0, 1});
            setUp->PlayerPositions.push_back(pose.ref());
            SceneObject& cam = w.createObject("C" + n, &root);
            cam.setLocalPosition({static_cast<float>(k), 5, -10});
            // The pitch is 0, 10 and 20 degrees for the three cameras, which lets a rotation check
            // tell them apart as well.
            cam.setLocalRotation(Quat::fromEulerDegrees({10.0f * static_cast<float>(k), 0, 0}));
            setUp->CamerPositions.push_back(cam.ref());
        }
        for (int k = 0; k < 2; ++k)
            setUp->PlayerVehicles.push_back(w.createObject("V" + std::to_string(k), &root).ref());
        // Awakening comes last, once the whole hierarchy and its references are in place.
        w.awaken({&root});
    }

    // Reads a checkpoint's collider by path; both indices count from 0, unlike the stored
    // LevelNumber.
    bool colliderOn(int level, int checkpoint) {
        return object("KeyDriven/L" + std::to_string(level) + "/Checkpoints/CP" + std::to_string(checkpoint))
            .GetComponent<BoxCollider>()
            ->enabled();
    }
    void enable() {
        // Switching off first makes the second call a real change of state, so the set-up runs
        // again even when the holder was already active.
        holder->SetActive(false);
        holder->SetActive(true);
    }
};

TEST_F(KeyDrivenSetUp, SetsUpTheStoredLevelVehicleAndControls) {
    prefs.SetInt("Controls", 1);
    prefs.SetInt("SelectedCar", 1);
    // The stored 2 selects index 1, hence L1, P1 and the checkpoint count 2 in the checks below.
    prefs.SetInt("LevelNumber", 2);
    const std::size_t from = log.lines().size();
    enable();

    EXPECT_TRUE(shown("KeyDriven/Environment"));
    EXPECT_TRUE(shown("KeyDriven/Wheel"));
    EXPECT_FALSE(shown("KeyDriven/Arrows"));
    EXPECT_TRUE(shown("KeyDriven/Canvas321"));
    EXPECT_TRUE(shown("KeyDriven/Panel321"));
    EXPECT_TRUE(shown("KeyDriven/CarCamera"));
    EXPECT_TRUE(shown("KeyDriven/L1"));
    EXPECT_FALSE(shown("KeyDriven/L0"));
    EXPECT_FALSE(shown("KeyDriven/L2"));
    EXPECT_TRUE(shown("KeyDriven/V1"));
    EXPECT_FALSE(shown("KeyDriven/V0"));
    EXPECT_EQ(object("KeyDriven/V1").position(), object("KeyDriven/P1").position());
    // The camera takes the pose of the level set up before this enabling: the first, this time.
    EXPECT_EQ(object("KeyDriven/CarCamera").position(), object("KeyDriven/C0").position());
    // With a count of 2, colliders 0 and 1 are on and collider 2 stays off.
    EXPECT_TRUE(colliderOn(1, 0));
    EXPECT_TRUE(colliderOn(1, 1));
    EXPECT_FALSE(colliderOn(1, 2));
    EXPECT_EQ(gameLinesSince(from), std::vector<std::string>{"Level Manager Selected Car Index: 1"});
    EXPECT_EQ(setUp->_selectedLevelIndex, 1);
    // Enabling also asks for an operation called "showads"; none is registered under that name, so
    // the request leaves one diagnostic and the set-up still completes.
    EXPECT_EQ(diagnosticsWith("no operation named \"showads\"").size(), 1u);

    // The previous enabling left index 1 selected, so this one moves the camera to C1, in rotation
    // as well as position.
    enable();
    EXPECT_EQ(object("KeyDriven/CarCamera").position(), object("KeyDriven/C1").position());
    EXPECT_EQ(object("KeyDriven/CarCamera").rotation(), object("KeyDriven/C1").rotation());
}

TEST_F(KeyDrivenSetUp, ArrowsWithoutTheControlsKeyAndTheFirstColliderEvenForACountOfZero) {
    // Level 3 is index 2, whose checkpoint count is 0; its first collider is enabled all the same.
    prefs.SetInt("LevelNumber", 3);
    enable();
    EXPECT_TRUE(shown("KeyDriven/Arrows"));
    EXPECT_FALSE(shown("KeyDriven/Wheel"));
    EXPECT_TRUE(colliderOn(2, 0));
    EXPECT_FALSE(colliderOn(2, 1));
    EXPECT_TRUE(shown("KeyDriven/L2"));
}

TEST_F(KeyDrivenSetUp, LevelNumberOutsideItsLevelsFallsBackToLevelOneWithADiagnostic) {
    // With three levels the valid numbers are 1 to 3, so 0 and 4 lie just outside either end and
    // -4 is far below.
    for (int stored : {0, -4, 4}) {
        // Clearing the log on each pass keeps the count of diagnostics to the value being tried.
        log.clear();
        prefs.SetInt("LevelNumber", stored);
        enable();
        EXPECT_TRUE(shown("KeyDriven/L0")) << "stored " << stored;
        EXPECT_FALSE(shown("KeyDriven/L1"));
        EXPECT_EQ(object("KeyDriven/V0").position(), object("KeyDriven/P0").position());
        EXPECT_TRUE(colliderOn(0, 0));
        const auto lines = diagnosticsWith("\"LevelNumber\" " + std::to_string(stored));
        ASSERT_EQ(lines.size(), 1u) << "stored " << stored;
        // The diagnostic names the component and the path of its object, so a wrongly stored
        // number can be traced to the manager that read it.
        EXPECT_NE(lines[0].find("M_LevelManager on KeyDriven/Manager"), std::string::npos) << lines[0];
    }
}

TEST_F(KeyDrivenSetUp, VehicleOutsideItsListIsReportedAndTheLevelStillStarts) {
    prefs.SetInt("LevelNumber", 1);
    // The list holds vehicles 0 and 1, so 2 is the first index past its end. Unlike a bad level
    // number, it has no fallback: neither vehicle is shown.
    prefs.SetInt("SelectedCar", 2);
    enable();
    EXPECT_FALSE(shown("KeyDriven/V0"));
    EXPECT_FALSE(shown("KeyDriven/V1"));
    EXPECT_TRUE(shown("KeyDriven/L0"));
    EXPECT_EQ(diagnosticsWith("PlayerVehicles has no entry 2").size(), 1u);
}

}  // namespace
}  // namespace br::test
