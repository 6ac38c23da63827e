// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <cstdint>

// One block's automation of one parameter as a piecewise-linear ramp the plug-in can read per
// sample, for plug-ins with sample-accurate controls. A value is delivered only when it changed
// and the offset lies on the ramp granularity or on a point of the host's queue.
class CVSTParamUpdateQueue
{
public:
    explicit CVSTParamUpdateQueue(const int32_t* granularity) : granularity(granularity) {}
    virtual ~CVSTParamUpdateQueue() = default;

    virtual Steinberg::Vst::ParamID parameterId();
    // Evaluates `offset` and places the cursor there.
    virtual bool valueAt(int32_t offset, double* value);
    // Evaluates the cursor and moves it on by one sample.
    virtual bool nextValue(double* value);

    void startBlock(int32_t blockSamples, Steinberg::Vst::IParamValueQueue* hostQueue);

private:
    bool evaluate(int32_t offset, double* value);
    void advanceSegment();
    void holdLastValue();
    bool readPoint(int32_t index, int32_t& offset, double& value);

    int32_t blockSamples = 0;
    double lastValue = 0.0;
    double slope = 1.0;
    double intercept = 0.0;
    const int32_t* granularity;
    int32_t readPosition = 0;
    Steinberg::Vst::IParamValueQueue* queue = nullptr;
    int32_t segmentStartOffset = 0;
    int32_t segmentEndOffset = 0;
    double segmentStartValue = 0.0;
    double segmentEndValue = 0.0;
    bool lastSegment = false;
    int32_t cursor = 0;
};
