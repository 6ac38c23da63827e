// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StereoDelayPlugIn.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/DenormalGuard.h"
#include "core/RelaxedAtomic.h"
#include "core/UserFolders.h"
#include "dsp/NoteTables.h"

namespace
{
using ZarnikCore::DelayEngine;

constexpr double kEchoBufferSeconds = 8.0;
constexpr double kMaxSyncedDelaySeconds = 4.0;
constexpr double kMinHostTempoBpm = 10.0;
constexpr double kMaxHostTempoBpm = 400.0;
// Keeps the 8-second echo buffers within int32 indexing.
constexpr int32_t kMaxSampleRate = 1536000;
// Smoothing times are single-precision milliseconds scaled to seconds.
const double kDelayGlideSeconds = 1000.0 * static_cast<double>(0.001f);
const double kLevelGlideSeconds = 50.0 * static_cast<double>(0.001f);
constexpr double kGlideSettledDistance = 0.001;
constexpr int32_t kSleepDisabledDb = -120;
constexpr double kSleepDisabledThreshold = 1e-6; // 10^(-120 / 20)
const double kReverseLevel = std::pow(10.0, -4.8);

int32_t firstAudibleFrame(const DelayEngine& engine, const float* inLeft, const float* inRight,
                          int32_t frames)
{
    return engine.firstAudibleFrame(inLeft, inRight, frames);
}

int32_t firstAudibleFrame(const DelayEngine& engine, const double* inLeft, const double* inRight,
                          int32_t frames)
{
    int32_t frame = 0;
    while (frame < frames && !engine.inputAudible(inLeft[frame], inRight[frame]))
        ++frame;
    return frame;
}

double decibelsToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

int32_t engineOutputMode(uint32_t controlValue)
{
    switch (controlValue)
    {
    case 1:
        return DelayEngine::midSide;
    case 2:
        return DelayEngine::pingPong;
    default:
        return DelayEngine::normal;
    }
}

bool isSwitchOn(const uint32_t& control)
{
    return loadRelaxed(control) == 1;
}

template <typename Value> double loadAsDouble(const Value& control)
{
    return static_cast<double>(loadRelaxed(control));
}
} // namespace

StereoDelayPlugIn::StereoDelayPlugIn()
{
    for (const ControlDefinition& definition : controlDefinitions())
        reactionsById[definition.controlId] = definition.reaction;
    initControls();

    pluginName = "MurmexDelay";
    isSynth = false;
    wantsAllMidi = false;
    wantsBufferProcessing = true;
    acceptsDoubleBuffers = true;
    hasCustomEditor = true;
    m_ctrlOutputMode = 0;
    m_ctrlPower = 1;
    hostTempo = 60.0;
    editorScale = 0.0;

    prefsFilePath = UserFolders::prefsFilePath();
    presetsFolderPath = UserFolders::presetsFolderPath();
}

StereoDelayPlugIn::~StereoDelayPlugIn() = default;

bool StereoDelayPlugIn::initControls()
{
    if (!controlList.empty())
        return true;
    const std::span<const ControlDefinition> definitions = controlDefinitions();
    for (size_t position = 0; position < definitions.size(); ++position)
        appendControl(definitions[position], position);
    finishControlSetup();
    return true;
}

void StereoDelayPlugIn::appendControl(const ControlDefinition& definition, size_t position)
{
    ControlRecord record;
    record.controlType = definition.controlType;
    record.controlId = definition.controlId;
    record.minValue = definition.minValue;
    record.maxValue = definition.maxValue;
    record.voltOctaveScale = definition.voltOctaveScale;
    record.displayPrecision = 2;
    record.displayFlag = definition.controlType == kControlTypeNormal ? 1 : 0;
    record.uiIndex = static_cast<int32_t>(position);
    record.presetValues[0] = definition.defaultValue;
    ControlRecord::copyText(record.name, definition.name);
    ControlRecord::copyText(record.units, definition.units);
    ControlRecord::copyText(record.variableName, definition.variableName);
    ControlRecord::copyText(record.enumList,
                            definition.enumList ? definition.enumList : "SEL1,SEL2,SEL3");

    const float value = definition.defaultValue;
    std::visit(
        [&](auto member)
        {
            using Value = std::remove_reference_t<decltype(this->*member)>;
            this->*member = static_cast<Value>(value);
            if constexpr (std::is_same_v<Value, int32_t>)
            {
                record.dataType = kControlDataInt;
                record.defaultInt = value;
                record.boundInt = &(this->*member);
            }
            else if constexpr (std::is_same_v<Value, float>)
            {
                record.dataType = kControlDataFloat;
                record.defaultFloat = value;
                record.boundFloat = &(this->*member);
            }
            else if constexpr (std::is_same_v<Value, double>)
            {
                record.dataType = kControlDataDouble;
                record.defaultDouble = value;
                record.boundDouble = &(this->*member);
            }
            else
            {
                record.dataType = kControlDataEnum;
                record.defaultEnum = value;
                record.boundEnum = &(this->*member);
            }
        },
        definition.member);
    controlList.append(record);
}

