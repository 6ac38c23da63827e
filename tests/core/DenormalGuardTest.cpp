// SPDX-License-Identifier: GPL-3.0-or-later
#include <limits>

#include <gtest/gtest.h>

#include "core/DenormalGuard.h"

#if defined(__SSE__)
#include <xmmintrin.h>

namespace
{
// The control bits of MXCSR; the low six bits are sticky exception flags.
unsigned int floatingPointMode()
{
    return _mm_getcsr() & ~0x3Fu;
}

float scaledDown(float x)
{
    volatile float factor = 0.5f; // keeps the product out of the compiler's hands
    return x * factor;
}

TEST(DenormalGuard, FlushesDenormalsWhileAliveAndRestoresTheModeAfterwards)
{
    const float smallestNormal = std::numeric_limits<float>::min();
    const unsigned int modeBefore = floatingPointMode();
    ASSERT_GT(scaledDown(smallestNormal), 0.0f) << "denormals are computed by default";
    {
        DenormalGuard guard;
        EXPECT_EQ(scaledDown(smallestNormal), 0.0f);
        volatile float denormal = std::numeric_limits<float>::denorm_min();
        EXPECT_EQ(denormal * 2.0f, 0.0f) << "denormal inputs read as zero";
    }
    EXPECT_EQ(floatingPointMode(), modeBefore);
    EXPECT_GT(scaledDown(smallestNormal), 0.0f);
}
} // namespace
#endif
