// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/DelayEngine.h"

#include "dsp/LevelRun.h"
#include "dsp/Overdrive.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <utility>

namespace ZarnikCore
{

namespace
{
constexpr double feedbackFilterQ = 0.707;
constexpr double chorusMinDelayMs = 8.0;
constexpr double chorusMaxDelayMs = 30.0;
constexpr double modulationWetGain = 0.7;
constexpr double modulationDryGain = 0.7;
constexpr int32_t phaserStages = 6;
constexpr double gateStartDegrees = 10.0;
constexpr double gateOpenLevel = 0.99;
constexpr double volumeStartDegrees = 90.0;
constexpr double sleepDisabledBelow = 1e-6;
// LFO phases run over the table size, so dividing a phase by this value gives the fraction of a
// cycle.
constexpr double lfoTableSteps = WaveTableLFO::tableSize;
// The display LFO and the private oscillator in fillLfoPicture both take this value, so the
// editor's picture is drawn the same way as the display LFO.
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

// Q from the resonance control (/5): 0..1 gives 0.707..4.0; the notch Q is cutoff / bandwidth.
constexpr double resonanceQSlope = 3.293;
constexpr double resonanceQBase = 0.707;
// This floor keeps the notch Q positive when the bandwidth is far wider than the cutoff: cutoff
// 100 Hz with width 10 kHz gives 0.01, which is raised to 0.05.
constexpr double minNotchQ = 0.05;
} // namespace

DelayEngine::DelayEngine()
{
    // Both feedback filters are second-order and single-stage; their cutoffs are applied only once
    // prepareEngine knows the sample rate.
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
        // Both gate LFOs use the soft square, and applyGate stops a switched-off gate once its
        // value reaches gateOpenLevel.
        gateLfo->waveform = softSquareWave;
        gateLfo->bandLimited = 1;
        gateLfo->unipolar = 1;
        gateLfo->amplitude = 1.0;
    }
    displayLfo.initialise();
    displayLfo.bandLimited = displayLfoBandLimited;
    for (EchoLine* line : {&lines.left, &lines.right})
    {
        // Both lines arm reverse playback at one level and wait for the same level before counting
        // as quiet.
        line->reverseTriggerLevel = reverseLevel;
        line->reverseQuietLevel = reverseLevel;
    }
}

// prepareEngine has to run before any processing and again whenever the sample rate changes: it
// allocates both lines and hands the new rate to every filter, module and LFO.
void DelayEngine::prepareEngine(int32_t bufferSamples, double sampleRateHz)
{
    sampleRate = sampleRateHz;
    lines.left.allocate(bufferSamples);
    lines.right.allocate(bufferSamples);

    highCut.setSampleRate(sampleRateHz);
    lowCut.setSampleRate(sampleRateHz);
    // The stored cutoffs are used here, so cutoffs set before preparation take effect at this
    // point.
    highCut.setParameters(highCutHz, feedbackFilterQ, 0.0);
    lowCut.setParameters(lowCutHz, feedbackFilterQ, 0.0);

    levels.prepare(sampleRateHz);

    sweptFilter.prepare(sampleRateHz);
    phaser.prepare(sampleRateHz, phaserStages);
    phaser.wetGain = modulationWetGain;
    phaser.dryGain = modulationDryGain;
    phaser.logSweep = true;
    chorus.prepare(sampleRateHz, chorusMinDelayMs, chorusMaxDelayMs);
    chorus.wetGain = modulationWetGain;
    chorus.dryGain = modulationDryGain;

    // The 0 dB threshold only holds until processing starts, because applyDucking sets the
    // threshold from ducking on every chunk.
    ducker.initDetectors(sampleRateHz, 10.0, 100.0, true, EnvelopeDetector::rootMeanSquare);
    ducker.mode = DynamicsProcessor::compressor;
    ducker.ratio = 2.0;
    ducker.thresholdDb = 0.0;
    ducker.useSidechain = true;

    diffusion.prepare(sampleRateHz);

    for (WaveTableLFO* lfo : {&volumeLfo, &gateLfoLeft, &gateLfoRight, &displayLfo})
    {
        lfo->sampleRate = sampleRateHz;
        // Each LFO's stored frequency is applied again so that its rate follows the new sample
        // rate.
        lfo->setRate(lfo->frequency);
    }
    // The engine starts asleep with no quiet count, so only audible input or output wakes it.
    asleep = true;
    quietSamples = 0;
}

