// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DelayEngine.h"

#include "dsp/Overdrive.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace ZarnikCore
{

namespace
{
// The level detectors' times. The level pass steps each pair in the order of its attack and
// release, which these fix.
struct DetectorTimes
{
    double attackMs;
    double releaseMs;

    constexpr EnvelopePair::AttackOrder order() const
    {
        return attackMs <= releaseMs ? EnvelopePair::AttackOrder::noSlowerThanRelease
                                     : EnvelopePair::AttackOrder::noFasterThanRelease;
    }
};
constexpr DetectorTimes inputDetectorTimes{0.1, 15.0};
constexpr DetectorTimes echoLevelDetectorTimes{20.0, 15.0};
constexpr DetectorTimes echoEnvelopeDetectorTimes{0.0, 15.0};
constexpr EnvelopePair::AttackOrder inputAttackOrder = inputDetectorTimes.order();
constexpr EnvelopePair::AttackOrder echoLevelAttackOrder = echoLevelDetectorTimes.order();
constexpr EnvelopePair::AttackOrder echoEnvelopeAttackOrder = echoEnvelopeDetectorTimes.order();

constexpr double feedbackFilterQ = 0.707;
constexpr double pingPongInputScale = 0.707;
constexpr double chorusMinDelayMs = 8.0;
constexpr double chorusMaxDelayMs = 30.0;
constexpr double modulationWetGain = 0.7;
constexpr double modulationDryGain = 0.7;
constexpr int32_t phaserStages = 6;
constexpr double gateStartDegrees = 10.0;
constexpr double gateOpenLevel = 0.99;
constexpr double volumeStartDegrees = 90.0;
constexpr double sleepDisabledBelow = 1e-6;
constexpr double lfoTableSteps = WaveTableLFO::tableSize;
constexpr int32_t displayLfoBandLimited = 0;
// The input level that arms the reverse playback and the echo envelope it waits for.
const double reverseLevel = std::pow(10.0, -4.8);

// LFO waveforms used here (0 sine, 1 triangle, 2 saw, 3 square, 4 soft square).
constexpr int32_t squareWave = 3;
constexpr int32_t softSquareWave = 4;
// The LFO shapes (triangle, sine, saw, square) as LFO waveforms.
constexpr std::array<int32_t, 4> waveformForShape = {1, 0, 2, 3};

// State-variable filter types of the swept filter per modulation type (-1: not a filter).
constexpr std::array<int32_t, 7> sweptFilterTypeForMod = {
    -1, FilterResponse::lowPass, FilterResponse::notch, FilterResponse::highPass, -1, -1, -1};

double meanOfLanes(__m128d pair)
{
    return (_mm_cvtsd_f64(_mm_unpackhi_pd(pair, pair)) + _mm_cvtsd_f64(pair)) * 0.5;
}

// Q from the resonance control (/5): 0..1 gives 0.707..4.0; the notch Q is cutoff / bandwidth.
constexpr double resonanceQSlope = 3.293;
constexpr double resonanceQBase = 0.707;
constexpr double minNotchQ = 0.05;
} // namespace

DelayEngine::DelayEngine()
{
    highCut.filterType = FilterResponse::lowPass;
    highCut.stageCount = 1;
    highCut.filterOrder = 2;
    highCut.reset();
    lowCut.filterType = FilterResponse::highPass;
    lowCut.stageCount = 1;
    lowCut.filterOrder = 2;
    lowCut.reset();

    volumeLfo.initialise();
    volumeLfo.unipolar = 1;
    volumeLfo.bandLimited = 1;
    for (WaveTableLFO* gateLfo : {&gateLfoLeft, &gateLfoRight})
    {
        gateLfo->initialise();
        gateLfo->waveform = softSquareWave;
        gateLfo->bandLimited = 1;
        gateLfo->unipolar = 1;
        gateLfo->amplitude = 1.0;
    }
    displayLfo.initialise();
    displayLfo.bandLimited = displayLfoBandLimited;
    for (EchoLine* line : {&left, &right})
    {
        line->reverseTriggerLevel = reverseLevel;
        line->reverseQuietLevel = reverseLevel;
    }
}

void DelayEngine::prepareEngine(int32_t bufferSamples, double sampleRateHz)
{
    sampleRate = sampleRateHz;
    left.allocate(bufferSamples);
    right.allocate(bufferSamples);

    highCut.setSampleRate(sampleRateHz);
    lowCut.setSampleRate(sampleRateHz);
    highCut.setParameters(highCutHz, feedbackFilterQ, 0.0);
    lowCut.setParameters(lowCutHz, feedbackFilterQ, 0.0);

    struct DetectorSetting
    {
        EnvelopeDetector DelayEngine::*detector;
        DetectorTimes times;
        bool decibels;
    };
    // All RMS with analog time constants.
    const DetectorSetting detectorSettings[] = {
        {&DelayEngine::inputDetectorLeft, inputDetectorTimes, false},
        {&DelayEngine::inputDetectorRight, inputDetectorTimes, false},
        {&DelayEngine::echoLevelDetectorLeft, echoLevelDetectorTimes, true},
        {&DelayEngine::echoLevelDetectorRight, echoLevelDetectorTimes, true},
        {&DelayEngine::echoEnvelopeDetectorLeft, echoEnvelopeDetectorTimes, false},
        {&DelayEngine::echoEnvelopeDetectorRight, echoEnvelopeDetectorTimes, false},
    };
    for (const DetectorSetting& setting : detectorSettings)
        (this->*setting.detector)
            .init(sampleRateHz, setting.times.attackMs, setting.times.releaseMs, true,
                  EnvelopeDetector::rootMeanSquare, setting.decibels);

    sweptFilter.prepare(sampleRateHz);
    phaser.prepare(sampleRateHz, phaserStages);
    phaser.wetGain = modulationWetGain;
    phaser.dryGain = modulationDryGain;
    phaser.logSweep = true;
    chorus.prepare(sampleRateHz, chorusMinDelayMs, chorusMaxDelayMs);
    chorus.wetGain = modulationWetGain;
    chorus.dryGain = modulationDryGain;

    ducker.initDetectors(sampleRateHz, 10.0, 100.0, true, EnvelopeDetector::rootMeanSquare);
    ducker.mode = DynamicsProcessor::compressor;
    ducker.ratio = 2.0;
    ducker.thresholdDb = 0.0;
    ducker.useSidechain = true;

    diffusion.prepare(sampleRateHz);

    for (WaveTableLFO* lfo : {&volumeLfo, &gateLfoLeft, &gateLfoRight, &displayLfo})
    {
        lfo->sampleRate = sampleRateHz;
        lfo->setRate(lfo->frequency);
    }
    asleep = true;
    quietSamples = 0;
}

void DelayEngine::clearLines()
{
    left.clear();
    right.clear();
    asleep = true;
    quietSamples = 0;
}

void DelayEngine::updateFeedbackSources()
{
    const bool filtered = lowCutActive || highCutActive;
    left.useFilteredFeedback = filtered;
    right.useFilteredFeedback = filtered;
}

void DelayEngine::setDelaySamples(double leftSamples, double rightSamples)
{
    left.setDelaySamples(leftSamples);
    right.setDelaySamples(rightSamples);
    updateGateRates();
}

void DelayEngine::setLeftDelaySamples(double samples)
{
    left.setDelaySamples(samples);
    updateGateRates();
}

void DelayEngine::setRightDelaySamples(double samples)
{
    right.setDelaySamples(samples);
    updateGateRates();
}

void DelayEngine::setFeedback(double leftAmount, double rightAmount)
{
    left.feedback = leftAmount;
    right.feedback = rightAmount;
}

void DelayEngine::setReverseAmount(double amount)
{
    left.reverseAmount = amount;
    right.reverseAmount = amount;
}

void DelayEngine::setOutputMode(OutputMode mode)
{
    outputMode = mode;
    left.crossInputMode = mode == OutputMode::pingPong;
    right.crossInputMode = mode == OutputMode::pingPong;
    updateFeedbackSources();
}

void DelayEngine::setHighCut(double hz)
{
    highCutHz = hz;
    highCut.setParameters(hz, feedbackFilterQ, 0.0);
    highCutActive = hz < highCutActiveBelowHz;
    updateFeedbackSources();
}

void DelayEngine::setLowCut(double hz)
{
    lowCutHz = hz;
    lowCut.setParameters(hz, feedbackFilterQ, 0.0);
    lowCutActive = hz > lowCutActiveAboveHz;
    updateFeedbackSources();
}

void DelayEngine::setGateCycles(int32_t n)
{
    if (gateCycles == 0)
    {
        gateLfoLeft.resetPhase(gateStartDegrees);
        gateLfoRight.resetPhase(gateStartDegrees);
    }
    gateCycles = n;
    if (n == 0)
    {
        gateStopping = true;
        return;
    }
    gateActive = true;
    gateStopping = false;
    bool anyGated = false;
    const std::array<std::pair<const EchoLine*, WaveTableLFO*>, 2> gated = {
        {{&left, &gateLfoLeft}, {&right, &gateLfoRight}}};
    for (const auto& [line, lfo] : gated)
    {
        if (line->delaySamples <= minGateDelaySamples)
            continue;
        anyGated = true;
        if (n > 0)
            lfo->setRate(n * sampleRate / line->delaySamples);
    }
    if (!anyGated)
        gateStopping = true;
}

void DelayEngine::stopGate()
{
    gateActive = false;
    for (WaveTableLFO* lfo : {&gateLfoLeft, &gateLfoRight})
    {
        lfo->frequency = 0.0;
        lfo->increment = 0.0;
    }
}

WaveTableLFO* DelayEngine::lfoForModType(Modulation type)
{
    switch (type)
    {
    case Modulation::lowPass:
    case Modulation::notch:
    case Modulation::highPass:
        return &sweptFilter.lfo;
    case Modulation::phaser:
        return &phaser.lfo;
    case Modulation::chorus:
        return &chorus.lfo;
    case Modulation::volume:
        return &volumeLfo;
    default:
        return nullptr;
    }
}

void DelayEngine::setModulation(Modulation type, const ModulationSettings& settings)
{
    setModType(type);
    switch (type)
    {
    case Modulation::lowPass:
    case Modulation::highPass:
        sweptFilter.configure(settings.cutoffHz, settings.rateHz, settings.depth);
        setResonance(settings.resonance);
        break;
    case Modulation::notch:
        sweptFilter.configure(settings.cutoffHz, settings.rateHz, settings.depth);
        setNotchWidth(settings.cutoffHz, settings.notchWidthHz);
        break;
    case Modulation::phaser:
        phaser.configure(settings.phaserIntensity, settings.rateHz, settings.depth);
        break;
    case Modulation::chorus:
        chorus.configure(settings.rateHz, settings.depth);
        break;
    case Modulation::volume:
        configureVolume(settings.rateHz, settings.depth);
        break;
    case Modulation::off:
        break;
    }
}

void DelayEngine::setModType(Modulation type)
{
    const int32_t filterType = sweptFilterTypeForMod[static_cast<size_t>(type)];
    if (filterType >= 0)
        sweptFilter.setFilterType(filterType);
    if (type == Modulation::volume && modType != Modulation::volume)
        volumeLfo.resetPhase(volumeStartDegrees);
    modType = type;
    activeLfo = lfoForModType(type);
    publishLfoPhase();
}

void DelayEngine::setResonance(double resonance)
{
    if (modType == Modulation::lowPass || modType == Modulation::highPass)
        setFilterQ(resonance / 5.0);
}

void DelayEngine::setNotchWidth(double cutoffHz, double widthHz)
{
    if (modType == Modulation::notch)
        setFilterQ(cutoffHz / widthHz);
}

void DelayEngine::setFilterQ(double x)
{
    if (modType == Modulation::notch)
        sweptFilter.q = std::max(minNotchQ, x);
    else if (modType == Modulation::lowPass || modType == Modulation::highPass)
        sweptFilter.q = resonanceQSlope * x + resonanceQBase;
}

void DelayEngine::setLfoShape(LfoShape shape)
{
    const auto index = static_cast<size_t>(shape);
    if (index >= waveformForShape.size())
        return;
    const int32_t waveform = waveformForShape[index];
    for (WaveTableLFO* lfo : {&sweptFilter.lfo, &phaser.lfo, &chorus.lfo, &displayLfo})
        lfo->waveform = waveform;
    publishedDisplayWaveform.store(waveform, std::memory_order_relaxed);
    // The tremolo uses a square with rounded edges so that it does not click.
    volumeLfo.waveform = waveform == squareWave ? softSquareWave : waveform;
}

void DelayEngine::setDiffusionAmount(double amount)
{
    diffusion.amount = amount;
    if (amount <= 0.0)
        diffusion.clear();
}

void DelayEngine::configureVolume(double rateHz, double depth)
{
    volumeLfo.setRate(rateHz);
    volumeLfo.amplitude = depth;
}

void DelayEngine::fillLfoPicture(double* values, int32_t count) const
{
    if (values == nullptr || count <= 0)
        return;
    // A private oscillator with the display's shape, so that the editor never reads what the
    // audio thread writes.
    WaveTableLFO picture;
    picture.bandLimited = displayLfoBandLimited;
    picture.waveform = publishedDisplayWaveform.load(std::memory_order_relaxed);
    for (int32_t i = 0; i < count; ++i)
        values[i] = picture.valueAtPhase(lfoTableSteps / count * i);
    if (picture.waveform == squareWave)
        values[0] = -1.0;
}

double DelayEngine::currentLfoPhase() const
{
    return publishedLfoPhase.load(std::memory_order_relaxed);
}

void DelayEngine::publishLfoPhase()
{
    const double phase = activeLfo != nullptr ? activeLfo->phase / lfoTableSteps : 0.0;
    publishedLfoPhase.store(phase, std::memory_order_relaxed);
}

void DelayEngine::processChunk(int32_t frames)
{
    frames = std::clamp(frames, 0, maxChunkFrames);
    applyInputGain(frames);
    bool mixed = false;
    if (echoesFeedBackWithinChunk())
        routeFrameByFrame(frames);
    else
    {
        const int32_t writeIndexLeft = left.writeIndex;
        const int32_t writeIndexRight = right.writeIndex;
        // The level pass waits on its detectors from frame to frame; a mix straight after the
        // lines, or the lines' own steps, fill those waits.
        mixed = mixFollowsLines();
        const bool stepTogether = mixed && linesStepWithLevels();
        if (!stepTogether)
            stepLines(frames);
        trackLevelsAndReverse(frames, writeIndexLeft, writeIndexRight, mixed,
                              stepTogether ? lineInputs(frames) : nullptr);
    }
    if (!mixed)
        applyFeedForwardEffects(frames);
    trackSleep(frames);
    applyOutputGain(frames);
}

void DelayEngine::processSample(double inL, double inR, double* outL, double* outR)
{
    input.left[0] = inL;
    input.right[0] = inR;
    processChunk(1);
    *outL = output().left[0];
    *outR = output().right[0];
}

void DelayEngine::applyInputGain(int32_t frames)
{
    // At unity gain the input is its own gained copy, bit for bit.
    if (inputGain == 1.0)
    {
        dry = &input;
        return;
    }
    for (int32_t i = 0; i < frames; ++i)
    {
        gainedInput.left[i] = input.left[i] * inputGain;
        gainedInput.right[i] = input.right[i] * inputGain;
    }
    dry = &gainedInput;
}

// Audible reverse mixes the reverse state into the line outputs, and a feedback above 1 lets
// the echo level lower it: then the levels must be measured frame by frame with the lines.
bool DelayEngine::echoesFeedBackWithinChunk() const
{
    return left.reverseAmount > 0.0 || right.reverseAmount > 0.0 || left.feedback > 1.0 ||
           right.feedback > 1.0;
}

void DelayEngine::routeFrameByFrame(int32_t frames)
{
    LevelRun levels = startLevelRun();
    for (int32_t i = 0; i < frames; ++i)
    {
        const double xL = dry->left[i];
        const double xR = dry->right[i];
        setInputLevel(measureInput(levels, xL, xR));
        if (lowCutActive || highCutActive)
            filterFeedback(xL, xR);
        route<true>(xL, xR, processed.left[i], processed.right[i]);
        setEchoLevels(measureEchoes(levels, left.pending, right.pending));
    }
    levels.store();
}

bool DelayEngine::linesStepSeparately() const
{
    return (outputMode == OutputMode::normal || outputMode == OutputMode::midSide) &&
           !lowCutActive && !highCutActive;
}

bool DelayEngine::linesStepWithLevels() const
{
    return wideLevelPass && linesStepSeparately() && left.stepsPlainly() && right.stepsPlainly() &&
           left.interpolates() == right.interpolates();
}

const StereoChunk* DelayEngine::lineInputs(int32_t frames)
{
    if (outputMode != OutputMode::midSide)
        return dry;
    for (int32_t i = 0; i < frames; ++i)
        std::tie(lineInput.left[i], lineInput.right[i]) =
            midSideLineInputs(dry->left[i], dry->right[i]);
    return &lineInput;
}

// The lines alone; their levels and reverse state follow in trackLevelsAndReverse.
void DelayEngine::stepLines(int32_t frames)
{
    if (!linesStepSeparately())
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            if (lowCutActive || highCutActive)
                filterFeedback(dry->left[i], dry->right[i]);
            route<false>(dry->left[i], dry->right[i], processed.left[i], processed.right[i]);
            delayed.left[i] = left.pending;
            delayed.right[i] = right.pending;
        }
        return;
    }
    const StereoChunk* recorded = lineInputs(frames);
    left.stepRun(recorded->left, processed.left, delayed.left, frames);
    right.stepRun(recorded->right, processed.right, delayed.right, frames);
}

