// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/AllpassLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using ZarnikCore::AllpassLine;

namespace
{

void prepareLine(AllpassLine& line, int32_t length, double coefficient)
{
    line.allocate(length + 2);
    line.setDelaySamples(length);
    line.coefficient = coefficient;
}

} // namespace

TEST(AllpassLine, ImpulseResponseIsTheSchroederAllpass)
{
    // h[0] = -c, h[m L] = (1 - c^2) c^(m - 1), zero elsewhere; total energy 1.
    for (const double c : {0.5, 0.7, -0.7})
    {
        const int32_t length = 10;
        AllpassLine line;
        prepareLine(line, length, c);
        double energy = 0.0;
        for (int32_t n = 0; n < 2000; ++n)
        {
            const double y = line.tick(n == 0 ? 1.0 : 0.0);
            double expected = 0.0;
            if (n == 0)
                expected = -c;
            else if (n % length == 0)
                expected = (1.0 - c * c) * std::pow(c, n / length - 1);
            ASSERT_NEAR(y, expected, 1e-12) << "c " << c << " n " << n;
            energy += y * y;
        }
        EXPECT_NEAR(energy, 1.0, 1e-9);
    }
}

TEST(AllpassLine, FilteredFeedbackReplacesTheDelayedTerm)
{
    AllpassLine line;
    prepareLine(line, 5, 0.5);
    line.useFilteredFeedback = true;
    line.filteredSample = 2.0;
    // w = x + c d, y = d - c w with d the externally supplied sample.
    EXPECT_DOUBLE_EQ(line.tick(1.0), 2.0 - 0.5 * (1.0 + 0.5 * 2.0));
    line.filteredSample = 0.0;
    for (int32_t n = 1; n < 5; ++n)
        line.tick(0.0);
    EXPECT_DOUBLE_EQ(line.pendingSample(), 2.0); // the stored w comes round after 5 samples
}

TEST(AllpassLine, ZeroLengthPassesTheInputThrough)
{
    AllpassLine line;
    prepareLine(line, 0, 0.7);
    for (const double x : {1.0, -0.5, 0.25})
        EXPECT_EQ(line.tick(x), x);
}
