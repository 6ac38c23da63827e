// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/ChorusModule.h"
#include "dsp/DiffusionNetwork.h"
#include "dsp/DynamicsProcessor.h"
#include "dsp/EchoLine.h"
#include "dsp/EnvelopeDetector.h"
#include "dsp/EnvelopePair.h"
#include "dsp/PhaserModule.h"
#include "dsp/StereoChunk.h"
#include "dsp/SweptFilterModule.h"
#include "dsp/WaveTableLFO.h"
#include "dsp/ZDCoreSVFModule.h"

#include <atomic>
#include <cstdint>
#include <utility>

namespace ZarnikCore
{

// The stereo echo processor: two echo lines with feedback filters, three routings, the
// feedback-path effects, one modulation effect, the dry/wet mix and the sleep detector.
// Driven one frame at a time from the audio thread; allocates only in prepareEngine.
class DelayEngine
{
public:
    enum OutputMode : int32_t
    {
        normal = 0,
        midSide = 1,
        pingPong = 2
    };
    enum ModType : int32_t
    {
        modOff = 0,
        modLowPass = 1,
        modNotch = 2,
        modHighPass = 3,
        modPhaser = 4,
        modChorus = 5,
        modVolume = 6
    };

    static constexpr double overdriveScale = 0.7; // per percent of the overdrive control
    static constexpr double highCutActiveBelowHz = 18000.0;
    static constexpr double lowCutActiveAboveHz = 10.0;
    static constexpr double duckingRangeDb = -60.0;
    static constexpr int32_t minGateDelaySamples = 10;
    static constexpr int32_t maxChunkFrames = StereoChunk::capacity;

    EchoLine left;
    EchoLine right;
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
    EnvelopeDetector inputDetectorLeft;
    EnvelopeDetector inputDetectorRight;
    EnvelopeDetector echoLevelDetectorLeft;
    EnvelopeDetector echoLevelDetectorRight;
    EnvelopeDetector echoEnvelopeDetectorLeft;
    EnvelopeDetector echoEnvelopeDetectorRight;

    double inputLevel = 0.0;
    double sampleRate = 44100.0;
    int32_t outputMode = normal;
    int32_t modType = modOff;
    bool lowCutActive = false;
    bool highCutActive = false;
    double wet = 0.0;       // 0..1
    double overdrive = 0.0; // 0..70
    double ducking = 0.0;   // 0..1
    bool preMix = true;     // true: the modulation effect comes before the mix
    int32_t gateCycles = 0;
    bool gateActive = false;
    bool gateStopping = false;
    double tempoBpm = 120.0;
    int32_t quietSamples = 0;
    double sleepThreshold = 0.0; // linear; at 1e-6 or below the engine never sleeps
    bool asleep = false;
    double msWidth = 1.0; // 0..2
    double outputGain = 1.0;
    double inputGain = 1.0;

    // The frames of the chunk being processed: the caller fills `input` (before the input
    // gain) and reads `output` (after the output gain).
    StereoChunk input;
    StereoChunk output;

    DelayEngine();

    void prepareEngine(int32_t bufferSamples, double sampleRateHz);
    // Silences both echo lines (keeping their delays) and puts the engine to sleep.
    void clearLines();
    // Processes the first `frames` (1..maxChunkFrames) frames of `input` into `output`, with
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

    void setOutputMode(int32_t mode);
    void setHighCut(double hz);
    void setLowCut(double hz);
    void setGateCycles(int32_t n);
    void setModType(int32_t type);
    // x is the resonance / 5 for the swept low- and high-pass, cutoff / bandwidth for the notch.
    void setFilterQ(double x);
    // The "LFO Wave" control value: 0 triangle, 1 sine, 2 saw, 3 square.
    void setLfoWave(int32_t controlValue);
    // Clears the network when the amount is 0 or less, so raising it starts from silence.
    void setDiffusionAmount(double amount);
    void configureVolume(double rateHz, double depth);
    // Safe to call from any thread: it reads only the published waveform.
    void fillLfoPicture(double* values, int32_t count) const;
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
    void stepLines(int32_t frames);
    void trackLevelsAndReverse(int32_t frames, int32_t writeIndexLeft, int32_t writeIndexRight);
    // The six level detectors over a run of frames, in registers until stored.
    struct LevelRun
    {
        EnvelopePair input;
        EnvelopePair echoLevel;
        EnvelopePair echoEnvelope;

        void store() const
        {
            input.store();
            echoLevel.store();
            echoEnvelope.store();
        }
    };
    LevelRun startLevelRun();
    // The input level of a frame; setInputLevel hands it to the engine and both lines.
    [[gnu::always_inline]] inline double measureInput(LevelRun& levels, double xL, double xR);
    void setInputLevel(double level);
    void filterFeedback(double xL, double xR);
    // What the left and right lines record in MIDSIDE.
    std::pair<double, double> midSideLineInputs(double xL, double xR) const
    {
        const double side = msWidth * 0.5 * (xL - xR);
        const double mid = (xL + xR) * 0.5;
        return {side + mid, mid - side};
    }
    template <bool withReverse> void route(double xL, double xR, double& wL, double& wR);
    // The levels of the delayed signals of a frame; setEchoLevels hands them to the lines.
    struct EchoLevels
    {
        __m128d meanSquares; // left in the low lane
        double envelope;     // the mean of both
    };
    [[gnu::always_inline]] inline EchoLevels measureEchoes(LevelRun& levels, double echoL,
                                                           double echoR);
    void setEchoLevels(const EchoLevels& levels);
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
    WaveTableLFO* lfoForModType(int32_t type);
    void publishLfoPhase();

    // The chunk between the stages: the input after the input gain, each line's delayed
    // sample after its step, the line inputs in MIDSIDE, and the signal on its way out.
    StereoChunk dry;
    StereoChunk delayed;
    StereoChunk lineInput;
    StereoChunk processed;
    double highCutHz = 20000.0;
    double lowCutHz = 10.0;
    const WaveTableLFO* activeLfo = nullptr;
    std::atomic<double> publishedLfoPhase{0.0};
    std::atomic<int32_t> publishedDisplayWaveform{0};
};

} // namespace ZarnikCore