bool DelayEngine::mixFollowsLines() const
{
    return !(overdrive > 0.0) && !(diffusion.amount > 0.0) && !(ducking > 0.0) && !gateActive &&
           modType == Modulation::off;
}

void DelayEngine::trackLevelsAndReverse(int32_t frames, int32_t writeIndexLeft,
                                        int32_t writeIndexRight, bool alsoMix,
                                        const StereoChunk* linesToStep)
{
    // Each frame's reverse update reads that frame's input level and the echo envelope
    // measured one frame before: the levels first, then the reverse state. The levels of
    // every frame are worked out only when a line's reverse state may change within the run.
    if (frames <= 0)
        return;
    LevelRun levels = startLevelRun();
    const bool flushTiny = !levels.staysNormalWithin(frames);
    // The first pass keeps no levels per frame: stores beside its loads could stall it when
    // their addresses happen to match in the low bits.
    const __m128d echoMeanSquares =
        linesToStep != nullptr ? stepLinesAndMeasure(levels, flushTiny, frames, *linesToStep)
        : alsoMix              ? levelPass<true, false>(levels, flushTiny, frames, nullptr, nullptr)
                  : levelPass<false, false>(levels, flushTiny, frames, nullptr, nullptr);
    levels.input.settleLevels();
    levels.echoEnvelope.settleLevels();
    const double inputFloor = levels.input.meanLevelFloor();
    const double envelopeFloor = levels.echoEnvelope.meanLevelFloor();
    const bool leftSkipped = left.skipRunAboveFloors(inputFloor, envelopeFloor, frames);
    const bool rightSkipped = right.skipRunAboveFloors(inputFloor, envelopeFloor, frames);
    if (!leftSkipped || !rightSkipped)
    {
        // The same pass again from the same start (the detectors keep it until the levels are
        // stored below), keeping each frame's mean squares.
        alignas(16) __m128d inputMeanSquares[maxChunkFrames];
        alignas(16) __m128d envelopeMeanSquares[maxChunkFrames];
        LevelRun replay = startLevelRun();
        levelPass<false, true>(replay, flushTiny, frames, inputMeanSquares, envelopeMeanSquares);
        alignas(16) double inputLevels[maxChunkFrames];
        alignas(16) double envelopesLeft[maxChunkFrames + 1];
        alignas(16) double envelopesRight[maxChunkFrames + 1];
        envelopesLeft[0] = left.echoEnvelope;
        envelopesRight[0] = right.echoEnvelope;
        for (int32_t i = 0; i < frames; ++i)
        {
            inputLevels[i] = meanOfLanes(_mm_sqrt_pd(inputMeanSquares[i]));
            envelopesLeft[i + 1] = envelopesRight[i + 1] =
                meanOfLanes(_mm_sqrt_pd(envelopeMeanSquares[i]));
        }
        if (!leftSkipped)
            left.trackReverseRun(inputLevels, envelopesLeft, writeIndexLeft, frames);
        if (!rightSkipped)
            right.trackReverseRun(inputLevels, envelopesRight, writeIndexRight, frames);
    }
    levels.store();
    setInputLevel(meanOfLanes(levels.input.levels()));
    setEchoLevels({echoMeanSquares, meanOfLanes(levels.echoEnvelope.levels())});
}