void DelayEngine::clearLines()
{
    lines.left.clear();
    lines.right.clear();
    asleep = true;
    quietSamples = 0;
}

void DelayEngine::updateFeedbackSources()
{
    // The lines read filteredSample only while a cut filter is active, because filterFeedback is
    // called only in that case.
    const bool filtered = lowCutActive || highCutActive;
    lines.left.useFilteredFeedback = filtered;
    lines.right.useFilteredFeedback = filtered;
}

void DelayEngine::setDelaySamples(double leftSamples, double rightSamples)
{
    lines.left.setDelaySamples(leftSamples);
    lines.right.setDelaySamples(rightSamples);
    // setGateCycles derives the gate rates from delaySamples, so every change of delay calls
    // updateGateRates.
    updateGateRates();
}

void DelayEngine::setLeftDelaySamples(double samples)
{
    lines.left.setDelaySamples(samples);
    updateGateRates();
}

void DelayEngine::setRightDelaySamples(double samples)
{
    lines.right.setDelaySamples(samples);
    updateGateRates();
}

void DelayEngine::setFeedback(double leftAmount, double rightAmount)
{
    // Feedback above 1 on either line moves processChunk to the frame-by-frame path.
    lines.left.feedback = leftAmount;
    lines.right.feedback = rightAmount;
}

void DelayEngine::setReverseAmount(double amount)
{
    // Any positive reverse amount also selects the frame-by-frame path in processChunk.
    lines.left.reverseAmount = amount;
    lines.right.reverseAmount = amount;
}

void DelayEngine::setOutputMode(OutputMode mode)
{
    lines.setRouting(mode);
    updateFeedbackSources();
}

void DelayEngine::setHighCut(double hz)
{
    highCutHz = hz;
    highCut.setParameters(hz, feedbackFilterQ, 0.0);
    // The filter takes the new cutoff in any case, but the feedback is filtered only below
    // highCutActiveBelowHz.
    highCutActive = hz < highCutActiveBelowHz;
    updateFeedbackSources();
}

void DelayEngine::setLowCut(double hz)
{
    lowCutHz = hz;
    lowCut.setParameters(hz, feedbackFilterQ, 0.0);
    // Likewise, the low cut acts on the feedback only above lowCutActiveAboveHz.
    lowCutActive = hz > lowCutActiveAboveHz;
    updateFeedbackSources();
}

void DelayEngine::setGateCycles(int32_t n)
{
    // When gating starts from none, both gate LFOs restart at gateStartDegrees so that each gate
    // begins at the same point of its cycle.
    if (gateCycles == 0)
    {
        gateLfoLeft.resetPhase(gateStartDegrees);
        gateLfoRight.resetPhase(gateStartDegrees);
    }
    gateCycles = n;
    // Zero cycles does not stop the gate at once: gateStopping makes applyGate run on until the
    // gate is open.
    if (n == 0)
    {
        gateStopping = true;
        return;
    }
    gateActive = true;
    gateStopping = false;
    bool anyGated = false;
    const std::array<std::pair<const EchoLine*, WaveTableLFO*>, 2> gated = {
        {{&lines.left, &gateLfoLeft}, {&lines.right, &gateLfoRight}}};
    for (const auto& [line, lfo] : gated)
    {
        // A line at or below minGateDelaySamples is not gated; if neither line qualifies, the gate
        // winds down as it does for n == 0.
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
    // Clearing gateActive ends the loop in applyGate and lets mixFollowsLines return true again.
    gateActive = false;
    for (WaveTableLFO* lfo : {&gateLfoLeft, &gateLfoRight})
    {
        lfo->frequency = 0.0;
        lfo->increment = 0.0;
    }
}

// The LFO returned here is the one whose phase publishLfoPhase reports; types without one publish
// phase 0.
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
    // setModType runs first so that setResonance and setNotchWidth see the new modType; called
    // after them, the old type could make both ignore their values.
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
    // The table is indexed by the enum's value, so Modulation's order must match the seven entries
    // of sweptFilterTypeForMod.
    const int32_t filterType = sweptFilterTypeForMod[static_cast<size_t>(type)];
    if (filterType >= 0)
        sweptFilter.setFilterType(filterType);
    // The tremolo restarts at volumeStartDegrees only when volume modulation is switched on, not
    // when its settings change while it is already active.
    if (type == Modulation::volume && modType != Modulation::volume)
        volumeLfo.resetPhase(volumeStartDegrees);
    modType = type;
    activeLfo = lfoForModType(type);
    publishLfoPhase();
}