bool StereoDelayPlugIn::controlChanged(uint32_t controlId)
{
    if (controlId < reactionsById.size() && reactionsById[controlId])
        (this->*reactionsById[controlId])();
    return true;
}

bool StereoDelayPlugIn::prepareToProcess()
{
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate)
        return false;
    const double fs = sampleRate;
    delayLeftSmoother.prepare(fs, kDelayGlideSeconds, loadAsDouble(m_ctrlDelayMS));
    delayRightSmoother.prepare(fs, kDelayGlideSeconds, loadAsDouble(m_ctrlRightDelayMS));
    outputGainSmoother.prepare(fs, kLevelGlideSeconds, loadAsDouble(m_ctrlOutputGain));
    inputGainSmoother.prepare(fs, kLevelGlideSeconds, loadAsDouble(m_ctrlInputGain));
    dryWetSmoother.prepare(fs, kLevelGlideSeconds, loadAsDouble(m_ctrlWetLevelPercent));

    engine.prepareEngine(static_cast<int32_t>(kEchoBufferSeconds * fs), fs);
    engine.clearLines();
    applyAllControls();
    return CPlugIn::prepareToProcess();
}

void StereoDelayPlugIn::applyAllControls()
{
    engine.tempoBpm = loadRelaxed(hostTempo);
    applySyncedDelays();
    engine.setOutputMode(engineOutputMode(loadRelaxed(m_ctrlOutputMode)));
    setupModulation();
    engine.setLfoWave(static_cast<int32_t>(loadRelaxed(m_ctrlLFOWave)));
    applyResonanceQ();
    applyHighCut();
    applyLowCut();
    applyReverse();
    applyFeedback();
    engine.wet = loadAsDouble(m_ctrlWetLevelPercent) / 100.0;
    applyDiffusion();
    applyDucking();
    applyGate();
    applyOverdrive();
    engine.outputGain = decibelsToGain(loadRelaxed(m_ctrlOutputGain));
    engine.inputGain = decibelsToGain(loadRelaxed(m_ctrlInputGain));
    applyModMix();
    applySleep();
    for (ZarnikCore::EchoLine* line : {&engine.left, &engine.right})
    {
        line->reverseTriggerLevel = kReverseLevel;
        line->reverseQuietLevel = kReverseLevel;
    }
    applyMidSideWidth();
}

bool StereoDelayPlugIn::processFrame(const float*, float*, uint32_t, uint32_t)
{
    advanceControlSmoothing();
    return true;
}

bool StereoDelayPlugIn::processSingleBuffer(const float* in, float* out, uint32_t, uint32_t,
                                            uint32_t count)
{
    if (in && out)
        std::copy_n(in, count, out);
    return true;
}

bool StereoDelayPlugIn::processBuffers(float** inputs, float** outputs, uint32_t channels,
                                       uint32_t frames)
{
    return processHostBuffers(inputs, outputs, channels, frames);
}

bool StereoDelayPlugIn::processDoubleBuffers(double** inputs, double** outputs, uint32_t channels,
                                             uint32_t frames)
{
    return processHostBuffers(inputs, outputs, channels, frames);
}