template <bool mixing, bool keeping>
__m128d DelayEngine::levelPass(LevelRun& levels, bool flushTiny, int32_t frames,
                               __m128d* inputMeanSquares, __m128d* envelopeMeanSquares)
{
    if (wideLevelPass)
        return flushTiny
                   ? measureLevelsWide<true, mixing, keeping>(levels, frames, inputMeanSquares,
                                                              envelopeMeanSquares)
                   : measureLevelsWide<false, mixing, keeping>(levels, frames, inputMeanSquares,
                                                               envelopeMeanSquares);
    return flushTiny ? measureLevels<true, mixing, keeping>(levels, frames, inputMeanSquares,
                                                            envelopeMeanSquares)
                     : measureLevels<false, mixing, keeping>(levels, frames, inputMeanSquares,
                                                             envelopeMeanSquares);
}

template <bool flushTiny, bool mixing, bool keeping>
__m128d DelayEngine::measureLevels(LevelRun& levels, int32_t frames, __m128d* inputMeanSquares,
                                   __m128d* envelopeMeanSquares)
{
    const MixPair gains = mixPair();
    __m128d echoMeanSquares = _mm_setzero_pd();
    for (int32_t i = 0; i < frames; ++i)
    {
        // The six detectors are all RMS: each sample is squared once for them.
        const __m128d x = framePair(*dry, i);
        if constexpr (mixing)
        {
            storeMix(i, framePair(processed, i), x, gains);
        }
        const __m128d echo = framePair(delayed, i);
        const __m128d echoSquares = echo * echo;
        const __m128d inputMeanSquare =
            levels.input.trackRectifiedInOrder<inputAttackOrder, flushTiny>(x * x);
        echoMeanSquares =
            levels.echoLevel.trackRectifiedInOrder<echoLevelAttackOrder, flushTiny>(echoSquares);
        const __m128d envelopeMeanSquare =
            levels.echoEnvelope.trackRectifiedInOrder<echoEnvelopeAttackOrder, flushTiny>(
                echoSquares);
        if constexpr (keeping)
        {
            inputMeanSquares[i] = inputMeanSquare;
            envelopeMeanSquares[i] = envelopeMeanSquare;
        }
    }
    return echoMeanSquares;
}

