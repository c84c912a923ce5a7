// The angle helpers give, to the bit, what the game's own formulas gave before they were worked in
// glm: a turn by degrees from sin and cos of degrees·π/360, radians as degrees × π/180 rounded
// once, the view's half-height from tan(degrees·π/360). A recorded run and the pictures checked to
// the pixel rest on these bits; glm's own radians-then-halve or degrees() would each be a bit off
// for some angles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/angles.h"

namespace br::engine {
namespace {

constexpr float kPi = 3.14159265358979f;

std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

// Every angle from -1000° to 1000° in steps that are not round in binary, and a few exact ones.
// The angles are not known to the compiler: for an argument it knows, it works sin and cos out
// itself, rounded exactly, where the C library at run time may round the other way.
template <class Check>
void forManyAngles(Check check) {
    volatile float step = 0.0137f;
    for (int i = -73000; i <= 73000; ++i) check(static_cast<float>(i) * step);
    for (volatile float d : {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 360.0f, 1e-30f, 45.5f}) check(d);
}

TEST(Angles, ATurnByDegreesIsTheHalfAngleFormulaToTheBit) {
    const Vec3 axis = Vec3{0.3f, -0.7f, 0.2f} * (1 / Vec3{0.3f, -0.7f, 0.2f}.length());
    int differing = 0;
    forManyAngles([&](float degrees) {
        const float half = degrees * kPi / 360.0f;
        const float s = std::sin(half);
        const Quat wanted{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
        const Quat q = angleAxisDegrees(degrees, axis);
        if (bits(q.x) != bits(wanted.x) || bits(q.y) != bits(wanted.y) || bits(q.z) != bits(wanted.z) ||
            bits(q.w) != bits(wanted.w)) {
            ++differing;
            if (differing <= 3) ADD_FAILURE() << "a turn by " << degrees << " degrees";
        }
    });
    EXPECT_EQ(differing, 0);
}

TEST(Angles, RadiansAndTheHalfViewAreTheGameFormulasToTheBit) {
    int differing = 0;
    forManyAngles([&](float degrees) {
        if (bits(radians(degrees)) != bits(degrees * (kPi / 180.0f))) ++differing;
        if (bits(tanHalfDegrees(degrees)) != bits(std::tan(degrees * kPi / 360.0f))) ++differing;
        const float r = radians(degrees);
        const Quat q = angleAxis(r, {1, 0, 0});
        if (bits(q.x) != bits(std::sin(r / 2)) || bits(q.w) != bits(std::cos(r / 2))) ++differing;
    });
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace br::engine