template <typename Sample>
bool StereoDelayPlugIn::processHostBuffers(Sample** inputs, Sample** outputs, uint32_t channels,
                                           uint32_t frames)
{
    if (!inputs || !outputs || !inputs[0] || !outputs[0])
        return false;
    DenormalGuard denormalGuard;
    applyPendingControlChanges();
    reactToHostTempo();
    processFrames(inputs, outputs, channels, frames);
    return true;
}

template <typename Sample>
void StereoDelayPlugIn::processFrames(Sample** inputs, Sample** outputs, uint32_t channels,
                                      uint32_t frames)
{
    const Sample* inLeft = inputs[0];
    const Sample* inRight = channels == 2 && inputs[1] ? inputs[1] : inLeft;
    Sample* outLeft = outputs[0];
    Sample* outRight = channels == 2 ? outputs[1] : nullptr;
    // Settled smoothers stay settled while their controls hold, which they do within a block.
    const bool gliding = !parameterSmoothingSettled();
    const bool mayFallAsleep = sleepAllowed();
    const bool powerOn = loadRelaxed(m_ctrlPower) != 0;
    uint32_t frame = 0;
    while (frame < frames)
    {
        // Sleep: with quiet input and a sleeping engine the frame is silent and nothing
        // advances; the first audible frame wakes the engine.
        if (mayFallAsleep && engine.asleep)
        {
            frame = writeSilenceUntilAudible(inLeft, inRight, outLeft, outRight, frame, frames);
            if (frame == frames)
                return;
        }
        const uint32_t chunk = std::min(frames - frame, chunkLimit(gliding, mayFallAsleep));
        if (gliding)
            advanceParameterSmoothing();
        processChunk(inLeft + frame, inRight + frame, outLeft + frame,
                     outRight ? outRight + frame : nullptr, chunk, powerOn);
        frame += chunk;
    }
}

uint32_t StereoDelayPlugIn::chunkLimit(bool gliding, bool mayFallAsleep) const
{
    if (gliding)
        return 1; // a glide moves the engine's settings every frame
    return static_cast<uint32_t>(mayFallAsleep ? engine.framesBeforePossibleSleep()
                                               : kMaxChunkFrames);
}

template <typename Sample>
void StereoDelayPlugIn::processChunk(const Sample* inLeft, const Sample* inRight, Sample* outLeft,
                                     Sample* outRight, uint32_t frames, bool powerOn)
{
    // Read every input before writing: the host may process in place.
    for (uint32_t i = 0; i < frames; ++i)
    {
        engine.input.left[i] = inLeft[i];
        engine.input.right[i] = inRight[i];
    }
    engine.processChunk(static_cast<int32_t>(frames));
    // Without power the outputs receive the input unchanged, while the engine still runs.
    const ZarnikCore::StereoChunk& result = powerOn ? engine.output : engine.input;
    for (uint32_t i = 0; i < frames; ++i)
        outLeft[i] = static_cast<Sample>(result.left[i]);
    if (outRight)
        for (uint32_t i = 0; i < frames; ++i)
            outRight[i] = static_cast<Sample>(result.right[i]);
}

template <typename Sample>
uint32_t StereoDelayPlugIn::writeSilenceUntilAudible(const Sample* inLeft, const Sample* inRight,
                                                     Sample* outLeft, Sample* outRight,
                                                     uint32_t frame, uint32_t frames) const
{
    const auto audible =
        frame + static_cast<uint32_t>(firstAudibleFrame(engine, inLeft + frame, inRight + frame,
                                                        static_cast<int32_t>(frames - frame)));
    std::fill(outLeft + frame, outLeft + audible, Sample{0});
    if (outRight)
        std::fill(outRight + frame, outRight + audible, Sample{0});
    return audible;
}

bool StereoDelayPlugIn::sleepAllowed() const
{
    return loadRelaxed(m_ctrlSuspendThreshold) > kSleepDisabledDb && loadRelaxed(m_ctrlPower) == 1;
}

void StereoDelayPlugIn::reactToHostTempo()
{
    const double tempo = hostTimeInfo.tempo;
    if (tempo == loadRelaxed(hostTempo) || !(tempo > kMinHostTempoBpm && tempo < kMaxHostTempoBpm))
        return;
    storeRelaxed(hostTempo, tempo);
    engine.tempoBpm = tempo;
    clampSyncedIndices();
    updateDelayTimes();
    setupModulation();
    tempoChangedForEditor.store(true, std::memory_order_release);
}

