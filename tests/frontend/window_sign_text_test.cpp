// A sign's words drawn on its board in a real window under Xvfb: the fixture's board (a white box
// with a SignText "Harbour Loop", its +Z face turned to the camera) shows dark letters on its own
// colour, upright and unmirrored, the descender of the last "p" hanging at its right end.
#include <gtest/gtest.h>

#include <string>

#include "fixture_scene_picture.h"

namespace br::app::render::test {
namespace {

constexpr int kNameBoardScene = 2;

class WindowSignText : public FixtureScenePicture {
protected:
    void SetUp() override { shoot(kNameBoardScene); }
    int red(int x, int y) const { return texel(x, y)[0]; }
    // Dark texels of the words in [x0, x1) x [y0, y1); the board itself is near white.
    int inkIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += red(x, y) < 170;
        return n;
    }
};

TEST_F(WindowSignText, TheBoardShowsItsWordsUprightOnItsOwnColour) {
    // The board stands at the middle of the view, about 310 by 105 pixels; its words' baseline
    // lies near y = 375.
    EXPECT_GT(red(640, 318), 200) << "the board's colour between its border and its words";
    EXPECT_GT(inkIn(495, 335, 790, 376), 500) << "the words";
    EXPECT_GT(inkIn(735, 377, 790, 386), 10) << "the p's descender, at the right end";
    EXPECT_EQ(inkIn(495, 377, 550, 386), 0) << "nothing hangs under the H at the left end";
    EXPECT_EQ(output_.find("drawn without its words"), std::string::npos) << output_;
}

}  // namespace
}  // namespace br::app::render::test
