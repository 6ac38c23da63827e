// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/CVSTParamUpdateQueue.h"
#include "tests/bundle/HostFakes.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

// Every value the ramp delivers over one block, by sample offset.
std::map<int32_t, double> deliveredValues(CVSTParamUpdateQueue& ramp, int32_t blockSamples)
{
    // Keyed by sample offset, so only the offsets where the queue hands out a value appear, and
    // the map's size is the number of deliveries in the block.
    std::map<int32_t, double> delivered;
    for (int32_t offset = 0; offset < blockSamples; ++offset)
    {
        double value = 0.0;
        // nextValue is called once per sample offset in order; a false return means no new value
        // at that offset, and that offset is left out.
        if (ramp.nextValue(&value))
            delivered[offset] = value;
    }
    return delivered;
}

} // namespace

TEST(ParamUpdateQueue, RampsBetweenPointsAndHoldsTheLastOne)
{
    HostFakes::FakeValueQueue queue(4);
    // A ramp from 0.0 at offset 0 to 1.0 at offset 10. With granularity 1, offsets 1 to 10 each
    // get offset / 10 (offset 5 gets 0.5), and offsets 11 to 19 get nothing because the last point
    // is held.
    queue.points = {{0, 0.0}, {10, 1.0}};
    const int32_t granularity = 1;
    CVSTParamUpdateQueue ramp(&granularity);
    ramp.startBlock(20, &queue);
    EXPECT_EQ(ramp.parameterId(), 4u);

    const std::map<int32_t, double> delivered = deliveredValues(ramp, 20);
    ASSERT_EQ(delivered.size(), 10u);
    for (int32_t offset = 1; offset <= 10; ++offset)
        EXPECT_NEAR(delivered.at(offset), offset / 10.0, 1e-9) << offset;
}

TEST(ParamUpdateQueue, CoarseGranularityDeliversOnItsGridAndAtThePoints)
{
    HostFakes::FakeValueQueue queue(0);
    queue.points = {{0, 0.0}, {10, 1.0}};
    const int32_t granularity = 4;
    CVSTParamUpdateQueue ramp(&granularity);
    ramp.startBlock(16, &queue);
    const std::map<int32_t, double> delivered = deliveredValues(ramp, 16);
    // With granularity 4, values come only on the grid, at 4 and 8 (interpolated to 0.4 and 0.8),
    // plus at the point at offset 10. Offset 12 gets nothing, because the held value 1.0 has
    // already been delivered.
    const std::map<int32_t, double> expected = {{4, 0.4}, {8, 0.8}, {10, 1.0}};
    ASSERT_EQ(delivered.size(), expected.size());
    for (const auto& [offset, value] : expected)
        EXPECT_NEAR(delivered.at(offset), value, 1e-9) << offset;
}
