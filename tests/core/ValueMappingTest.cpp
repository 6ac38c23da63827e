// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ValueMapping.h"
#include "core/ControlRecord.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ValueMapping;

namespace
{

// A bare record with only the range and data type set; every other field keeps ControlRecord's
// defaults.
ControlRecord rangeControl(float minValue, float maxValue, uint32_t dataType)
{
    ControlRecord record;
    record.minValue = minValue;
    record.maxValue = maxValue;
    record.dataType = dataType;
    return record;
}

// A 20 Hz to 20 kHz integer control on the volt/octave curve.
ControlRecord modCutoff()
{
    ControlRecord record = rangeControl(20.0f, 20000.0f, kControlDataInt);
    record.voltOctaveScale = true;
    return record;
}

} // namespace

TEST(FastApproximations, StayCloseToTheExactFunctions)
{
    // Absolute error of log2 within 2e-4 across nine decades of x.
    for (const float x : {0.001f, 0.37f, 1.0f, 2.0f, 3.3f, 50.0f, 1000.0f, 1.0e6f})
        EXPECT_NEAR(fastlog2(x), std::log2(x), 2e-4) << "x = " << x;
    // pow2 is checked by ratio, so its 1e-4 tolerance is relative, from about 2^-20.5 up to 2^30.
    for (const float p : {-20.5f, -3.25f, -1.0f, -0.3f, 0.0f, 0.5f, 4.75f, 9.96f, 30.0f})
        EXPECT_NEAR(fastpow2(p) / std::exp2(p), 1.0, 1e-4) << "p = " << p;
}

TEST(FastApproximations, Pow2StaysDefinedOutsideTheFloatExponentRange)
{
    // Large exponents must stay finite, and very negative ones stop at the value for -126. NaN
    // must give a tiny positive number below 1.2e-38, not NaN.
    EXPECT_TRUE(std::isfinite(fastpow2(1000.0f)));
    EXPECT_EQ(fastpow2(-1000.0f), fastpow2(-126.0f));
    const float fromNaN = fastpow2(NAN);
    EXPECT_GT(fromNaN, 0.0f);
    EXPECT_LT(fromNaN, 1.2e-38f);
}

// The published numbers of the volt/octave curve, including its inexact top end.
TEST(VoltOctaveMapping, MatchesThePublishedPoints)
{
    struct Case
    {
        float minValue, maxValue, normalized, plain;
        double tolerance;
    };
    // Normalized 1 gives 19998.9, a little below the 20000 maximum, and the 0.1 tolerance pins
    // that shortfall. Normalized 0.5 gives 632.4, close to the geometric mean of 20 and 20000.
    const Case cases[] = {
        {20.0f, 20000.0f, 1.0f, 19998.9f, 0.1},
        {20.0f, 20000.0f, 0.5f, 632.4f, 0.1},
        {20.0f, 20000.0f, 0.0f, 20.0f, 0.01},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(voltOctaveToPlain(c.normalized, c.minValue, c.maxValue), c.plain, c.tolerance)
            << "n = " << c.normalized;
    // In the other direction, 1000 in 20..20000 normalizes to 0.5663, and 0.12 in 0.01..15
    // normalizes to 0.3398.
    EXPECT_NEAR(voltOctaveToNormalized(1000.0f, 20.0f, 20000.0f), 0.5663, 5e-5);
    EXPECT_NEAR(voltOctaveToNormalized(0.12f, 0.01f, 15.0f), 0.3398, 5e-5);
}

TEST(VoltOctaveMapping, PlainValuesSurviveARoundTrip)
{
    for (const float plain : {20.0f, 55.0f, 440.0f, 1000.0f, 7040.0f, 19000.0f})
    {
        const float normalized = voltOctaveToNormalized(plain, 20.0f, 20000.0f);
        EXPECT_NEAR(voltOctaveToPlain(normalized, 20.0f, 20000.0f) / plain, 1.0, 2e-4) << plain;
    }
}

TEST(LogMappings, HostCurveSpansFortyDecibels)
{
    // Zero maps to a small positive value, not 0, while only the top of the curve reaches 1.
    EXPECT_NEAR(logParameterToNormalized(0.0f), 0.00398, 1e-5);
    EXPECT_NEAR(logParameterToNormalized(0.5f), 0.0631, 1e-4);
    EXPECT_FLOAT_EQ(logParameterToNormalized(1.0f), 1.0f);
    EXPECT_NEAR(logParameterToLinearPosition(logParameterToNormalized(0.3f)), 0.3, 1e-5);
    // The inverse maps an exact 0, which lies below the curve's floor, to position 0.
    EXPECT_EQ(logParameterToLinearPosition(0.0f), 0.0f);
}

TEST(LogMappings, ComponentCurveIsItsOwnInverse)
{
    // The endpoints stay fixed, and 0.5 gives (sqrt(10) - 1) / 9, about 0.24.
    EXPECT_FLOAT_EQ(linearPositionToLogTaper(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(linearPositionToLogTaper(1.0f), 1.0f);
    EXPECT_NEAR(linearPositionToLogTaper(0.5f), (std::sqrt(10.0) - 1.0) / 9.0, 1e-6);
    for (const float position : {0.1f, 0.42f, 0.9f})
        EXPECT_NEAR(logTaperToLinearPosition(linearPositionToLogTaper(position)), position, 1e-6);
}

TEST(ControlNormalization, AppliesTheControlsTaperOnlyWhenAsked)
{
    const ControlRecord cutoff = modCutoff();
    // With the taper, 1000 Hz gives the volt/octave value 0.5663. Without it, the mapping is the
    // straight (1000 - 20) / (20000 - 20).
    EXPECT_NEAR(normalizeControlValue(cutoff, 1000.0f, true), 0.5663, 5e-5);
    EXPECT_NEAR(normalizeControlValue(cutoff, 1000.0f, false), 980.0 / 19980.0, 1e-6);
    EXPECT_NEAR(controlPlainValue(cutoff, 0.5663f, true), 1000.0, 1.0);

    ControlRecord logControl = rangeControl(0.0f, 10.0f, kControlDataFloat);
    logControl.logScale = true;
    // logScale applies the component taper: 5 of 0..10, a linear half, becomes (sqrt(10) - 1) / 9.
    EXPECT_NEAR(normalizeControlValue(logControl, 5.0f, true), (std::sqrt(10.0) - 1.0) / 9.0, 1e-6);
    EXPECT_NEAR(controlPlainValue(logControl, normalizeControlValue(logControl, 2.5f, true), true),
                2.5, 1e-5);
    EXPECT_NEAR(controlLinearPosition(logControl, 1.0f, true), 1.0, 1e-6);
}

TEST(ControlNormalization, EnumerationsStayLinear)
{
    // An enumeration ignores voltOctaveScale. Entry 1 of 0..2 normalizes to a linear 0.5, and
    // normalized 1 gives the last entry, 2.
    ControlRecord list = rangeControl(0.0f, 2.0f, kControlDataEnum);
    list.voltOctaveScale = true;
    EXPECT_FLOAT_EQ(normalizeControlValue(list, 1.0f, true), 0.5f);
    EXPECT_FLOAT_EQ(controlPlainValue(list, 1.0f, true), 2.0f);
}
