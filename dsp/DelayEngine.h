// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/ChorusModule.h"
#include "dsp/DiffusionNetwork.h"
#include "dsp/DynamicsProcessor.h"
#include "dsp/EchoLinePair.h"
#include "dsp/LevelTracker.h"
#include "dsp/MixGains.h"
#include "dsp/PhaserModule.h"
#include "dsp/StereoChunk.h"
#include "dsp/SweptFilterModule.h"
#include "dsp/WaveTableLFO.h"
#include "dsp/ZDCoreSVFModule.h"

#include <atomic>
#include <cstdint>

namespace ZarnikCore
{

// The stereo echo processor: two echo lines with feedback filters, three routings, the
// feedback-path effects, one modulation effect, the dry/wet mix and the sleep detector.
// Driven one frame at a time from the audio thread; allocates only in prepareEngine.
class DelayEngine
{
public:
    using OutputMode = EchoLinePair::Routing;
    // The modulation section's effect; `off` while the section is switched off.
    enum class Modulation : int32_t
    {
        off,
        lowPass,
        notch,
        highPass,
        phaser,
        chorus,
        volume
    };
    // The LFO shapes in the order the "LFO Wave" control lists them.
    enum class LfoShape : int32_t
    {
        triangle,
        sine,
        saw,
        square
    };
    // What the modulation effects read; each effect takes the fields it needs.
    struct ModulationSettings
    {
        double rateHz = 0.0;
        double depth = 0.0;           // 0..1
        double cutoffHz = 0.0;        // the swept filters' centre
        double resonance = 0.0;       // 0..5, the swept low- and high-pass
        double notchWidthHz = 1.0;    // the swept notch's bandwidth
        double phaserIntensity = 0.0; // 0..1
    };

    static constexpr double highCutActiveBelowHz = 18000.0;
    static constexpr double lowCutActiveAboveHz = 10.0;
    static constexpr double duckingRangeDb = -60.0;
    static constexpr int32_t minGateDelaySamples = 10;
    static constexpr int32_t maxChunkFrames = StereoChunk::capacity;

    // The frames of the chunk being processed: the caller fills `input` (before the input
    // gain) and reads output() (after the output gain).
    StereoChunk input;
    const StereoChunk& output() const { return *result; }

    DelayEngine();

    void prepareEngine(int32_t bufferSamples, double sampleRateHz);
    // Silences both echo lines (keeping their delays) and puts the engine to sleep.
    void clearLines();
    // Processes the first `frames` (1..maxChunkFrames) frames of `input` into output(), with
    // the same result as processSample on each frame in turn: every stage runs over the chunk
    // before the next one, which only reorders work that does not feed back within it.
    void processChunk(int32_t frames);
    void processSample(double inL, double inR, double* outL, double* outR);
    // Either input sample, squared as float, above the sleep threshold squared.
    bool inputAudible(double inL, double inR) const
    {
        const double thresholdSquared = sleepThreshold * sleepThreshold;
        return squareAsFloat(inL) > thresholdSquared || squareAsFloat(inR) > thresholdSquared;
    }
    // The first of `frames` input frames that inputAudible calls audible; `frames` if none.
    int32_t firstAudibleFrame(const float* inL, const float* inR, int32_t frames) const;
    // How many frames from now can be processed as one chunk without the engine falling asleep
    // before its last frame (1..maxChunkFrames). The chunk's first frame may wake it.
    int32_t framesBeforePossibleSleep() const;

    // Settings. Each one brings along what depends on it: a delay change re-rates the gate,
    // a cut filter switches the feedback source, the modulation effect picks its LFO.
    void setDelaySamples(double leftSamples, double rightSamples);
    void setLeftDelaySamples(double samples);
    void setRightDelaySamples(double samples);
    // 1 is 100 %; above 1 the runaway guard may lower it while echoes build up.
    void setFeedback(double leftAmount, double rightAmount);
    void setLeftFeedback(double amount) { lines.left.feedback = amount; }
    void setRightFeedback(double amount) { lines.right.feedback = amount; }
    void setReverseAmount(double amount);
    void setOutputMode(OutputMode mode);
    void setHighCut(double hz);
    void setLowCut(double hz);
    // Gate openings per echo period; 0 lets a running gate finish its opening and stop.
    void setGateCycles(int32_t n);
    void setModulation(Modulation type, const ModulationSettings& settings);
    // The Q of the swept low- and high-pass; the other effects ignore it.
    void setResonance(double resonance);
    // The Q of the swept notch, cutoff / bandwidth; the other effects ignore it.
    void setNotchWidth(double cutoffHz, double widthHz);
    void setLfoShape(LfoShape shape);
    // Clears the network when the amount is 0 or less, so raising it starts from silence.
    void setDiffusionAmount(double amount);
    void setWet(double amount) { wet = amount; }
    void setOverdrive(double percent) { overdrive = percent * overdriveScale; }
    void setDucking(double amount) { ducking = amount; }
    void setModulationBeforeMix(bool beforeMix) { preMix = beforeMix; }
    void setMidSideWidth(double width) { lines.setSideWidth(width); }
    void setInputGain(double gain) { inputGain = gain; }
    void setOutputGain(double gain) { outputGain = gain; }
    // Linear; at 1e-6 or below the engine never sleeps.
    void setSleepThreshold(double threshold) { sleepThreshold = threshold; }

