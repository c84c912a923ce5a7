// The 3D view of scene content in a real window under Xvfb: mesh renderers drawn as their meshes
// with their materials, a glTF model drawn once per object in one batch, shadows on the ground, a
// model that cannot be read drawn as a box with one diagnostic line, and far coins as dots.
#include <gtest/gtest.h>

#include <string>

#include "fixture_scene_picture.h"

namespace br::app::render::test {
namespace {

constexpr int kMeshesInView = 1;

struct Rgb {
    int r, g, b;
};

class WindowRender : public FixtureScenePicture {
protected:
    void SetUp() override { shoot(kMeshesInView); }
    Rgb at(int x, int y) const {
        const unsigned char* p = texel(x, y);
        return {p[0], p[1], p[2]};
    }
};

TEST_F(WindowRender, MeshesWithTheirMaterialsShadowsAndAFallbackBox) {
    // The red box in the middle, its lit face darker than pure red but unmistakably red.
    const Rgb box = at(640, 420);
    EXPECT_GT(box.r, 120);
    EXPECT_LT(box.g, 40);
    EXPECT_LT(box.b, 40);
    // The row of glTF coins behind it, gold at both ends: one model, many copies.
    for (const int x : {412, 503, 866}) {
        const Rgb coin = at(x, 350);
        EXPECT_GT(coin.r, 220) << x;
        EXPECT_GT(coin.g, 160) << x;
        EXPECT_LT(coin.b, 80) << x;
    }
    // The box's shadow falls on the ground to its left, well darker than the open ground.
    const Rgb shadow = at(570, 435), ground = at(500, 520);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_LT(shadow.g + 30, ground.g);
    // The model that is not there: a blue box in its place, and one line saying so.
    const Rgb fallback = at(990, 400);
    EXPECT_GT(fallback.b, 150);
    EXPECT_NE(output_.find("3D view: model \"nowhere\" names no file"), std::string::npos) << output_;
    // The sky above the horizon, deeper blue higher up.
    const Rgb high = at(640, 80), low = at(640, 190);
    EXPECT_GT(high.b, high.r);
    EXPECT_LT(high.r, low.r);
}

// Thirty coins 600 m away, each a pixel or two wide there, are drawn as one point each: a row of
// hazed gold dots just under the horizon, every coin its own dot and none drawn larger.
TEST_F(WindowRender, FarCoinsAreEachADotOfTheirColour) {
    constexpr int kRow = 197, kLeft = 650, kRight = 990;
    auto gold = [](Rgb c) { return c.r > c.b + 40 && c.r > 150; };
    int dots = 0;
    bool inDot = false;
    for (int x = kLeft; x < kRight; ++x) {
        bool here = false;
        for (int y = kRow - 1; y <= kRow + 1; ++y) here = here || gold(at(x, y));
        if (here && !inDot) ++dots;
        inDot = here;
    }
    EXPECT_EQ(dots, 30);
    for (int x = kLeft; x < kRight; ++x)
        for (const int y : {kRow - 6, kRow - 4, kRow + 4, kRow + 6}) EXPECT_FALSE(gold(at(x, y))) << x << ", " << y;
}

}  // namespace
}  // namespace br::app::render::test