template <bool flushTiny, bool mixing, bool keeping>
__m128d DelayEngine::measureLevelsWide(LevelRun& levels, int32_t frames, __m128d* inputMeanSquares,
                                       __m128d* envelopeMeanSquares)
{
    const MixPair gains = mixPair();
    EnvelopePair input = levels.input;
    EnvelopeQuad echoes(levels.echoLevel, levels.echoEnvelope);
    __m256d echoMeanSquares = _mm256_setzero_pd();
    for (int32_t i = 0; i < frames; ++i)
    {
        const __m128d x = framePair(*dry, i);
        if constexpr (mixing)
        {
            storeMix(i, framePair(processed, i), x, gains);
        }
        const __m128d echo = framePair(delayed, i);
        const __m128d inputMeanSquare =
            input.trackRectifiedInOrder<inputAttackOrder, flushTiny>(x * x);
        echoMeanSquares = echoes.trackRectified<flushTiny>(echo * echo);
        if constexpr (keeping)
        {
            inputMeanSquares[i] = inputMeanSquare;
            envelopeMeanSquares[i] = EnvelopeQuad::highHalf(echoMeanSquares);
        }
    }
    levels.input.continueFrom(input);
    echoes.store(levels.echoLevel, levels.echoEnvelope);
    return EnvelopeQuad::lowHalf(echoMeanSquares);
}