    bool isAsleep() const { return asleep; }
    OutputMode currentOutputMode() const { return lines.routing(); }
    Modulation currentModulation() const { return modType; }
    int32_t currentGateCycles() const { return gateCycles; }
    // The lines as they run: their delays, their feedback as the runaway guard left it, their
    // levels.
    const EchoLine& leftLine() const { return lines.left; }
    const EchoLine& rightLine() const { return lines.right; }

    // Safe to call from any thread: it reads only the published waveform.
    void fillLfoPicture(double* values, int32_t count) const;
    // See LevelTracker::setWidePass.
    void setWideLevelPass(bool wide) { levels.setWidePass(wide); }
    bool usesWideLevelPass() const { return levels.usesWidePass(); }

    // Phase 0..1 of the active modulation LFO, 0 while the section is off. Safe to call from
    // any thread while the audio thread processes.
    double currentLfoPhase() const;

private:
    static double squareAsFloat(double x)
    {
        const auto sample = static_cast<float>(x);
        return static_cast<double>(sample * sample);
    }
    void updateFeedbackSources();
    void applyInputGain(int32_t frames);
    bool echoesFeedBackWithinChunk() const;
    void routeFrameByFrame(int32_t frames);
    // Normal or mid/side output without feedback filters: each line records its own input.
    bool linesStepSeparately() const;
    // The lines may step inside the level pass: their steps fill its waits.
    bool linesStepWithLevels() const;
    // What the lines record: the input after its gain, or its mid/side form.
    const StereoChunk* lineInputs(int32_t frames);
    void stepLines(int32_t frames);
    // No feed-forward effect and no modulation: the mix is the next stage after the lines.
    bool mixFollowsLines() const;
    [[gnu::always_inline]] inline void filterFeedback(double xL, double xR);
    void applyFeedForwardEffects(int32_t frames);
    void applyOverdrive(int32_t frames);
    void applyDiffusion(int32_t frames);
    void applyDucking(int32_t frames);
    void applyGate(int32_t frames);
    void stopGate();
    void mix(int32_t frames);
    void modulate(int32_t frames);
    void applyVolume(int32_t frames);
    void trackSleep(int32_t frames);
    void detectSleep(double wL, double wR);
    double quietPeriod() const;
    void applyOutputGain(int32_t frames);
    WaveTableLFO* lfoForModType(Modulation type);
    void publishLfoPhase();

    static constexpr double overdriveScale = 0.7; // per percent of the overdrive control

    void setModType(Modulation type);
    void setFilterQ(double x);
    void configureVolume(double rateHz, double depth);
    void updateGateRates() { setGateCycles(gateCycles); }

    EchoLinePair lines;
    ZDCoreSVFModule highCut;
    ZDCoreSVFModule lowCut;
    PhaserModule phaser;
    ChorusModule chorus;
    SweptFilterModule sweptFilter;
    DynamicsProcessor ducker;
    WaveTableLFO volumeLfo;
    WaveTableLFO gateLfoLeft;
    WaveTableLFO gateLfoRight;
    DiffusionNetwork diffusion;
    WaveTableLFO displayLfo;
    LevelTracker levels;

    double sampleRate = 44100.0;
    Modulation modType = Modulation::off;
    bool lowCutActive = false;
    bool highCutActive = false;
    double wet = 0.0;       // 0..1
    double overdrive = 0.0; // 0..70
    double ducking = 0.0;   // 0..1
    bool preMix = true;     // true: the modulation effect comes before the mix
    int32_t gateCycles = 0;
    bool gateActive = false;
    bool gateStopping = false;
    int32_t quietSamples = 0;
    double sleepThreshold = 0.0;
    bool asleep = false;
    double outputGain = 1.0;
    double inputGain = 1.0;

    // The chunk between the stages: the input after the input gain (`dry`, the input itself
    // at unity gain), each line's delayed sample after its step, the line inputs in MIDSIDE,
    // the signal on its way out and after the output gain (`result`, likewise).
    StereoChunk gainedInput;
    const StereoChunk* dry = &input;
    StereoChunk delayed;
    StereoChunk lineInput;
    StereoChunk processed;
    StereoChunk gainedOutput;
    const StereoChunk* result = &gainedOutput;
    double highCutHz = 20000.0;
    double lowCutHz = 10.0;
    const WaveTableLFO* activeLfo = nullptr;
    std::atomic<double> publishedLfoPhase{0.0};
    std::atomic<int32_t> publishedDisplayWaveform{0};
};

} // namespace ZarnikCore