void DelayEngine::setResonance(double resonance)
{
    // Outside low pass and high pass the resonance is ignored.
    if (modType == Modulation::lowPass || modType == Modulation::highPass)
        setFilterQ(resonance / 5.0);
}

void DelayEngine::setNotchWidth(double cutoffHz, double widthHz)
{
    // Q is the cutoff over the width: a 1000 Hz cutoff with a 200 Hz width gives Q 5.
    if (modType == Modulation::notch)
        setFilterQ(cutoffHz / widthHz);
}

void DelayEngine::setFilterQ(double x)
{
    // The same x is a cutoff-to-width ratio for the notch and resonance / 5 for low and high pass;
    // any other type leaves q unchanged.
    if (modType == Modulation::notch)
        sweptFilter.q = std::max(minNotchQ, x);
    else if (modType == Modulation::lowPass || modType == Modulation::highPass)
        sweptFilter.q = resonanceQSlope * x + resonanceQBase;
}

void DelayEngine::setLfoShape(LfoShape shape)
{
    const auto index = static_cast<size_t>(shape);
    // A shape beyond the table is ignored, and every LFO keeps its waveform.
    if (index >= waveformForShape.size())
        return;
    const int32_t waveform = waveformForShape[index];
    for (WaveTableLFO* lfo : {&sweptFilter.lfo, &phaser.lfo, &chorus.lfo, &displayLfo})
        lfo->waveform = waveform;
    // fillLfoPicture reads this atomic rather than the LFOs that the audio thread changes.
    publishedDisplayWaveform.store(waveform, std::memory_order_relaxed);
    // The tremolo uses a square with rounded edges so that it does not click.
    volumeLfo.waveform = waveform == squareWave ? softSquareWave : waveform;
}

void DelayEngine::setDiffusionAmount(double amount)
{
    diffusion.amount = amount;
    // A non-positive amount also clears the network, so it starts silent when the amount is raised
    // again.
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
    // Nothing is written for a null buffer or a count below 1.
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
    // The phase is published as a fraction of a cycle, or 0 when no modulation LFO is active.
    const double phase = activeLfo != nullptr ? activeLfo->phase / lfoTableSteps : 0.0;
    publishedLfoPhase.store(phase, std::memory_order_relaxed);
}

void DelayEngine::processChunk(int32_t frames)
{
    // frames is kept within 0..maxChunkFrames, the length the gate's stack array in applyGate is
    // sized for.
    frames = std::clamp(frames, 0, maxChunkFrames);
    applyInputGain(frames);
    bool mixed = false;
    // With reverse or feedback above 1, the levels are measured frame by frame alongside the
    // lines, and the mix is left to applyFeedForwardEffects.
    if (echoesFeedBackWithinChunk())
        routeFrameByFrame(frames);
    else
    {
        // The write positions are taken before the lines advance, so trackChunk receives the
        // positions where this chunk began.
        const int32_t writeIndexLeft = lines.left.writePosition();
        const int32_t writeIndexRight = lines.right.writePosition();
        // The level pass waits on its detectors from frame to frame; a mix straight after the
        // lines, or the lines' own steps, fill those waits.
        mixed = mixFollowsLines();
        // The lines step inside trackChunk only when the mix happens there too and the tracker
        // allows it; otherwise they step here first.
        const bool stepTogether = mixed && linesStepWithLevels();
        if (!stepTogether)
            stepLines(frames);
        // Gains are passed only when mixed is true, and then the tracker mixes dry into processed
        // itself.
        const MixGains gains = MixGains::forWetAmount(wet);
        levels.trackChunk(lines,
                          {*dry, delayed, processed, frames, writeIndexLeft, writeIndexRight},
                          mixed ? &gains : nullptr, stepTogether ? lineInputs(frames) : nullptr);
    }
    // A mix in the tracker implies that mixFollowsLines found no feed-forward effect active, so
    // skipping them loses nothing.
    if (!mixed)
        applyFeedForwardEffects(frames);
    trackSleep(frames);
    applyOutputGain(frames);
}

