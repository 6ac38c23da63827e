// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "core/BypassCrossfade.h"
#include "core/CPlugIn.h"
#include "core/DelayControlIds.h"
#include "core/OnePoleSmoother.h"
#include "core/PlugInEditor.h"
#include "dsp/DelayEngine.h"

// The stereo delay: the 36 controls, their reactions, tempo sync and the block processing that
// drives the delay engine.
class StereoDelayPlugIn : public CPlugIn
{
public:
    using Reaction = void (StereoDelayPlugIn::*)();
    using BoundMember = std::variant<int32_t StereoDelayPlugIn::*, float StereoDelayPlugIn::*,
                                     double StereoDelayPlugIn::*, uint32_t StereoDelayPlugIn::*>;

    // One row of the control table; the member's type decides the control's data type.
    struct ControlDefinition
    {
        uint32_t controlId;
        const char* name;
        const char* shortName; // at most seven characters, unique among the controls
        const char* units;
        uint32_t controlType;
        BoundMember member;
        bool voltOctaveScale;
        float minValue;
        float maxValue;
        float defaultValue;
        const char* enumList; // null: the placeholder list nothing reads
        Reaction reaction;    // null: the value is read where it is used
    };

    // The controls in list order.
    static std::span<const ControlDefinition> controlDefinitions();

    StereoDelayPlugIn();
    ~StereoDelayPlugIn() override;

    bool prepareToProcess() override;
    bool controlChanged(uint32_t controlId) override;
    bool processBuffers(float** inputs, float** outputs, uint32_t channels,
                        uint32_t frames) override;
    bool processDoubleBuffers(double** inputs, double** outputs, uint32_t channels,
                              uint32_t frames) override;
    void* guiMessage(GuiMessage* msg) override;
    // The note labels of the synced delay times and the synced LFO rate.
    const char* valueLabel(uint32_t controlId, int32_t value) const override;

    void applyAllControls();
    void advanceParameterSmoothing();
    // True when advanceParameterSmoothing would move the engine on the next frame; while the
    // targets hold, a glide that stops moving it never moves it again.
    bool parameterSmoothingDrives() const;
    // advanceParameterSmoothing for `frames` frames of a glide that no longer moves the engine.
    void coastParameterSmoothing(uint32_t frames);
    // True when no smoother would move: advanceParameterSmoothing would change nothing.
    bool parameterSmoothingSettled() const;
    void setupModulation();
    void clampSyncedIndices();
    void updateDelayTimes();
    double syncedDelaySamples(int32_t index) const;
    double modulationRateHz() const;

    double inputSilenceThreshold = 1e-6;
    ZarnikCore::DelayEngine engine;
    std::unique_ptr<PlugInEditor> editor; // the editor between its first message and close
    double hostTempo = 60.0;              // written by the audio thread, read with loadRelaxed
    double editorScale = 0.0;

    // Raised by the audio thread for the editor's timer, which clears them when it has redrawn:
    // the host tempo changed (tempo display), "LFO Wave" changed (LFO picture).
    std::atomic<bool> tempoChangedForEditor{false};
    std::atomic<bool> lfoWaveChangedForEditor{false};

    // The editor's side of those two: true once per change, with the tempo the audio thread
    // accepted last. Lock-free; called on the editor's thread.
    bool takeTempoForEditor(double& bpm);
    bool takeLfoWaveChangeForEditor();

    // An object that runs no audio (the model of an editor whose audio runs in another object,
    // in another process perhaps) is told what that object's audio thread saw: the host tempo,
    // then reported by takeTempoForEditor as if processed here, and the LFO phase, then
    // lfoPhaseForEditor's answer instead of the idle engine's. Editor's thread only.
    void feedTempoForEditor(double bpm);
    void feedLfoPhaseForEditor(double phase);
    // The LFO phase (0..1) the editor animates.
    double lfoPhaseForEditor() const;