__m128d DelayEngine::stepLinesAndMeasure(LevelRun& levels, bool flushTiny, int32_t frames,
                                         const StereoChunk& recorded)
{
    const bool interpolated = left.interpolates();
    if (flushTiny)
        return interpolated ? stepLinesAndMeasureWide<true, true>(levels, frames, recorded)
                            : stepLinesAndMeasureWide<true, false>(levels, frames, recorded);
    return interpolated ? stepLinesAndMeasureWide<false, true>(levels, frames, recorded)
                        : stepLinesAndMeasureWide<false, false>(levels, frames, recorded);
}

template <bool flushTiny, bool interpolated>
__m128d DelayEngine::stepLinesAndMeasureWide(LevelRun& levels, int32_t frames,
                                             const StereoChunk& recorded)
{
    const MixPair gains = mixPair();
    const __m128d feedbacks = _mm_set_pd(right.feedback, left.feedback);
    const __m128d newerWeights =
        _mm_set_pd(1.0 - right.delayFraction(), 1.0 - left.delayFraction());
    const __m128d olderWeights = _mm_set_pd(right.delayFraction(), left.delayFraction());
    EnvelopePair input = levels.input;
    EnvelopeQuad echoes(levels.echoLevel, levels.echoEnvelope);
    __m256d echoMeanSquares = _mm256_setzero_pd();
    // The lines' states in registers, the left line in the low lane, as recordAndRead keeps
    // one line's: each frame outputs `next`, records it times the feedback plus the input and
    // reads the next one.
    double* const samplesLeft = left.buffer;
    double* const samplesRight = right.buffer;
    const int32_t lengthLeft = left.size;
    const int32_t lengthRight = right.size;
    int32_t writeLeft = left.writeIndex;
    int32_t writeRight = right.writeIndex;
    int32_t readLeft = left.readIndex;
    int32_t readRight = right.readIndex;
    __m128d next = _mm_set_pd(right.pending, left.pending);
    for (int32_t i = 0; i < frames;)
    {
        // A stretch in which no index of either line wraps.
        const int32_t newerLeft = left.indexAfter(readLeft);
        const int32_t newerRight = right.indexAfter(readRight);
        const int32_t stretch =
            std::min({frames - i, lengthLeft - writeLeft, lengthLeft - newerLeft,
                      lengthRight - writeRight, lengthRight - newerRight});
        double* const recordLeft = samplesLeft + writeLeft;
        double* const recordRight = samplesRight + writeRight;
        const double* const readsLeft = samplesLeft + newerLeft;
        const double* const readsRight = samplesRight + newerRight;
        __m128d older = interpolated ? _mm_set_pd(samplesRight[readRight], samplesLeft[readLeft])
                                     : _mm_setzero_pd();
        for (int32_t k = 0; k < stretch; ++k, ++i)
        {
            const __m128d wet = next;
            const __m128d record = wet * feedbacks + framePair(recorded, i);
            _mm_storel_pd(recordLeft + k, record);
            _mm_storeh_pd(recordRight + k, record);
            const __m128d newer = _mm_loadh_pd(_mm_load_sd(readsLeft + k), readsRight + k);
            next = interpolated ? newerWeights * newer + olderWeights * older : newer;
            older = newer;
            _mm_storel_pd(delayed.left + i, next);
            _mm_storeh_pd(delayed.right + i, next);

            const __m128d x = framePair(*dry, i);
            storeMix(i, wet, x, gains);
            input.trackRectifiedInOrder<inputAttackOrder, flushTiny>(x * x);
            echoMeanSquares = echoes.trackRectified<flushTiny>(next * next);
        }
        writeLeft = writeLeft + stretch == lengthLeft ? 0 : writeLeft + stretch;
        writeRight = writeRight + stretch == lengthRight ? 0 : writeRight + stretch;
        readLeft = newerLeft + stretch - 1;
        readRight = newerRight + stretch - 1;
    }
    left.writeIndex = writeLeft;
    right.writeIndex = writeRight;
    left.readIndex = readLeft;
    right.readIndex = readRight;
    _mm_storel_pd(&left.pending, next);
    _mm_storeh_pd(&right.pending, next);
    levels.input.continueFrom(input);
    echoes.store(levels.echoLevel, levels.echoEnvelope);
    return EnvelopeQuad::lowHalf(echoMeanSquares);
}

