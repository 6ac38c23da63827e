// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/PlugInRenderer.h"

#include "core/ControlCatalogue.h"
#include "core/ValueMapping.h"

#include <array>

PlugInRenderer::PlugInRenderer() : plugIn(std::make_unique<StereoDelayPlugIn>())
{
    plugIn->initialize();
}

std::vector<ControlDescription> PlugInRenderer::describeControls() const
{
    const auto controls = ControlCatalogue::controls();
    return {controls.begin(), controls.end()};
}

void PlugInRenderer::sendTimeInfo()
{
    if (!tempoBpm)
        return;
    timeInfo.tempo = *tempoBpm;
    timeInfo.seconds = static_cast<double>(timeInfo.samplePosition) / plugIn->sampleRate;
    HostMessage message;
    message.timeInfo = &timeInfo;
    plugIn->hostMessage(kHostMessageTimeInfo, &message);
}

// The plug-in takes a new tempo at the start of a block. An empty block before the controls
// are written lets the synced note values be limited against the tempo of the render rather
// than the plug-in's default tempo.
void PlugInRenderer::adoptTempo()
{
    sendTimeInfo();
    plugIn->prepareToProcess();
    std::array<float, 1> silence{};
    std::array<float*, 2> channels{silence.data(), silence.data()};
    plugIn->processBuffers(channels.data(), channels.data(), 2, 0);
}

bool PlugInRenderer::start(const RenderSetup& setup, std::string& error)
{
    if (setup.sampleRate <= 0)
    {
        error = "the sample rate must be positive";
        return false;
    }
    plugIn->sampleRate = setup.sampleRate;
    tempoBpm = setup.tempoBpm;
    timeInfo = HostTimeInfo{};
    if (tempoBpm)
        adoptTempo();
    for (const auto& value : setup.controlValues)
        plugIn->setControlValue(value.position, static_cast<float>(value.plainValue));
    // Preparing after the writes starts every smoother at its control's value.
    plugIn->prepareToProcess();
    return true;
}

bool PlugInRenderer::process(float** inputs, float** outputs, int32_t frames)
{
    sendTimeInfo();
    const bool processed =
        plugIn->processBuffers(inputs, outputs, 2, static_cast<uint32_t>(frames));
    timeInfo.samplePosition += static_cast<uint64_t>(frames);
    return processed;
}

double PlugInRenderer::plainFromNormalized(uint32_t position, double normalized) const
{
    return ValueMapping::controlPlainValue(*plugIn->controlArray[position],
                                           static_cast<float>(normalized), true);
}

double PlugInRenderer::normalizedFromPlain(uint32_t position, double plainValue) const
{
    return ValueMapping::normalizeControlValue(*plugIn->controlArray[position],
                                               static_cast<float>(plainValue), true);
}