void DelayEngine::processSample(double inL, double inR, double* outL, double* outR)
{
    input.left[0] = inL;
    input.right[0] = inR;
    // A single frame takes the same path as a whole chunk.
    processChunk(1);
    *outL = output().left[0];
    *outR = output().right[0];
}

void DelayEngine::applyInputGain(int32_t frames)
{
    // At unity gain the input is its own gained copy, bit for bit.
    if (inputGain == 1.0)
    {
        // At unity gain dry points at input itself rather than at a copy.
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
    return lines.left.reverseAmount > 0.0 || lines.right.reverseAmount > 0.0 ||
           lines.left.feedback > 1.0 || lines.right.feedback > 1.0;
}

void DelayEngine::routeFrameByFrame(int32_t frames)
{
    LevelRun run = levels.startRun();
    for (int32_t i = 0; i < frames; ++i)
    {
        const double xL = dry->left[i];
        const double xR = dry->right[i];
        // Within each frame, the input level is taken before the lines step and the echo level
        // after they step.
        run.measureInput(xL, xR, lines);
        if (lowCutActive || highCutActive)
            filterFeedback(xL, xR);
        std::tie(processed.left[i], processed.right[i]) = lines.step<true>(xL, xR);
        run.measureEchoes(lines);
    }
    run.store();
}

bool DelayEngine::linesStepSeparately() const
{
    // Only normal and mid/side routing without a cut filter let each line step on its own; any
    // other case goes frame by frame through lines.step.
    return (lines.routing() == OutputMode::normal || lines.routing() == OutputMode::midSide) &&
           !lowCutActive && !highCutActive;
}

bool DelayEngine::linesStepWithLevels() const
{
    return linesStepSeparately() && levels.linesMayStepWithin(lines);
}

const StereoChunk* DelayEngine::lineInputs(int32_t frames)
{
    // For every routing but mid/side the dry chunk is the lines' input unchanged; mid/side
    // converts each frame into lineInput.
    if (lines.routing() != OutputMode::midSide)
        return dry;
    for (int32_t i = 0; i < frames; ++i)
        std::tie(lineInput.left[i], lineInput.right[i]) =
            lines.midSideInputs(dry->left[i], dry->right[i]);
    return &lineInput;
}

// The lines alone; their levels and reverse state follow in the level tracker's chunk pass.
void DelayEngine::stepLines(int32_t frames)
{
    if (!linesStepSeparately())
    {
        for (int32_t i = 0; i < frames; ++i)
        {
            if (lowCutActive || highCutActive)
                filterFeedback(dry->left[i], dry->right[i]);
            std::tie(processed.left[i], processed.right[i]) =
                lines.step<false>(dry->left[i], dry->right[i]);
            // Each frame's pending samples are kept in delayed for the level tracker's chunk pass.
            delayed.left[i] = lines.left.pendingSample();
            delayed.right[i] = lines.right.pendingSample();
        }
        return;
    }
    lines.stepEachLine(*lineInputs(frames), processed, delayed, frames);
}

bool DelayEngine::mixFollowsLines() const
{
    // This is true only when nothing but the mix follows the lines: no overdrive, diffusion,
    // ducking, gate or modulation. The negated comparisons treat a NaN amount as off, as
    // applyFeedForwardEffects does.
    return !(overdrive > 0.0) && !(diffusion.amount > 0.0) && !(ducking > 0.0) && !gateActive &&
           modType == Modulation::off;
}

void DelayEngine::filterFeedback(double xL, double xR)
{
    // A line shorter than one sample has no pending echo, so the current input is filtered in its
    // place.
    const double sL = lines.left.delaySamples < 1.0 ? xL : lines.left.pendingSample();
    const double sR = lines.right.delaySamples < 1.0 ? xR : lines.right.pendingSample();
    __m128d s = _mm_set_pd(sR, sL);
    if (highCutActive)
        s = highCut.processPair(s);
    if (lowCutActive)
        s = lowCut.processPair(s);
    _mm_storel_pd(&lines.left.filteredSample, s);
    _mm_storeh_pd(&lines.right.filteredSample, s);
}

void DelayEngine::applyFeedForwardEffects(int32_t frames)
{
    // Overdrive, diffusion, ducking and gate act on the wet signal in that order. With preMix set,
    // modulation then acts on the wet signal before the mix; otherwise it acts on the mixed
    // output.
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
    // The threshold follows ducking on each chunk, as ducking times duckingRangeDb: ducking 0.5
    // with a -30 dB range would give -15 dB.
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
            // The clamp in processChunk keeps frames within this array.
            alignas(16) double gains[maxChunkFrames];
            lfo.readRun(gains, frames);
            for (int32_t i = 0; i < frames; ++i)
                samples[i] *= gains[i];
        };
        gate(lines.left, gateLfoLeft, processed.left);
        gate(lines.right, gateLfoRight, processed.right);
        return;
    }
    // A gate being switched off runs on until it is open, so it never ends closed.
    for (int32_t i = 0; i < frames && gateActive; ++i)
    {
        double g = 0.0;
        if (lines.left.delaySamples > minGateDelaySamples)
        {
            g = gateLfoLeft.read();
            processed.left[i] *= g;
        }
        if (lines.right.delaySamples > minGateDelaySamples)
        {
            g = gateLfoRight.read();
            processed.right[i] *= g;
        }
        // Only the last gain read decides: the right gate's gain when the right line is gated,
        // otherwise the left gate's.
        if (g >= gateOpenLevel)
            stopGate();
    }
}