bool StereoDelayPlugIn::parameterSmoothingSettled() const
{
    const bool delaysLinked = isSwitchOn(m_ctrlDelayLink);
    const bool leftGlides = !isSwitchOn(m_ctrlLeftDelaySync);
    const bool rightGlides = !delaysLinked && !isSwitchOn(m_ctrlRightDelaySync);
    return (!leftGlides || delayLeftSmoother.isSettledAt(loadAsDouble(m_ctrlDelayMS))) &&
           (!rightGlides || delayRightSmoother.isSettledAt(loadAsDouble(m_ctrlRightDelayMS))) &&
           outputGainSmoother.isSettledAt(loadAsDouble(m_ctrlOutputGain)) &&
           inputGainSmoother.isSettledAt(loadAsDouble(m_ctrlInputGain)) &&
           dryWetSmoother.isSettledAt(loadAsDouble(m_ctrlWetLevelPercent));
}

void StereoDelayPlugIn::advanceParameterSmoothing()
{
    const bool delaysLinked = isSwitchOn(m_ctrlDelayLink);
    if (!isSwitchOn(m_ctrlLeftDelaySync))
    {
        const double targetMs = loadAsDouble(m_ctrlDelayMS);
        const double delayMs = delayLeftSmoother.step(targetMs);
        if (std::abs(delayMs - targetMs) > kGlideSettledDistance)
        {
            engine.left.setDelaySamples(millisecondsToSamples(delayMs));
            if (delaysLinked)
                engine.right.setDelaySamples(millisecondsToSamples(delayMs));
            engine.setGateCycles(engine.gateCycles);
        }
    }
    if (!delaysLinked && !isSwitchOn(m_ctrlRightDelaySync))
    {
        const double targetMs = loadAsDouble(m_ctrlRightDelayMS);
        const double delayMs = delayRightSmoother.step(targetMs);
        if (std::abs(delayMs - targetMs) > kGlideSettledDistance)
        {
            engine.right.setDelaySamples(millisecondsToSamples(delayMs));
            engine.setGateCycles(engine.gateCycles);
        }
    }

    const double outputTargetDb = loadAsDouble(m_ctrlOutputGain);
    const double outputDb = outputGainSmoother.step(outputTargetDb);
    if (std::abs(outputDb - outputTargetDb) > kGlideSettledDistance)
        engine.outputGain = decibelsToGain(outputDb);

    const double inputTargetDb = loadAsDouble(m_ctrlInputGain);
    const double inputDb = inputGainSmoother.step(inputTargetDb);
    if (std::abs(inputDb - inputTargetDb) > kGlideSettledDistance)
        engine.inputGain = decibelsToGain(inputDb);

    const double wetTargetPercent = loadAsDouble(m_ctrlWetLevelPercent);
    const double wetPercent = dryWetSmoother.step(wetTargetPercent);
    if (std::abs(wetPercent - wetTargetPercent) > kGlideSettledDistance)
        engine.wet = wetPercent / 100.0;
}

void StereoDelayPlugIn::setupModulation()
{
    const double rateHz = modulationRateHz();
    const double depth = loadAsDouble(m_ctrlModDepth) / 100.0;
    const double cutoffHz = loadAsDouble(m_ctrlModFreqCutoff);
    if (loadRelaxed(m_ctrlEffectPower) == 0)
    {
        engine.setModType(DelayEngine::modOff);
        return;
    }
    switch (loadRelaxed(m_ctrlEffect))
    {
    case 0:
        engine.setModType(DelayEngine::modLowPass);
        engine.sweptFilter.configure(cutoffHz, rateHz, depth);
        engine.setFilterQ(loadAsDouble(m_ctrlResonance) / 5.0);
        break;
    case 1:
        engine.setModType(DelayEngine::modNotch);
        engine.sweptFilter.configure(cutoffHz, rateHz, depth);
        engine.setFilterQ(cutoffHz / loadAsDouble(m_ctrlNotch));
        break;
    case 2:
        engine.setModType(DelayEngine::modHighPass);
        engine.sweptFilter.configure(cutoffHz, rateHz, depth);
        engine.setFilterQ(loadAsDouble(m_ctrlResonance) / 5.0);
        break;
    case 3:
        engine.setModType(DelayEngine::modPhaser);
        engine.phaser.configure(loadAsDouble(m_ctrlPhaserIntensity) / 100.0, rateHz, depth);
        break;
    case 4:
        engine.setModType(DelayEngine::modChorus);
        engine.chorus.configure(rateHz, depth);
        break;
    case 5:
        engine.setModType(DelayEngine::modVolume);
        engine.configureVolume(rateHz, depth);
        break;
    default:
        engine.setModType(DelayEngine::modOff);
        break;
    }
}

