// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/Vst3BundleRenderer.h"

#include "host/vst3/sdk/BlockParameterChanges.h"

#include "public.sdk/source/common/memorystream.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
// Steps beyond this count are read as plain numbers without asking for every step's text.
constexpr int32 maxNamedSteps = 64;

// Each 16-bit unit is encoded on its own: below 0x80 it takes one byte, below 0x800 two bytes,
// otherwise three. For example, 0xE9 becomes 0xC3 0xA9. A null pointer gives an empty string.
std::string utf8Of(const char16* text)
{
    std::string result;
    for (; text && *text; ++text)
    {
        const auto unit = static_cast<uint32_t>(*text);
        if (unit < 0x80)
            result += static_cast<char>(unit);
        else if (unit < 0x800)
        {
            result += static_cast<char>(0xC0 | (unit >> 6));
            result += static_cast<char>(0x80 | (unit & 0x3F));
        }
        else
        {
            result += static_cast<char>(0xE0 | (unit >> 12));
            result += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
            result += static_cast<char>(0x80 | (unit & 0x3F));
        }
    }
    return result;
}

// True when strtod reads a number and only spaces follow it. "12.5 " counts as a number; "1/4",
// "OFF" and empty text do not.
bool isNumber(const std::string& text)
{
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (end == text.c_str())
        return false;
    while (*end == ' ')
        ++end;
    return *end == '\0';
}

} // namespace

std::unique_ptr<Vst3BundleRenderer> Vst3BundleRenderer::load(const std::string& bundlePath,
                                                             std::string& error)
{
    // The constructor is private, so the renderer is created with new rather than make_unique.
    std::unique_ptr<Vst3BundleRenderer> renderer(new Vst3BundleRenderer);
    // On any failure, error has already been set by the bundle or the effect, and the partly built
    // renderer is destroyed.
    if (!renderer->bundle.open(bundlePath, error) || !renderer->createInstance(error))
        return nullptr;
    return renderer;
}

Vst3BundleRenderer::~Vst3BundleRenderer()
{
    // The instance is released before the members are destroyed, while bundle still holds the
    // library open.
    effect.release();
}

bool Vst3BundleRenderer::createInstance(std::string& error)
{
    if (!effect.create(bundle, hostContext, error))
        return false;
    // The ids are read once, in the controller's index order. They form the position-to-id map
    // that every later call uses.
    for (int32 index = 0; index < effect.controller->getParameterCount(); ++index)
    {
        ParameterInfo info{};
        effect.controller->getParameterInfo(index, info);
        parameterIds.push_back(info.id);
    }
    return true;
}

ControlDescription Vst3BundleRenderer::describeParameter(int32 index) const
{
    ParameterInfo info{};
    effect.controller->getParameterInfo(index, info);
    ControlDescription control;
    control.position = static_cast<uint32_t>(index);
    control.id = info.id;
    control.name = utf8Of(info.title);
    control.units = utf8Of(info.units);
    // The range and default come from the controller's own normalized-to-plain mapping, so they
    // follow whatever taper it applies.
    control.minValue = effect.controller->normalizedParamToPlain(info.id, 0.0);
    control.maxValue = effect.controller->normalizedParamToPlain(info.id, 1.0);
    control.defaultValue =
        effect.controller->normalizedParamToPlain(info.id, info.defaultNormalizedValue);
    // A step count of zero or less means a continuous parameter.
    if (info.stepCount <= 0)
    {
        control.kind = ControlValueKind::floating;
        control.valueLabels = labelsOfWholeValues(info.id, control);
        return control;
    }
    control.kind = ControlValueKind::integer;
    // Above 64 steps, the control stays an integer without asking for any step texts.
    if (info.stepCount > maxNamedSteps)
        return control;
    // Steps whose texts are words rather than numbers make a list of items.
    std::vector<std::string> stepTexts;
    bool allNumbers = true;
    // This asks for stepCount + 1 texts, at normalized value step/stepCount. With stepCount 2,
    // those values are 0, 0.5 and 1.
    for (int32 step = 0; step <= info.stepCount; ++step)
    {
        String128 text{};
        effect.controller->getParamStringByValue(
            info.id, static_cast<double>(step) / static_cast<double>(info.stepCount), text);
        stepTexts.push_back(utf8Of(text));
        allNumbers = allNumbers && isNumber(stepTexts.back());
    }
    // A single non-numeric text makes the whole control an enumeration. It is a switch only when
    // there are exactly two items, "OFF" then "ON".
    if (!allNumbers)
    {
        control.kind = ControlValueKind::enumeration;
        control.items = std::move(stepTexts);
        control.isSwitch =
            control.items.size() == 2 && control.items[0] == "OFF" && control.items[1] == "ON";
    }
    return control;
}