DelayEngine::LevelRun DelayEngine::startLevelRun()
{
    return {{inputDetectorLeft, inputDetectorRight},
            {echoLevelDetectorLeft, echoLevelDetectorRight},
            {echoEnvelopeDetectorLeft, echoEnvelopeDetectorRight}};
}

double DelayEngine::measureInput(LevelRun& levels, double xL, double xR)
{
    return meanOfLanes(levels.input.detect(_mm_set_pd(xR, xL)));
}

void DelayEngine::setInputLevel(double level)
{
    inputLevel = level;
    left.inputLevel = level;
    right.inputLevel = level;
}

void DelayEngine::filterFeedback(double xL, double xR)
{
    const double sL = left.delaySamples < 1.0 ? xL : left.pending;
    const double sR = right.delaySamples < 1.0 ? xR : right.pending;
    __m128d s = _mm_set_pd(sR, sL);
    if (highCutActive)
        s = highCut.processPair(s);
    if (lowCutActive)
        s = lowCut.processPair(s);
    _mm_storel_pd(&left.filteredSample, s);
    _mm_storeh_pd(&right.filteredSample, s);
}

template <bool withReverse> void DelayEngine::route(double xL, double xR, double& wL, double& wR)
{
    const auto echo = [](EchoLine& line, double in, double alt, bool useAlt)
    { return withReverse ? line.processEcho(in, alt, useAlt) : line.step(in, alt, useAlt); };
    switch (outputMode)
    {
    case OutputMode::normal:
        wL = echo(left, xL, 0.0, false);
        wR = echo(right, xR, 0.0, false);
        return;
    case OutputMode::midSide:
    {
        const auto [lineL, lineR] = midSideLineInputs(xL, xR);
        wL = echo(left, lineL, 0.0, false);
        wR = echo(right, lineR, 0.0, false);
        return;
    }
    case OutputMode::pingPong:
    {
        // The left line records the mono sum plus the right echo scaled by the right feedback,
        // the right line only the left echo: echoes alternate left, right, left.
        const double rightEcho = right.useFilteredFeedback ? right.filteredSample : right.pending;
        left.crossInput = rightEcho * right.feedback;
        right.crossInput = left.pending;
        wL = echo(left, xL, (xL + xR) * pingPongInputScale, true);
        wR = echo(right, xR, 0.0, true);
        return;
    }
    default:
        wL = 0.0;
        wR = 0.0;
        return;
    }
}