void StereoDelayPlugIn::clampSyncedIndices()
{
    const double beatsPerSecond = loadRelaxed(hostTempo) / 60.0;
    const auto reachable = static_cast<int32_t>(
        std::count_if(ZarnikCore::delayNoteTable.begin(), ZarnikCore::delayNoteTable.end(),
                      [beatsPerSecond](const ZarnikCore::DelayNote& note)
                      { return note.beats / beatsPerSecond <= kMaxSyncedDelaySeconds; }));
    // Written behind the host's back, so a value stored meanwhile by another thread must win.
    for (int32_t* syncedIndex : {&m_ctrlLeftSyncValue, &m_ctrlRightSyncValue})
    {
        std::atomic_ref<int32_t> index(*syncedIndex);
        int32_t current = index.load(std::memory_order_relaxed);
        while (current > reachable &&
               !index.compare_exchange_weak(current, reachable, std::memory_order_relaxed))
        {
        }
    }
}

void StereoDelayPlugIn::updateDelayTimes()
{
    const double leftSamples = isSwitchOn(m_ctrlLeftDelaySync)
                                   ? syncedDelaySamples(loadRelaxed(m_ctrlLeftSyncValue))
                                   : millisecondsToSamples(loadAsDouble(m_ctrlDelayMS));
    setLineDelay(engine.left, leftSamples);
    setLineDelay(engine.right, leftSamples);
    if (loadRelaxed(m_ctrlDelayLink) != 0)
        return;
    const double rightSamples = isSwitchOn(m_ctrlRightDelaySync)
                                    ? syncedDelaySamples(loadRelaxed(m_ctrlRightSyncValue))
                                    : millisecondsToSamples(loadAsDouble(m_ctrlRightDelayMS));
    setLineDelay(engine.right, rightSamples);
}

double StereoDelayPlugIn::syncedDelaySamples(int32_t index) const
{
    return sampleRate * 60.0 / engine.tempoBpm * ZarnikCore::delayNoteAt(index).beats;
}

double StereoDelayPlugIn::modulationRateHz() const
{
    if (!isSwitchOn(m_ctrlLFOSync))
        return loadRelaxed(m_ctrlModRate);
    return loadRelaxed(hostTempo) / 60.0 *
           ZarnikCore::lfoRateAt(loadRelaxed(m_ctrlModRateSynced)).cyclesPerBeat;
}

void* StereoDelayPlugIn::guiMessage(GuiMessage* msg)
{
    CPlugIn::guiMessage(msg);
    return nullptr;
}

const char* StereoDelayPlugIn::valueLabel(uint32_t controlId, int32_t value) const
{
    auto labelIn = [value](const auto& table) -> const char*
    {
        if (value < 0 || static_cast<size_t>(value) >= table.size())
            return nullptr;
        return table[static_cast<size_t>(value)].label;
    };
    if (controlId == kDelayLeftSyncedId || controlId == kDelayRightSyncedId)
        return labelIn(ZarnikCore::delayNoteTable);
    if (controlId == kModSyncedRateId)
        return labelIn(ZarnikCore::lfoRateTable);
    return nullptr;
}

void StereoDelayPlugIn::setLineDelay(ZarnikCore::EchoLine& line, double delaySamples)
{
    line.setDelaySamples(delaySamples);
    engine.setGateCycles(engine.gateCycles);
}

double StereoDelayPlugIn::millisecondsToSamples(double delayMs) const
{
    return sampleRate / 1000.0 * delayMs;
}