void DelayEngine::mix(int32_t frames)
{
    // These are the same gains the tracker uses when it mixes in processChunk, so both paths mix
    // alike.
    const MixGains gains = MixGains::forWetAmount(wet);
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
    // Phase is published only after a modulation has run; with modulation off the last published
    // value stays.
    publishLfoPhase();
}

void DelayEngine::applyVolume(int32_t frames)
{
    for (int32_t i = 0; i < frames; ++i)
    {
        // With amplitude 0 the gain is read() + 0.5, and each unit of amplitude lowers that offset
        // by 0.5.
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
        // A block with any loud lane ends the vector scan. The scalar loop below then finds the
        // exact frame and also covers the last frames that do not fill a block of four.
        if (_mm_movemask_ps(loud) != 0)
            break;
    }
    while (frame < frames && !inputAudible(inL[frame], inR[frame]))
        ++frame;
    // The result equals frames when no frame is audible.
    return frame;
}

int32_t DelayEngine::framesBeforePossibleSleep() const
{
    // Falling asleep takes quietSamples beyond the quiet period, one frame at most per frame.
    const double quietSoFar = asleep ? 0.0 : static_cast<double>(quietSamples);
    // An asleep engine counts from zero because detectSleep does not count while asleep. With a
    // quiet period of 1000 and 400 quiet samples so far, floor(600) + 1 gives 601 frames, clamped
    // to 1..maxChunkFrames.
    const double frames = std::floor(quietPeriod() - quietSoFar) + 1.0;
    return static_cast<int32_t>(std::clamp(frames, 1.0, static_cast<double>(maxChunkFrames)));
}

double DelayEngine::quietPeriod() const
{
    // This is the longest of the diffusion's outer length and the two delays, so sleep waits at
    // least that long after the last audible sample.
    return std::max({static_cast<double>(diffusion.outerLength), lines.left.delaySamples,
                     lines.right.delaySamples});
}

void DelayEngine::trackSleep(int32_t frames)
{
    // While awake with the threshold at or below sleepDisabledBelow, tracking is skipped; an
    // asleep engine is still checked so that input can wake it.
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
        // Output is checked after the input test, so loud output also wakes the engine and resets
        // the count.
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
    // Counting from 0 with a quiet period of 1000, quietSamples reaches 1001 after 1001 quiet
    // frames, and the next quiet frame sets asleep.
    if (quietSamples > quietPeriod())
        asleep = true;
    else
        ++quietSamples;
}

void DelayEngine::applyOutputGain(int32_t frames)
{
    if (outputGain == 1.0)
    {
        // At unity gain the result points at processed rather than at a copy.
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
