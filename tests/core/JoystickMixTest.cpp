// SPDX-License-Identifier: GPL-3.0-or-later
#include <limits>

#include <gtest/gtest.h>

#include "core/CPlugIn.h"
#include "core/JoystickMix.h"

namespace
{
// At the origin the rotation cannot change anything, so both orientations must give bit-exact
// quarter weights (EXPECT_EQ, not a tolerance) and half-way values for both mixes.
TEST(JoystickMix, CentreWeighsAllFourCornersEqually)
{
    for (bool rotated : {false, true})
    {
        const JoystickMix mix = computeJoystickMix(0.0f, 0.0f, rotated);
        EXPECT_EQ(mix.a, 0.25f);
        EXPECT_EQ(mix.b, 0.25f);
        EXPECT_EQ(mix.c, 0.25f);
        EXPECT_EQ(mix.d, 0.25f);
        EXPECT_FLOAT_EQ(mix.acMix, 0.5f);
        EXPECT_FLOAT_EQ(mix.bdMix, 0.5f);
    }
}

// One corner of the x,y square and the index of the weight expected to take it over.
struct CornerCase
{
    float x;
    float y;
    int fullWeight; // 0 A, 1 B, 2 C, 3 D
};

TEST(JoystickMix, EachCornerSelectsOneWeight)
{
    // Going by the data, A is the top-left corner (-1, 1), B the top-right, C the bottom-right and
    // D the bottom-left, so the corners run clockwise from the upper left.
    const CornerCase corners[] = {{-1, 1, 0}, {1, 1, 1}, {1, -1, 2}, {-1, -1, 3}};
    for (const CornerCase& corner : corners)
    {
        const JoystickMix mix = computeJoystickMix(corner.x, corner.y, false);
        const float weights[] = {mix.a, mix.b, mix.c, mix.d};
        for (int weight = 0; weight < 4; ++weight)
        {
            // The 0.99 and 0.01 bounds, rather than exact 1 and 0, leave room for rounding in the
            // mix.
            if (weight == corner.fullWeight)
                EXPECT_GT(weights[weight], 0.99f) << corner.x << "," << corner.y;
            else
                EXPECT_LT(weights[weight], 0.01f) << corner.x << "," << corner.y;
        }
    }
}

TEST(JoystickMix, WeightsSumToOneInsideTheSquare)
{
    // Samples a grid strictly inside the square, away from the corners and edges, where the four
    // weights must add up to 1 within 1e-5.
    for (float x = -0.9f; x <= 0.9f; x += 0.3f)
    {
        for (float y = -0.9f; y <= 0.9f; y += 0.3f)
        {
            const JoystickMix mix = computeJoystickMix(x, y, false);
            EXPECT_NEAR(mix.a + mix.b + mix.c + mix.d, 1.0f, 1e-5f) << x << "," << y;
        }
    }
}

TEST(JoystickMix, RotationTurnsAnAxisTowardsTwoCorners)
{
    // Rotated, full X lands between the B and C corners of the unrotated square.
    const JoystickMix mix = computeJoystickMix(0.5f, 0.0f, true);
    // The unrotated reference point (0.5, -0.5) lies between B and C, so only the b and c weights
    // are compared with the rotated result.
    const JoystickMix expected = computeJoystickMix(0.5f, -0.5f, false);
    EXPECT_FLOAT_EQ(mix.b, expected.b);
    EXPECT_FLOAT_EQ(mix.c, expected.c);
    EXPECT_FLOAT_EQ(mix.acMix, 0.75f);
}

class JoystickPlugIn : public CPlugIn
{
public:
    // Completes the base's control setup before the test writes any axis.
    JoystickPlugIn() { finishControlSetup(); }
    bool joystickChanged(float a, float b, float c, float d, float, float) override
    {
        // Only the four corner weights reach this hook. The two trailing floats are dropped and
        // stored as 0, so lastMix.acMix and lastMix.bdMix mean nothing here.
        lastMix = {a, b, c, d, 0, 0};
        ++calls;
        return true;
    }
    JoystickMix lastMix;
    int calls = 0;
};

TEST(Joystick, AxisWritesReportTheMixAndIgnoreInvalidValues)
{
    JoystickPlugIn plugIn;
    // Each accepted axis write reports once, so two writes give two calls, and with x and y both
    // at 1 the B corner takes over.
    plugIn.setJoystickX(1.0f, false);
    plugIn.setJoystickY(1.0f, false);
    EXPECT_EQ(plugIn.calls, 2);
    EXPECT_GT(plugIn.lastMix.b, 0.99f);

    // After a NaN for Y and an out-of-range 50 for X, the position read back must still be 1, 1,
    // and only one more joystickChanged call may follow, for 3 in total.
    plugIn.setJoystickY(std::numeric_limits<float>::quiet_NaN(), false);
    plugIn.setJoystickX(50.0f, false);
    float x = 0.0f;
    float y = 0.0f;
    plugIn.getJoystick(&x, &y);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(plugIn.calls, 3);
}
} // namespace