void StereoDelayPlugIn::applyFeedbackLeft()
{
    const double feedback = loadAsDouble(m_ctrlFeedbackLeft) / 100.0;
    engine.left.feedback = feedback;
    if (isSwitchOn(m_ctrlFeedbackLink))
        engine.right.feedback = feedback;
}

void StereoDelayPlugIn::applyFeedbackRight()
{
    if (!isSwitchOn(m_ctrlFeedbackLink))
        engine.right.feedback = loadAsDouble(m_ctrlFeedbackRight) / 100.0;
}

// Also restores a feedback the runaway guard has lowered.
void StereoDelayPlugIn::applyFeedback()
{
    const double feedbackLeft = loadAsDouble(m_ctrlFeedbackLeft) / 100.0;
    engine.left.feedback = feedbackLeft;
    engine.right.feedback =
        isSwitchOn(m_ctrlFeedbackLink) ? feedbackLeft : loadAsDouble(m_ctrlFeedbackRight) / 100.0;
}

void StereoDelayPlugIn::applyOutputMode()
{
    engine.setOutputMode(engineOutputMode(loadRelaxed(m_ctrlOutputMode)));
    applyFeedback();
}

void StereoDelayPlugIn::applyHighCut()
{
    engine.setHighCut(loadAsDouble(m_ctrlLPFCutoffHz));
}

void StereoDelayPlugIn::applyLowCut()
{
    engine.setLowCut(loadAsDouble(m_ctrlHPFCutoffHz));
}

void StereoDelayPlugIn::applyReverse()
{
    const double amount = loadAsDouble(m_ctrlReverseAmount) / 100.0;
    engine.left.reverseAmount = amount;
    engine.right.reverseAmount = amount;
}

void StereoDelayPlugIn::applyDiffusion()
{
    engine.setDiffusionAmount(loadAsDouble(m_ctrlDiffusionAmount) / 100.0);
}

void StereoDelayPlugIn::applyLfoWave()
{
    engine.setLfoWave(static_cast<int32_t>(loadRelaxed(m_ctrlLFOWave)));
    lfoWaveChangedForEditor.store(true, std::memory_order_release);
}

void StereoDelayPlugIn::applyModMix()
{
    engine.preMix = loadRelaxed(m_ctrlMixPosition) == 0;
}

// The resonance sets Q only for the swept low- and high-pass; the notch takes its Q from its
// bandwidth.
void StereoDelayPlugIn::applyResonanceQ()
{
    if (engine.modType == DelayEngine::modLowPass || engine.modType == DelayEngine::modHighPass)
        engine.setFilterQ(loadAsDouble(m_ctrlResonance) / 5.0);
}

void StereoDelayPlugIn::applyNotchQ()
{
    if (engine.modType == DelayEngine::modNotch)
        engine.setFilterQ(loadAsDouble(m_ctrlModFreqCutoff) / loadAsDouble(m_ctrlNotch));
}

void StereoDelayPlugIn::applyDucking()
{
    engine.ducking = loadAsDouble(m_ctrlDucking) / 100.0;
}

void StereoDelayPlugIn::applyOverdrive()
{
    engine.overdrive = loadAsDouble(m_ctrlSaturation) * DelayEngine::overdriveScale;
}

void StereoDelayPlugIn::applySyncedDelays()
{
    clampSyncedIndices();
    updateDelayTimes();
}

void StereoDelayPlugIn::applyMidSideWidth()
{
    engine.msWidth = loadAsDouble(m_ctrlMidSideWidth) / 100.0;
}

void StereoDelayPlugIn::applyGate()
{
    engine.setGateCycles(loadRelaxed(m_ctrlGateCount));
}

void StereoDelayPlugIn::applySleep()
{
    // The lowest setting is exactly the engine's "never sleeps" threshold: some C libraries'
    // pow lands an ulp above 10^-6, which would leave sleep detection running there.
    const int32_t thresholdDb = loadRelaxed(m_ctrlSuspendThreshold);
    inputSilenceThreshold =
        thresholdDb <= kSleepDisabledDb ? kSleepDisabledThreshold : decibelsToGain(thresholdDb);
    engine.sleepThreshold = inputSilenceThreshold;
}
