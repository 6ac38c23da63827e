// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/bench/ReferenceStereoDelay.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// The reference must do a real echo's work, or the ratios measured against it mean nothing.
TEST(ReferenceStereoDelay, EchoesAtItsDelayWithFeedbackAndMix)
{
    ReferenceStereoDelay delay;
    // With these settings a single click of 1 comes out at 0.7 at once. It then repeats every 100
    // samples at 0.6, 0.3 and 0.15, each echo half the one before.
    delay.prepare(1000, 1.0);
    delay.configure(100, 0.5, 0.7, 0.6);
    std::array<float, 400> inLeft{}, inRight{}, outLeft{}, outRight{};
    inLeft[0] = 1.0f;
    inRight[10] = -1.0f;
    const float* inputs[2] = {inLeft.data(), inRight.data()};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    // The echoes at 200 and 300, and at 210 and 310 on the right, come out in the second call.
    // They can only appear if the delay line keeps its contents between calls.
    delay.process(inputs, outputs, 150); // two blocks: the line carries over
    const float* secondInputs[2] = {inLeft.data() + 150, inRight.data() + 150};
    float* secondOutputs[2] = {outLeft.data() + 150, outRight.data() + 150};
    delay.process(secondInputs, secondOutputs, 250);

    // The right click is negative and sits at sample 10. The right channel must repeat the left
    // pattern shifted by 10 samples and negated, which shows the two channels do not mix.
    for (size_t i = 0; i < outLeft.size(); ++i)
    {
        const float expectedLeft = i == 0     ? 0.7f
                                   : i == 100 ? 0.6f
                                   : i == 200 ? 0.3f
                                   : i == 300 ? 0.15f
                                              : 0.0f;
        EXPECT_FLOAT_EQ(outLeft[i], expectedLeft) << i;
        const float expectedRight = i == 10    ? -0.7f
                                    : i == 110 ? -0.6f
                                    : i == 210 ? -0.3f
                                    : i == 310 ? -0.15f
                                               : 0.0f;
        EXPECT_FLOAT_EQ(outRight[i], expectedRight) << i;
    }
}
} // namespace
