#include <gtest/gtest.h>

#include "progress/game_scene_fixture.h"

namespace br::test {
namespace {

using WithoutServices = GameSceneTest;

// With no preferences, audio, haptics or links the game plays as on an empty store that keeps
// nothing, and says nothing about the missing services.
TEST_F(WithoutServices, TheWholeFlowRunsOnARuntimeWithOnlyALog) {
    onlyALog = true;
    start();
    EXPECT_EQ(text("Canvas/HUD/Money"), "0");
    hud().AudioOnOff(true);
    hud().OpenURL("https://example.org/");
    playFromShowroom();
    frames(1);
    EXPECT_TRUE(shown("Levels/Level0"));
    gm().LeveComplete();
    seconds(5);
    EXPECT_TRUE(shown("Canvas/CompletePanel"));
    EXPECT_EQ(text("Canvas/HUD/Money"), "0");  // nothing was kept
    hud().RetryBtn();
    frames(1);
    EXPECT_TRUE(shown("Levels/Level0"));  // the advanced level was not kept either
    hud().LevelFail();
    seconds(3);
    EXPECT_TRUE(shown("Canvas/FailPanel"));
    hud().ResetLevels();
    frames(1);
    EXPECT_TRUE(shown("Canvas/Panels/Start"));
    EXPECT_TRUE(diagnosticsWith("service").empty());
}

}  // namespace
}  // namespace br::test