// A continuous parameter that shows its whole values as words (note values) takes those words
// as well as numbers; one that shows numbers gets no labels.
std::vector<std::string>
Vst3BundleRenderer::labelsOfWholeValues(ParamID id, const ControlDescription& control) const
{
    const double span = control.maxValue - control.minValue;
    // Only spans from 1 to 64 are probed. A range from 0 to 3 asks for the texts of plain values
    // 0, 1, 2 and 3.
    if (span < 1.0 || span > maxNamedSteps)
        return {};
    std::vector<std::string> labels;
    for (int32 step = 0; step <= static_cast<int32>(span); ++step)
    {
        String128 text{};
        const double plain = control.minValue + static_cast<double>(step);
        effect.controller->getParamStringByValue(
            id, effect.controller->plainParamToNormalized(id, plain), text);
        labels.push_back(utf8Of(text));
        // The first numeric text drops every label, so mixed controls get none.
        if (isNumber(labels.back()))
            return {};
    }
    return labels;
}

std::vector<ControlDescription> Vst3BundleRenderer::describeControls() const
{
    std::vector<ControlDescription> controls;
    // Each control is described anew from the controller on every call; nothing is cached.
    for (int32 index = 0; index < static_cast<int32>(parameterIds.size()); ++index)
        controls.push_back(describeParameter(index));
    return controls;
}

bool Vst3BundleRenderer::activate(const RenderSetup& setup, std::string& error)
{
    SpeakerArrangement stereoIn = SpeakerArr::kStereo;
    SpeakerArrangement stereoOut = SpeakerArr::kStereo;
    ProcessSetup processSetup{kOffline, kSample32, setup.maxBlockFrames,
                              static_cast<double>(setup.sampleRate)};
    // The bus arrangement and processing setup must both be accepted before the component is
    // activated and processing is started.
    if (effect.processor->setBusArrangements(&stereoIn, 1, &stereoOut, 1) != kResultTrue ||
        effect.processor->setupProcessing(processSetup) != kResultOk)
    {
        error = "the effect refused stereo 32-bit processing at " +
                std::to_string(setup.sampleRate) + " Hz";
        return false;
    }
    effect.component->setActive(true);
    effect.startProcessing();
    return true;
}

// Hands the tempo over first and the control values after it (synced note values are limited
// against the tempo), in empty blocks, then restarts processing so that every smoother
// starts at its control's value instead of gliding from the default.
void Vst3BundleRenderer::primeWithSetup(const RenderSetup& setup)
{
    BlockParameterChanges changes(static_cast<int32>(parameterIds.size()));
    for (const ControlValue& value : setup.controlValues)
    {
        // Values whose position lies beyond the parameter list are skipped.
        if (value.position >= parameterIds.size())
            continue;
        const ParamID id = parameterIds[value.position];
        const ParamValue normalized =
            effect.controller->plainParamToNormalized(id, value.plainValue);
        // The controller is set as well, so it reports the same values the processor receives.
        effect.controller->setParamNormalized(id, normalized);
        changes.add(id, normalized);
    }
    // A one-sample buffer serves as both channels of input and output, giving the zero-frame
    // blocks non-null pointers.
    std::array<float, 1> silence{};
    std::array<float*, 2> channels{silence.data(), silence.data()};
    processBlock(channels.data(), channels.data(), 0, nullptr);
    processBlock(channels.data(), channels.data(), 0, &changes);
    // Processing is turned off, the component deactivated and reactivated, then processing turned
    // on again. This is the nesting that VST3 requires around activation.
    effect.processor->setProcessing(false);
    effect.component->setActive(false);
    effect.component->setActive(true);
    effect.processor->setProcessing(true);
}

