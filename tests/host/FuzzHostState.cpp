// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes loaded as a host state, on both sides of the component: no crash, every control and
// parameter stays inside its range, saving gives a complete record again and the effect still
// produces finite audio.
#include "HostTestSupport.h"

#include <cmath>
#include <cstdlib>

namespace
{

void require(bool condition)
{
    if (!condition)
        std::abort();
}

HostTest::HostedProcessor& hostedProcessor()
{
    static HostTest::HostedProcessor hosted(
        [] { return static_cast<CPlugIn*>(new StereoDelayPlugIn); });
    static const bool activated = (hosted.processor->setActive(true), true);
    (void)activated;
    return hosted;
}

void requireEverythingInRange(HostTest::HostedProcessor& hosted)
{
    const CPlugIn& plugIn = hosted.plugIn();
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
    {
        const ControlRecord& control = *plugIn.controlArray[position];
        const float value = plugIn.getControlValue(position);
        require(value >= control.minValue && value <= control.maxValue);
    }
    float x = 0.0f;
    float y = 0.0f;
    plugIn.getJoystick(&x, &y);
    require(x >= -1.0f && x <= 1.0f && y >= -1.0f && y <= 1.0f);
    for (Steinberg::int32 index = 0; index < hosted.processor->getParameterCount(); ++index)
    {
        Steinberg::Vst::ParameterInfo info{};
        hosted.processor->getParameterInfo(index, info);
        const double normalized = hosted.processor->getParamNormalized(info.id);
        require(normalized >= 0.0 && normalized <= 1.0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostTest::HostedProcessor& hosted = hostedProcessor();
    const std::vector<uint8_t> bytes(data, data + size);
    HostTest::loadState(*hosted.processor, bytes);
    HostTest::loadComponentState(*hosted.processor, bytes);
    requireEverythingInRange(hosted);
    // The record's fixed fields and a preset name of at most 1024 bytes.
    const size_t saved = HostTest::saveState(*hosted.processor).size();
    require(saved >= 168 && saved <= 168 + 1024);

    HostTest::StereoBlock block(32);
    block.fillInput();
    require(hosted.processor->process(block.data) == Steinberg::kResultOk);
    for (size_t i = 0; i < block.outLeft.size(); ++i)
        require(std::isfinite(block.outLeft[i]) && std::isfinite(block.outRight[i]));
    return 0;
}