DelayEngine::EchoLevels DelayEngine::measureEchoes(LevelRun& levels, double echoL, double echoR)
{
    // Only "at or above 0 dB" matters to the runaway guard, so the level stays a mean square.
    const __m128d echoes = _mm_set_pd(echoR, echoL);
    const __m128d meanSquares = levels.echoLevel.track(echoes);
    return {meanSquares, meanOfLanes(levels.echoEnvelope.detect(echoes))};
}

void DelayEngine::setEchoLevels(const EchoLevels& levels)
{
    _mm_storel_pd(&left.echoMeanSquare, levels.meanSquares);
    _mm_storeh_pd(&right.echoMeanSquare, levels.meanSquares);
    left.echoEnvelope = levels.envelope;
    right.echoEnvelope = levels.envelope;
}

void DelayEngine::applyFeedForwardEffects(int32_t frames)
{
    if (overdrive > 0.0)
        applyOverdrive(frames);
    if (diffusion.amount > 0.0)
        applyDiffusion(frames);
    if (ducking > 0.0)
        applyDucking(frames);
    if (gateActive)
        applyGate(frames);
    if (!preMix)
        mix(frames);
    modulate(frames);
    if (preMix)
        mix(frames);
}

void DelayEngine::applyOverdrive(int32_t frames)
{
    overdriveRun(processed.left, processed.right, frames, overdrive);
}

void DelayEngine::applyDiffusion(int32_t frames)
{
    diffusion.processRun(processed.left, processed.right, frames);
}

void DelayEngine::applyDucking(int32_t frames)
{
    ducker.thresholdDb = ducking * duckingRangeDb;
    ducker.processRun(dry->left, dry->right, processed.left, processed.right, frames);
}

void DelayEngine::applyGate(int32_t frames)
{
    if (!gateStopping)
    {
        const auto gate = [frames](const EchoLine& line, WaveTableLFO& lfo, double* samples)
        {
            if (line.delaySamples <= minGateDelaySamples)
                return;
            alignas(16) double gains[maxChunkFrames];
            lfo.readRun(gains, frames);
            for (int32_t i = 0; i < frames; ++i)
                samples[i] *= gains[i];
        };
        gate(left, gateLfoLeft, processed.left);
        gate(right, gateLfoRight, processed.right);
        return;
    }
    // A gate being switched off runs on until it is open, so it never ends closed.
    for (int32_t i = 0; i < frames && gateActive; ++i)
    {
        double g = 0.0;
        if (left.delaySamples > minGateDelaySamples)
        {
            g = gateLfoLeft.read();
            processed.left[i] *= g;
        }
        if (right.delaySamples > minGateDelaySamples)
        {
            g = gateLfoRight.read();
            processed.right[i] *= g;
        }
        if (g >= gateOpenLevel)
            stopGate();
    }
}

DelayEngine::MixGains DelayEngine::mixGains() const
{
    // Equal at 50 % (both 0.7), dry only at 0 %, wet only at 100 %.
    if (wet <= 0.5)
        return {1.4 * wet, 1.0 - 0.6 * wet};
    return {0.6 * wet + 0.4, 1.4 - 1.4 * wet};
}

