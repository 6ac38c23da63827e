// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/CVSTParamUpdateQueue.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

ParamID CVSTParamUpdateQueue::parameterId()
{
    return queue ? queue->getParameterId() : 0;
}

bool CVSTParamUpdateQueue::valueAt(int32_t offset, double* value)
{
    // A following nextValue() evaluates this same offset again before moving on.
    cursor = offset;
    return evaluate(offset, value);
}

bool CVSTParamUpdateQueue::nextValue(double* value)
{
    return evaluate(cursor++, value);
}

void CVSTParamUpdateQueue::startBlock(int32_t samples, IParamValueQueue* hostQueue)
{
    blockSamples = samples;
    queue = hostQueue;
    readPosition = 0;
    cursor = 0;
}

bool CVSTParamUpdateQueue::evaluate(int32_t offset, double* value)
{
    // Segment ends give their stored values exactly; offsets between them lie on the line through
    // both.
    const bool atStart = offset == segmentStartOffset;
    const bool atEnd = offset == segmentEndOffset;
    const double x =
        atStart ? segmentStartValue : (atEnd ? segmentEndValue : offset * slope + intercept);
    // A flat segment has nothing new to deliver; the segment that produced x decides.
    const bool flat = slope == 0.0;
    // The first segment is set up only at offset 0, so each block is evaluated from offset 0
    // first; reaching a segment's end loads the next one.
    if (offset == 0 || atEnd)
        advanceSegment();
    if (flat)
        return false;
    // With granularity 8, offset 16 may deliver while offset 17 delivers only as a segment end; a
    // null or zero granularity leaves only segment ends.
    const bool onGrid = granularity && *granularity != 0 && offset % *granularity == 0;
    if (!onGrid && !atStart && !atEnd)
        return false;
    if (x == lastValue)
        return false;
    lastValue = x;
    if (value)
        *value = x;
    return true;
}

void CVSTParamUpdateQueue::advanceSegment()
{
    int32_t pointOffset = 0;
    double pointValue = 0.0;
    if (!readPoint(readPosition, pointOffset, pointValue))
    {
        holdLastValue();
        return;
    }
    // A first point at offset 0 opens the block's first segment with its value; any other point
    // closes a segment from the previous end.
    if (readPosition > 0 || pointOffset > 0)
    {
        segmentStartOffset = lastSegment ? 0 : segmentEndOffset;
        lastSegment = false;
        segmentStartValue = segmentEndValue;
        segmentEndOffset = pointOffset;
        segmentEndValue = pointValue;
    }
    else
    {
        segmentStartOffset = 0;
        segmentStartValue = pointValue;
        segmentEndOffset = blockSamples;
        segmentEndValue = pointValue;
        // For points (0, 0.2) and (63, 0.8) in a 64-sample block, the segment runs from 0.2 at 0
        // to 0.8 at 63 and, ending on the last sample, is marked last.
        if (queue->getPointCount() > 1)
            readPoint(++readPosition, segmentEndOffset, segmentEndValue);
    }
    if (blockSamples == segmentEndOffset + 1)
        lastSegment = true;
    ++readPosition;
    const auto span = static_cast<float>(segmentEndOffset - segmentStartOffset);
    // A zero-length segment gets slope 0 and so counts as flat.
    slope = span != 0.0f ? (segmentEndValue - segmentStartValue) / span : 0.0;
    intercept = segmentStartValue - segmentStartOffset * slope;
}

void CVSTParamUpdateQueue::holdLastValue()
{
    // Past the host's last point the value stays; extending the last slope would overshoot.
    const int32_t lastOffset = blockSamples - 1;
    if (segmentEndOffset >= lastOffset)
        return;
    segmentStartOffset = segmentEndOffset;
    segmentStartValue = segmentEndValue;
    segmentEndOffset = lastOffset;
    lastSegment = true;
    slope = 0.0;
    intercept = segmentEndValue;
}

bool CVSTParamUpdateQueue::readPoint(int32_t index, int32_t& offset, double& value)
{
    ParamValue pointValue = 0.0;
    int32 pointOffset = 0;
    // On failure the outputs keep their previous values.
    if (!queue || queue->getPoint(index, pointOffset, pointValue) != kResultOk)
        return false;
    offset = pointOffset;
    value = pointValue;
    return true;
}