    int32_t m_ctrlDelayMS = 0;
    float m_ctrlFeedbackLeft = 0.0f;
    float m_ctrlWetLevelPercent = 0.0f;
    uint32_t m_ctrlOutputMode = 0;
    int32_t m_ctrlLPFCutoffHz = 0;
    int32_t m_ctrlHPFCutoffHz = 0;
    float m_ctrlFeedbackRight = 0.0f;
    int32_t m_ctrlReverseAmount = 0;
    int32_t m_ctrlDiffusionAmount = 0;
    uint32_t m_ctrlEffect = 0;
    double m_ctrlModRate = 0.0;
    int32_t m_ctrlModDepth = 0;
    uint32_t m_ctrlLFOWave = 0;
    int32_t m_ctrlModFreqCutoff = 0;
    float m_ctrlPhaserIntensity = 0.0f;
    uint32_t m_ctrlMixPosition = 0;
    float m_ctrlResonance = 0.0f;
    int32_t m_ctrlDucking = 0;
    int32_t m_ctrlSaturation = 0;
    uint32_t m_ctrlLeftDelaySync = 0;
    int32_t m_ctrlLeftSyncValue = 0;
    int32_t m_ctrlMidSideWidth = 0;
    int32_t m_ctrlModRateSynced = 0;
    int32_t m_ctrlGateCount = 0;
    int32_t m_ctrlRightDelayMS = 0;
    uint32_t m_ctrlRightDelaySync = 0;
    int32_t m_ctrlRightSyncValue = 0;
    uint32_t m_ctrlLFOSync = 0;
    int32_t m_ctrlNotch = 0;
    float m_ctrlInputGain = 0.0f;
    int32_t m_ctrlSuspendThreshold = 0;
    float m_ctrlOutputGain = 0.0f;
    uint32_t m_ctrlDelayLink = 0;
    uint32_t m_ctrlFeedbackLink = 0;
    uint32_t m_ctrlEffectPower = 0;
    uint32_t m_ctrlPower = 0;

private:
    static constexpr int32_t kMaxChunkFrames = ZarnikCore::DelayEngine::maxChunkFrames;

    PlugInEditor* ensureEditor();
    void setUpControls();
    void appendControl(const ControlDefinition& definition, size_t position);
    void reactToHostTempo();
    // The engine computes in double precision; float and double host buffers share one path.
    template <typename Sample>
    bool processHostBuffers(Sample** inputs, Sample** outputs, uint32_t channels, uint32_t frames);
    template <typename Sample>
    void processFrames(Sample** inputs, Sample** outputs, uint32_t channels, uint32_t frames);
    uint32_t chunkLimit(bool driving, bool mayFallAsleep) const;
    // Up to kMaxChunkFrames frames through the engine.
    template <typename Sample>
    void processChunk(const Sample* inLeft, const Sample* inRight, Sample* outLeft,
                      Sample* outRight, uint32_t frames);
    template <typename Sample>
    static void writeChunk(const ZarnikCore::StereoChunk& chunk, Sample* outLeft, Sample* outRight,
                           uint32_t frames);
    // Kept out of processChunk, so that the fully processed path stays as lean as it was.
    template <typename Sample>
    [[gnu::noinline]] void writeDryOrBlended(Sample* outLeft, Sample* outRight, uint32_t frames);
    // The processed output while Power is on and the host does not bypass, else the dry input,
    // with a fade between them whenever either switches.
    bool processesAudibly() const;
    void followSwitches();
    bool sleepAllowed() const;
    // Writes silence from `frame` up to the first audible input frame and returns that frame's
    // index (frames when there is none). Nothing advances: the engine sleeps through them.
    template <typename Sample>
    uint32_t writeSilenceUntilAudible(const Sample* inLeft, const Sample* inRight, Sample* outLeft,
                                      Sample* outRight, uint32_t frame, uint32_t frames) const;
    double millisecondsToSamples(double delayMs) const;

    // Reactions to control changes (see the control table).
    void applyFeedbackLeft();
    void applyFeedbackRight();
    void applyFeedback();
    void applyOutputMode();
    void applyHighCut();
    void applyLowCut();
    void applyReverse();
    void applyDiffusion();
    void applyLfoWave();
    void applyModMix();
    void applyResonanceQ();
    void applyNotchQ();
    void applyDucking();
    void applyOverdrive();
    void applySyncedDelays();
    void applyMidSideWidth();
    void applyGate();
    void applySleep();

    // A control that glides to each new value, one step per frame, instead of jumping.
    struct SmoothedControl
    {
        double (*target)(const StereoDelayPlugIn&); // the control's value, its own unit
        bool (*glides)(const StereoDelayPlugIn&);   // false: the control drives nothing now
        void (*drive)(StereoDelayPlugIn&, double value);
        double glideSeconds;
    };
    static constexpr size_t kSmoothedControlCount = 5;
    static const std::array<SmoothedControl, kSmoothedControlCount>& smoothedControls();

    std::optional<double> fedLfoPhase;
    std::array<Reaction, kDelayControlIdLimit> reactionsById{};
    // One per row of smoothedControls.
    std::array<OnePoleSmoother, kSmoothedControlCount> smoothers;
    BypassCrossfade crossfade;
};