DelayEngine::MixPair DelayEngine::mixPair() const
{
    const MixGains gains = mixGains();
    return {_mm_set1_pd(gains.wet), _mm_set1_pd(gains.dry)};
}

void DelayEngine::mix(int32_t frames)
{
    const MixGains gains = mixGains();
    // The dry signal is another chunk than the processed one.
    const auto mixChannel = [&](double* __restrict wetSamples, const double* __restrict drySamples)
    {
        for (int32_t i = 0; i < frames; ++i)
            wetSamples[i] = gains.wet * wetSamples[i] + gains.dry * drySamples[i];
    };
    mixChannel(processed.left, dry->left);
    mixChannel(processed.right, dry->right);
}

void DelayEngine::modulate(int32_t frames)
{
    switch (modType)
    {
    case Modulation::lowPass:
    case Modulation::notch:
    case Modulation::highPass:
        sweptFilter.processRun(processed.left, processed.right, frames);
        break;
    case Modulation::phaser:
        phaser.processRun(processed.left, processed.right, frames);
        break;
    case Modulation::chorus:
        for (int32_t i = 0; i < frames; ++i)
            chorus.process(processed.left[i], processed.right[i]);
        break;
    case Modulation::volume:
        applyVolume(frames);
        break;
    default:
        return;
    }
    publishLfoPhase();
}

void DelayEngine::applyVolume(int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
    {
        const double gain = volumeLfo.read() + 0.5 - 0.5 * volumeLfo.amplitude;
        processed.left[i] *= gain;
        processed.right[i] *= gain;
    }
}

int32_t DelayEngine::firstAudibleFrame(const float* inL, const float* inR, int32_t frames) const
{
    // Four frames at a time, comparing the float squares with the largest float at or below
    // the squared threshold: for a float square s, s > that float exactly when s > threshold^2.
    const double thresholdSquared = sleepThreshold * sleepThreshold;
    auto limit = static_cast<float>(thresholdSquared);
    if (static_cast<double>(limit) > thresholdSquared)
        limit = std::nextafter(limit, 0.0f);
    const __m128 limits = _mm_set1_ps(limit);
    int32_t frame = 0;
    for (; frame + 4 <= frames; frame += 4)
    {
        const __m128 l = _mm_loadu_ps(inL + frame);
        const __m128 r = _mm_loadu_ps(inR + frame);
        const __m128 loud = _mm_or_ps(_mm_cmpgt_ps(_mm_mul_ps(l, l), limits),
                                      _mm_cmpgt_ps(_mm_mul_ps(r, r), limits));
        if (_mm_movemask_ps(loud) != 0)
            break;
    }
    while (frame < frames && !inputAudible(inL[frame], inR[frame]))
        ++frame;
    return frame;
}

int32_t DelayEngine::framesBeforePossibleSleep() const
{
    // Falling asleep takes quietSamples beyond the quiet period, one frame at most per frame.
    const double quietSoFar = asleep ? 0.0 : static_cast<double>(quietSamples);
    const double frames = std::floor(quietPeriod() - quietSoFar) + 1.0;
    return static_cast<int32_t>(std::clamp(frames, 1.0, static_cast<double>(maxChunkFrames)));
}

double DelayEngine::quietPeriod() const
{
    return std::max(
        {static_cast<double>(diffusion.outerLength), left.delaySamples, right.delaySamples});
}

void DelayEngine::trackSleep(int32_t frames)
{
    if (!asleep && !(sleepThreshold > sleepDisabledBelow))
        return;
    for (int32_t i = 0; i < frames; ++i)
    {
        // Audible input wakes the engine for a whole quiet period. Waiting for the engine's own
        // output to wake it would lose a transient at full wet: its echo lies one delay ahead,
        // and the lines only advance while frames are processed.
        if (asleep && inputAudible(input.left[i], input.right[i]))
        {
            asleep = false;
            quietSamples = 0;
        }
        detectSleep(processed.left[i], processed.right[i]);
    }
}

void DelayEngine::detectSleep(double wL, double wR)
{
    if (!(sleepThreshold > sleepDisabledBelow))
        return;
    if (std::fabs(wL) > sleepThreshold || std::fabs(wR) > sleepThreshold)
    {
        asleep = false;
        quietSamples = 0;
        return;
    }
    if (asleep)
        return;
    if (quietSamples > quietPeriod())
        asleep = true;
    else
        ++quietSamples;
}

void DelayEngine::applyOutputGain(int32_t frames)
{
    if (outputGain == 1.0)
    {
        result = &processed;
        return;
    }
    for (int32_t i = 0; i < frames; ++i)
    {
        gainedOutput.left[i] = processed.left[i] * outputGain;
        gainedOutput.right[i] = processed.right[i] * outputGain;
    }
    result = &gainedOutput;
}

} // namespace ZarnikCore