bool Vst3BundleRenderer::start(const RenderSetup& setup, std::string& error)
{
    // Bad sizes are rejected before the effect is touched.
    if (setup.sampleRate <= 0 || setup.maxBlockFrames <= 0)
    {
        error = "the sample rate and block size must be positive";
        return false;
    }
    // The context is reset, so projectTimeSamples starts at zero on every start.
    context = ProcessContext{};
    context.sampleRate = setup.sampleRate;
    hasTempo = setup.tempoBpm.has_value();
    // Without a tempo, no process context is passed to the effect at all.
    if (hasTempo)
    {
        context.tempo = *setup.tempoBpm;
        context.state = ProcessContext::kTempoValid | ProcessContext::kPlaying;
    }
    if (!activate(setup, error))
        return false;
    primeWithSetup(setup);
    return true;
}

tresult Vst3BundleRenderer::processBlock(float** inputs, float** outputs, int32 frames,
                                         IParameterChanges* changes)
{
    const tresult result = effect.processStereo(inputs, outputs, frames, kOffline, changes, nullptr,
                                                hasTempo ? &context : nullptr);
    // Time advances even after a failed block. The zero-frame priming blocks leave it at zero.
    context.projectTimeSamples += frames;
    return result;
}

bool Vst3BundleRenderer::process(float** inputs, float** outputs, int32_t frames)
{
    // Parameter changes are sent only while priming, so rendered blocks carry none.
    return processBlock(inputs, outputs, frames, nullptr) == kResultOk;
}

double Vst3BundleRenderer::plainFromNormalized(uint32_t position, double normalized) const
{
    // An out-of-range position gives 0.0, as it does in normalizedFromPlain.
    if (position >= parameterIds.size())
        return 0.0;
    return effect.controller->normalizedParamToPlain(parameterIds[position], normalized);
}

double Vst3BundleRenderer::normalizedFromPlain(uint32_t position, double plainValue) const
{
    if (position >= parameterIds.size())
        return 0.0;
    return effect.controller->plainParamToNormalized(parameterIds[position], plainValue);
}

bool Vst3BundleRenderer::readStateFile(const std::string& path, std::string& error)
{
    std::ifstream file(path, std::ios::binary);
    // The whole file is read into memory. A file that cannot be opened leaves failbit set without
    // eof, so it is reported as a read error below.
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    // Reading to the end sets eofbit together with failbit, so only a failure without eof counts
    // as an error.
    if (!file.good() && !file.eof())
    {
        error = "cannot read the state file \"" + path + "\"";
        return false;
    }
    // Two separate streams over the same bytes let each reader start at position zero. The
    // component reads the record first, then the controller takes the same bytes as component
    // state. An empty file is refused.
    MemoryStream componentStream(bytes.data(), static_cast<TSize>(bytes.size()));
    MemoryStream controllerStream(bytes.data(), static_cast<TSize>(bytes.size()));
    if (bytes.empty() || effect.component->setState(&componentStream) != kResultOk ||
        effect.controller->setComponentState(&controllerStream) != kResultOk)
    {
        error = "the effect refused the state in \"" + path + "\"";
        return false;
    }
    return true;
}

bool Vst3BundleRenderer::writeStateFile(const std::string& path, std::string& error)
{
    MemoryStream stream;
    // Only the component state is written, which is the record readStateFile hands to both
    // component and controller.
    if (effect.component->getState(&stream) != kResultOk)
    {
        error = "the effect gave no state";
        return false;
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(stream.getData(), static_cast<std::streamsize>(stream.getSize()));
    file.close();
    // The stream is checked after close, so a failure while flushing is also reported.
    if (!file)
    {
        error = "cannot write the state file \"" + path + "\"";
        return false;
    }
    return true;
}
