/*
 * Checks the polygon of sky that skyPolygon cuts from the window for a given camera. A window
 * point (x, y), each from -1 to 1, looks along forward + x * right + y * up, and it shows sky
 * where that direction's height is not negative. Each case compares the polygon's area with a
 * known fraction, then tests its corners against the horizon and the window's edges.
 */
#include "render/sky_polygon.h"

#include <gtest/gtest.h>

#include <cmath>

namespace br::app::render::test {
namespace {

// The polygon's area as a fraction of the window's (which is 2 x 2 in device coordinates).
float windowFraction(const std::vector<ScreenPoint>& p) {
    // The shoelace sum gives twice the signed area; an empty polygon skips the loop and comes out
    // as 0.
    float twice = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const ScreenPoint a = p[i], b = p[(i + 1) % p.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) / 2 / 4;
}

TEST(SkyPolygon, CoversJustThePartOfTheWindowAboveTheHorizon) {
    struct Case {
        const char* what;
        Vec3 forward, right, up;
        float fraction;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"level: the top half", {0, 0, 1}, {1.6f, 0, 0}, {0, 0.6f, 0}, 0.5f},
        {"looking straight down: none", {0, -1, 0}, {1.6f, 0, 0}, {0, 0, 0.6f}, 0},
        {"looking down a little, the horizon above the top edge: none",
         {0, -0.7f, 0.7f},
         {1.6f, 0, 0},
         {0, 0.42f, 0.42f},
         0},
        {"looking up: all of it", {0, 0.7f, 0.7f}, {1.6f, 0, 0}, {0, 0.42f, -0.42f}, 1},
        // Rolled 45 degrees, level: the horizon is the window's diagonal.
        {"rolled and level: the half above the diagonal", {0, 0, 1}, {s, s, 0}, {-s, s, 0}, 0.5f},
        {"looking down by a tenth of the half-height: the top 45%",
         {0, -0.06f, 1},
         {1.6f, 0, 0},
         {0, 0.6f, 0.036f},
         0.45f},
    };
    // The last case by hand: -0.06 + 0.6 * y = 0 puts the horizon at y = 0.1, leaving 0.9 of the
    // height of 2, so 0.45 of the window.
    for (const Case& c : cases) {
        const std::vector<ScreenPoint> sky = skyPolygon(c.forward, c.right, c.up);
        EXPECT_NEAR(windowFraction(sky), c.fraction, 1e-3) << c.what;
        for (const ScreenPoint p : sky) {
            EXPECT_GE(c.forward.y + p.x * c.right.y + p.y * c.up.y, -1e-5f) << c.what << ": a corner below the horizon";
            EXPECT_LE(std::abs(p.x), 1.0f + 1e-6f) << c.what;
            EXPECT_LE(std::abs(p.y), 1.0f + 1e-6f) << c.what;
        }
    }
}

}  // namespace
}  // namespace br::app::render::test
