// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DelayEngine.h"

#include "dsp/Overdrive.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ZarnikCore
{

namespace
{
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

// LFO waveforms used here (0 sine, 1 triangle, 2 saw, 3 square, 4 soft square).
constexpr int32_t squareWave = 3;
constexpr int32_t softSquareWave = 4;
// "LFO Wave" control values TRI, SINE, SAW, SQUARE as LFO waveforms.
constexpr std::array<int32_t, 4> waveformForControl = {1, 0, 2, 3};

// State-variable filter types of the swept filter per modulation type (-1: not a filter).
constexpr std::array<int32_t, 7> sweptFilterTypeForMod = {-1, 0, 5, 1, -1, -1, -1};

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
    highCut.filterType = 0;
    highCut.stageCount = 1;
    highCut.filterOrder = 2;
    highCut.reset();
    lowCut.filterType = 1;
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
        double attackMs;
        double releaseMs;
        bool decibels;
    };
    // All RMS with analog time constants.
    const DetectorSetting detectorSettings[] = {
        {&DelayEngine::inputDetectorLeft, 0.1, 15.0, false},
        {&DelayEngine::inputDetectorRight, 0.1, 15.0, false},
        {&DelayEngine::echoLevelDetectorLeft, 20.0, 15.0, true},
        {&DelayEngine::echoLevelDetectorRight, 20.0, 15.0, true},
        {&DelayEngine::echoEnvelopeDetectorLeft, 0.0, 15.0, false},
        {&DelayEngine::echoEnvelopeDetectorRight, 0.0, 15.0, false},
    };
    for (const DetectorSetting& setting : detectorSettings)
        (this->*setting.detector)
            .init(sampleRateHz, setting.attackMs, setting.releaseMs, true,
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

void DelayEngine::setOutputMode(int32_t mode)
{
    outputMode = mode;
    left.crossInputMode = mode == pingPong;
    right.crossInputMode = mode == pingPong;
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

WaveTableLFO* DelayEngine::lfoForModType(int32_t type)
{
    switch (type)
    {
    case modLowPass:
    case modNotch:
    case modHighPass:
        return &sweptFilter.lfo;
    case modPhaser:
        return &phaser.lfo;
    case modChorus:
        return &chorus.lfo;
    case modVolume:
        return &volumeLfo;
    default:
        return nullptr;
    }
}

void DelayEngine::setModType(int32_t type)
{
    const bool known = type >= 0 && type < static_cast<int32_t>(sweptFilterTypeForMod.size());
    if (known && sweptFilterTypeForMod[static_cast<size_t>(type)] >= 0)
        sweptFilter.setFilterType(sweptFilterTypeForMod[static_cast<size_t>(type)]);
    if (type == modVolume && modType != modVolume)
        volumeLfo.resetPhase(volumeStartDegrees);
    modType = type;
    activeLfo = lfoForModType(type);
    publishLfoPhase();
}

void DelayEngine::setFilterQ(double x)
{
    if (modType == modNotch)
        sweptFilter.q = std::max(minNotchQ, x);
    else if (modType == modLowPass || modType == modHighPass)
        sweptFilter.q = resonanceQSlope * x + resonanceQBase;
}

void DelayEngine::setLfoWave(int32_t controlValue)
{
    if (controlValue < 0 || controlValue >= static_cast<int32_t>(waveformForControl.size()))
        return;
    const int32_t waveform = waveformForControl[static_cast<size_t>(controlValue)];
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

void DelayEngine::route(double xL, double xR, double& wL, double& wR)
{
    switch (outputMode)
    {
    case normal:
        wL = left.processEcho(xL, 0.0, false);
        wR = right.processEcho(xR, 0.0, false);
        return;
    case midSide:
    {
        const double side = msWidth * 0.5 * (xL - xR);
        const double mid = (xL + xR) * 0.5;
        wL = left.processEcho(side + mid, 0.0, false);
        wR = right.processEcho(mid - side, 0.0, false);
        return;
    }
    case pingPong:
    {
        // The left line records the mono sum plus the right echo scaled by the right feedback,
        // the right line only the left echo: echoes alternate left, right, left.
        const double rightEcho = right.useFilteredFeedback ? right.filteredSample : right.pending;
        left.crossInput = rightEcho * right.feedback;
        right.crossInput = left.pending;
        wL = left.processEcho(xL, (xL + xR) * pingPongInputScale, true);
        wR = right.processEcho(xR, 0.0, true);
        return;
    }
    default:
        wL = 0.0;
        wR = 0.0;
        return;
    }
}

void DelayEngine::measureEchoes()
{
    // Only "at or above 0 dB" matters to the runaway guard, so the level stays a mean square.
    const __m128d echoes = _mm_set_pd(right.pending, left.pending);
    const __m128d meanSquares =
        EnvelopeDetector::trackPair(echoLevelDetectorLeft, echoLevelDetectorRight, echoes);
    _mm_storel_pd(&left.echoMeanSquare, meanSquares);
    _mm_storeh_pd(&right.echoMeanSquare, meanSquares);
    const double envelope = meanOfLanes(
        EnvelopeDetector::detectPair(echoEnvelopeDetectorLeft, echoEnvelopeDetectorRight, echoes));
    left.echoEnvelope = envelope;
    right.echoEnvelope = envelope;
}

void DelayEngine::applyGate(double& wL, double& wR)
{
    double g = 0.0;
    if (left.delaySamples > minGateDelaySamples)
    {
        g = gateLfoLeft.read();
        wL *= g;
    }
    if (right.delaySamples > minGateDelaySamples)
    {
        g = gateLfoRight.read();
        wR *= g;
    }
    // A gate being switched off runs on until it is open, so it never ends closed.
    if (gateStopping && g >= gateOpenLevel)
        stopGate();
}

void DelayEngine::mix(double xL, double xR, double& wL, double& wR) const
{
    // Equal at 50 % (both 0.7), dry only at 0 %, wet only at 100 %.
    const double wetGain = wet <= 0.5 ? 1.4 * wet : 0.6 * wet + 0.4;
    const double dryGain = wet <= 0.5 ? 1.0 - 0.6 * wet : 1.4 - 1.4 * wet;
    wL = wetGain * wL + dryGain * xL;
    wR = wetGain * wR + dryGain * xR;
}

void DelayEngine::modulate(double& wL, double& wR)
{
    switch (modType)
    {
    case modLowPass:
    case modNotch:
    case modHighPass:
        sweptFilter.process(wL, wR);
        break;
    case modPhaser:
        phaser.process(wL, wR);
        break;
    case modChorus:
        chorus.process(wL, wR);
        break;
    case modVolume:
    {
        const double gain = volumeLfo.read() + 0.5 - 0.5 * volumeLfo.amplitude;
        wL *= gain;
        wR *= gain;
        break;
    }
    default:
        return;
    }
    publishLfoPhase();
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
    const double quietPeriod = std::max(
        {static_cast<double>(diffusion.outerLength), left.delaySamples, right.delaySamples});
    if (quietSamples > quietPeriod)
        asleep = true;
    else
        ++quietSamples;
}

void DelayEngine::processSample(double inL, double inR, double* outL, double* outR)
{
    const double xL = inL * inputGain;
    const double xR = inR * inputGain;
    inputLevel = meanOfLanes(
        EnvelopeDetector::detectPair(inputDetectorLeft, inputDetectorRight, _mm_set_pd(xR, xL)));
    left.inputLevel = inputLevel;
    right.inputLevel = inputLevel;

    if (lowCutActive || highCutActive)
        filterFeedback(xL, xR);
    double wL = 0.0;
    double wR = 0.0;
    route(xL, xR, wL, wR);
    measureEchoes();

    if (overdrive > 0.0)
    {
        const __m128d driven = overdrivePair(_mm_set_pd(wR, wL), overdrive);
        wL = _mm_cvtsd_f64(driven);
        wR = _mm_cvtsd_f64(_mm_unpackhi_pd(driven, driven));
    }
    if (diffusion.amount > 0.0)
        diffusion.process(wL, wR, &wL, &wR);
    if (ducking > 0.0)
    {
        ducker.thresholdDb = ducking * duckingRangeDb;
        ducker.sidechainLeft = xL;
        ducker.sidechainRight = xR;
        ducker.process(wL, wR, &wL, &wR, nullptr, nullptr);
    }
    if (gateActive)
        applyGate(wL, wR);

    if (!preMix)
        mix(xL, xR, wL, wR);
    modulate(wL, wR);
    if (preMix)
        mix(xL, xR, wL, wR);

    detectSleep(wL, wR);
    *outL = wL * outputGain;
    *outR = wR * outputGain;
}

} // namespace ZarnikCore
