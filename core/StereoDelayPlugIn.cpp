// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StereoDelayPlugIn.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "core/ControlCatalogue.h"
#include "core/DelayControlItems.h"
#include "core/DenormalGuard.h"
#include "core/RelaxedAtomic.h"
#include "dsp/NoteTables.h"

namespace
{
using ZarnikCore::DelayEngine;

// prepareToProcess sizes the echo lines from this value. At 48000 Hz that is 384000 samples, and
// at the 1536000 Hz limit it is 12288000 samples.
constexpr double kEchoBufferSeconds = 8.0;
// clampSyncedIndices uses this limit: a synced note value whose length at the current tempo
// exceeds 4 s cannot be chosen.
constexpr double kMaxSyncedDelaySeconds = 4.0;
// Only tempos strictly between 10 and 400 bpm are taken. Anything else, including the 0 that
// hostTimeInfo holds before the host reports a tempo, leaves the previous tempo in place.
constexpr double kMinHostTempoBpm = 10.0;
constexpr double kMaxHostTempoBpm = 400.0;
// Keeps the 8-second echo buffers within int32 indexing.
constexpr int32_t kMaxSampleRate = 1536000;
// Smoothing times are single-precision milliseconds scaled to seconds.
constexpr double kDelayGlideSeconds = 1000.0 * static_cast<double>(0.001f);
// About 0.05 s. At 48000 Hz this makes c = exp(-2π/2400) ≈ 0.9974 per sample.
constexpr double kLevelGlideSeconds = 50.0 * static_cast<double>(0.001f);
// Measured in each control's own unit (milliseconds, decibels or percent). Closer than this, the
// engine is no longer driven.
constexpr double kGlideSettledDistance = 0.001;
constexpr int32_t kSleepDisabledDb = -120;
constexpr double kSleepDisabledThreshold = 1e-6; // 10^(-120 / 20)

// Float input can use the engine's own search over the block.
int32_t firstAudibleFrame(const DelayEngine& engine, const float* inLeft, const float* inRight,
                          int32_t frames)
{
    return engine.firstAudibleFrame(inLeft, inRight, frames);
}

// Double input is checked frame by frame. The result is the number of leading inaudible frames,
// which equals frames when none are audible.
int32_t firstAudibleFrame(const DelayEngine& engine, const double* inLeft, const double* inRight,
                          int32_t frames)
{
    int32_t frame = 0;
    while (frame < frames && !engine.inputAudible(inLeft[frame], inRight[frame]))
        ++frame;
    return frame;
}

// For example, -6 dB gives about 0.501 and 0 dB gives 1.
double decibelsToGain(double db)
{
    return std::pow(10.0, db / 20.0);
}

using OutputMode = DelayEngine::OutputMode;
using Modulation = DelayEngine::Modulation;
using LfoShape = DelayEngine::LfoShape;

// Pairs a control item with the engine value it must become, for the order checks below.
template <typename Item, typename Engine> struct ItemMatch
{
    Item item;
    Engine engine;
};

// The engine keeps the order in which the control lists its items: an item's engine value is
// the item plus offset.
template <typename Item, typename Engine, size_t count>
constexpr bool inEngineOrder(const ItemMatch<Item, Engine> (&matches)[count], const char* items,
                             uint32_t offset)
{
    // The item counts must match, and each engine value must equal its item plus the offset. For
    // the effects, lowPass (item 0) has to be engine value 1.
    return count == DelayControlItems::countOf(items) &&
           std::ranges::all_of(matches,
                               [offset](const ItemMatch<Item, Engine>& match) {
                                   return static_cast<uint32_t>(match.engine) ==
                                          static_cast<uint32_t>(match.item) + offset;
                               });
}

static_assert(
    inEngineOrder<OutputModeItem, OutputMode>({{OutputModeItem::normal, OutputMode::normal},
                                               {OutputModeItem::midSide, OutputMode::midSide},
                                               {OutputModeItem::pingPong, OutputMode::pingPong}},
                                              DelayControlItems::outputModes, 0));
// The engine's first effect is `off`, for a switched-off section.
static_assert(
    inEngineOrder<ModEffectItem, Modulation>({{ModEffectItem::lowPass, Modulation::lowPass},
                                              {ModEffectItem::notch, Modulation::notch},
                                              {ModEffectItem::highPass, Modulation::highPass},
                                              {ModEffectItem::phaser, Modulation::phaser},
                                              {ModEffectItem::chorus, Modulation::chorus},
                                              {ModEffectItem::volume, Modulation::volume}},
                                             DelayControlItems::modEffects, 1));
static_assert(inEngineOrder<LfoWaveItem, LfoShape>({{LfoWaveItem::triangle, LfoShape::triangle},
                                                    {LfoWaveItem::sine, LfoShape::sine},
                                                    {LfoWaveItem::saw, LfoShape::saw},
                                                    {LfoWaveItem::square, LfoShape::square}},
                                                   DelayControlItems::lfoWaves, 0));

// Out-of-range values fall back to normal mode. With three modes, a value of 3 plays as normal.
OutputMode engineOutputMode(uint32_t controlValue)
{
    constexpr uint32_t modeCount = DelayControlItems::countOf(DelayControlItems::outputModes);
    return controlValue < modeCount ? static_cast<OutputMode>(controlValue) : OutputMode::normal;
}

// Example: with the section on, effect control 0 (lowPass) becomes engine value 1. Any value at or
// above the effect count turns modulation off, just as the switch does.
Modulation engineModulation(bool sectionOn, uint32_t effectControl)
{
    constexpr uint32_t effectCount = DelayControlItems::countOf(DelayControlItems::modEffects);
    if (!sectionOn || effectControl >= effectCount)
        return Modulation::off;
    return static_cast<Modulation>(effectControl + 1);
}

// Only exactly 1 counts as on. Any other value, 2 included, reads as off.
bool isSwitchOn(const uint32_t& control)
{
    return loadRelaxed(control) == 1;
}

// One relaxed load, widened to double for the engine's arithmetic.
template <typename Value> double loadAsDouble(const Value& control)
{
    return static_cast<double>(loadRelaxed(control));
}
} // namespace

// The reactions are indexed by control id, so controlChanged can find a reaction without searching
// the table.
StereoDelayPlugIn::StereoDelayPlugIn()
{
    for (const ControlDefinition& definition : controlDefinitions())
        reactionsById[definition.controlId] = definition.reaction;
    setUpControls();

    pluginName = "MurmexDelay";
    wantsBufferProcessing = true;
    acceptsDoubleBuffers = true;
    // The editor factory must already be registered when the plug-in is built. Otherwise the
    // plug-in reports no editor of its own for its whole life.
    hasCustomEditor = PlugInEditor::factory() != nullptr;
}

StereoDelayPlugIn::~StereoDelayPlugIn() = default;

// Controls are appended in definition order. Each control's list position is also its uiIndex.
void StereoDelayPlugIn::setUpControls()
{
    const std::span<const ControlDefinition> definitions = controlDefinitions();
    for (size_t position = 0; position < definitions.size(); ++position)
        appendControl(definitions[position], position);
    finishControlSetup();
}

// Copies one definition into a control record, with display precision fixed at 2. A definition
// without items gets a three-entry placeholder item list.
void StereoDelayPlugIn::appendControl(const ControlDefinition& definition, size_t position)
{
    ControlRecord record;
    record.controlType = definition.controlType;
    record.controlId = definition.controlId;
    record.minValue = definition.minValue;
    record.maxValue = definition.maxValue;
    record.voltOctaveScale = definition.voltOctaveScale;
    record.displayPrecision = 2;
    record.uiIndex = static_cast<int32_t>(position);
    record.presetValues[0] = definition.defaultValue;
    ControlRecord::copyText(record.name, definition.name);
    record.shortName = definition.shortName;
    ControlRecord::copyText(record.units, definition.units);
    ControlRecord::copyText(record.enumList,
                            definition.enumList ? definition.enumList : "SEL1,SEL2,SEL3");

    // The default value is written into the bound member, converted to that member's type. The
    // record then gets the matching data type and a pointer to the member. Any member type other
    // than int32, float or double is treated as an enum.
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

// Unknown ids and ids with no reaction do nothing, but still return true.
bool StereoDelayPlugIn::controlChanged(uint32_t controlId)
{
    if (controlId < reactionsById.size() && reactionsById[controlId])
        (this->*reactionsById[controlId])();
    return true;
}

// Refuses a sample rate that is zero, negative or above kMaxSampleRate. Smoothers start exactly at
// their targets, so there is no glide. The engine gets 8 s of echo line and empty lines, every
// control is pushed to it, and the crossfade is settled at the current power and bypass.
bool StereoDelayPlugIn::prepareToProcess()
{
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate)
        return false;
    const double fs = sampleRate;
    for (size_t i = 0; i < kSmoothedControlCount; ++i)
    {
        const SmoothedControl& control = smoothedControls()[i];
        smoothers[i].prepare(fs, control.glideSeconds, control.target(*this));
    }

    engine.prepareEngine(static_cast<int32_t>(kEchoBufferSeconds * fs), fs);
    engine.clearLines();
    applyAllControls();
    crossfade.setSampleRate(fs);
    crossfade.setProcessing(processesAudibly());
    crossfade.settle();
    return CPlugIn::prepareToProcess();
}

// Every reaction of the control table once, in table order, after the gliding controls have
// been put straight at their targets: the engine then stands where the controls say.
void StereoDelayPlugIn::applyAllControls()
{
    // The smoothers were just put at their targets, so this moves the gliding engine settings
    // straight there as well.
    for (const SmoothedControl& control : smoothedControls())
        if (control.glides(*this))
            control.drive(*this, control.target(*this));
    const std::span<const ControlDefinition> definitions = controlDefinitions();
    // A reaction shared by several rows runs only once, at its first row, because the earlier rows
    // are searched for the same reaction.
    for (auto row = definitions.begin(); row != definitions.end(); ++row)
    {
        const auto sameReaction = [row](const ControlDefinition& earlier)
        { return earlier.reaction == row->reaction; };
        if (row->reaction && std::none_of(definitions.begin(), row, sameReaction))
            (this->*row->reaction)();
    }
}

// The float and double entry points share the same template body.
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
    // If the first channel is missing on either side, the block is refused and nothing is written.
    if (!inputs || !outputs || !inputs[0] || !outputs[0])
        return false;
    // Held until the block returns.
    DenormalGuard denormalGuard;
    // This runs before the tempo reaction, the switch check and the frames, so whatever it applies
    // is already in place for them.
    applyPendingControlChanges();
    reactToHostTempo();
    followSwitches();
    processFrames(inputs, outputs, channels, frames);
    return true;
}

template <typename Sample>
void StereoDelayPlugIn::processFrames(Sample** inputs, Sample** outputs, uint32_t channels,
                                      uint32_t frames)
{
    // Mono input, or a missing second input, feeds the left channel into both engine inputs.
    // Unless there are exactly two channels, only the left output is written.
    const Sample* inLeft = inputs[0];
    const Sample* inRight = channels == 2 && inputs[1] ? inputs[1] : inLeft;
    Sample* outLeft = outputs[0];
    Sample* outRight = channels == 2 ? outputs[1] : nullptr;
    // Settled smoothers stay settled while their controls hold, which they do within a block.
    const bool gliding = !parameterSmoothingSettled();
    // Decided once per block, like gliding, since the sleep threshold and crossfade state are read
    // here.
    const bool mayFallAsleep = sleepAllowed();
    uint32_t frame = 0;
    while (frame < frames)
    {
        // Sleep: with quiet input and a sleeping engine the frame is silent and nothing
        // advances; the first audible frame wakes the engine.
        if (mayFallAsleep && engine.isAsleep())
        {
            // Returns the first audible frame. If no frame is audible the whole rest of the block
            // is silent and done; otherwise processing resumes at that frame.
            frame = writeSilenceUntilAudible(inLeft, inRight, outLeft, outRight, frame, frames);
            if (frame == frames)
                return;
        }
        // A glide that no longer moves the engine (every smoother within 0.001 of its target,
        // where it stays while the targets hold) only advances its smoothers.
        const bool driving = gliding && parameterSmoothingDrives();
        // Example: in a 512-frame block while the glide drives the engine, the chunks are 1 frame
        // each, so the loop runs 512 times.
        const uint32_t chunk = std::min(frames - frame, chunkLimit(driving, mayFallAsleep));
        // Driving steps each smoother once and pushes its value to the engine for this one-frame
        // chunk. Coasting steps the smoothers through the whole chunk without touching the engine.
        if (driving)
            advanceParameterSmoothing();
        else if (gliding)
            coastParameterSmoothing(chunk);
        processChunk(inLeft + frame, inRight + frame, outLeft + frame,
                     outRight ? outRight + frame : nullptr, chunk);
        frame += chunk;
    }
}

uint32_t StereoDelayPlugIn::chunkLimit(bool driving, bool mayFallAsleep) const
{
    if (driving)
        return 1; // a glide moves the engine's settings every frame
    // When sleep may come, the chunk ends where the engine could fall asleep, so the sleep check
    // at the top of the loop runs at that frame.
    return static_cast<uint32_t>(mayFallAsleep ? engine.framesBeforePossibleSleep()
                                               : kMaxChunkFrames);
}

template <typename Sample>
void StereoDelayPlugIn::processChunk(const Sample* inLeft, const Sample* inRight, Sample* outLeft,
                                     Sample* outRight, uint32_t frames)
{
    // Read every input before writing: the host may process in place.
    for (uint32_t i = 0; i < frames; ++i)
    {
        // All input is copied into the engine's buffer before any output is written, so in-place
        // host buffers still work.
        engine.input.left[i] = inLeft[i];
        engine.input.right[i] = inRight[i];
    }
    // The engine runs even when the output is dry or fading.
    engine.processChunk(static_cast<int32_t>(frames));
    // Faded out or fading, the engine still runs: its echoes are current when it fades back.
    if (crossfade.isFullyProcessed())
        writeChunk(engine.output(), outLeft, outRight, frames);
    else
        writeDryOrBlended(outLeft, outRight, frames);
}

template <typename Sample>
void StereoDelayPlugIn::writeChunk(const ZarnikCore::StereoChunk& chunk, Sample* outLeft,
                                   Sample* outRight, uint32_t frames)
{
    for (uint32_t i = 0; i < frames; ++i)
        outLeft[i] = static_cast<Sample>(chunk.left[i]);
    // A null right output means the output is mono, so only the left channel is written.
    if (outRight)
        for (uint32_t i = 0; i < frames; ++i)
            outRight[i] = static_cast<Sample>(chunk.right[i]);
}

template <typename Sample>
void StereoDelayPlugIn::writeDryOrBlended(Sample* outLeft, Sample* outRight, uint32_t frames)
{
    if (crossfade.isFullyDry())
    {
        // Fully dry: the copied input goes out unchanged.
        writeChunk(engine.input, outLeft, outRight, frames);
        return;
    }
    const ZarnikCore::StereoChunk& processed = engine.output();
    // Mid-fade: the crossfade mixes the dry input and the processed output into the host buffers.
    crossfade.blend<double, Sample>({engine.input.left, engine.input.right},
                                    {processed.left, processed.right}, {outLeft, outRight}, frames);
}

template <typename Sample>
uint32_t StereoDelayPlugIn::writeSilenceUntilAudible(const Sample* inLeft, const Sample* inRight,
                                                     Sample* outLeft, Sample* outRight,
                                                     uint32_t frame, uint32_t frames) const
{
    // Example: starting at frame 100 of 512, with the first audible sample 20 frames later,
    // audible is 120. Frames 100 to 119 are zeroed and 120 is returned.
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
    // Sleep writes silence, which only the fully processed output may be.
    return loadRelaxed(m_ctrlSuspendThreshold) > kSleepDisabledDb && crossfade.isFullyProcessed();
}

bool StereoDelayPlugIn::processesAudibly() const
{
    // The effect sounds only when the power control is nonzero and the host has not bypassed it.
    return loadRelaxed(m_ctrlPower) != 0 && !hostBypass;
}

void StereoDelayPlugIn::followSwitches()
{
    // A plain load first: the exchange's locked write would cost every block.
    const bool loaded = switchesLoaded.load(std::memory_order_relaxed) &&
                        switchesLoaded.exchange(false, std::memory_order_acquire);
    // Without a load, a power or bypass change fades. After a load it jumps.
    crossfade.setProcessing(processesAudibly());
    if (loaded)
        crossfade.settle();
}

void StereoDelayPlugIn::reactToHostTempo()
{
    const double tempo = hostTimeInfo.tempo;
    // The tempo is compared exactly with the stored one, so an unchanged tempo or an out-of-range
    // one costs nothing.
    if (tempo == loadRelaxed(hostTempo) || !(tempo > kMinHostTempoBpm && tempo < kMaxHostTempoBpm))
        return;
    storeRelaxed(hostTempo, tempo);
    // The synced indices are clamped first, so the delay times computed next never use a note that
    // is too long for the new tempo. The modulation is rebuilt because a synced LFO rate depends
    // on the tempo too.
    clampSyncedIndices();
    updateDelayTimes();
    setupModulation();
    // Released after the tempo is stored, so takeTempoForEditor's acquire sees the new value.
    tempoChangedForEditor.store(true, std::memory_order_release);
}

const std::array<StereoDelayPlugIn::SmoothedControl, StereoDelayPlugIn::kSmoothedControlCount>&
StereoDelayPlugIn::smoothedControls()
{
    using P = StereoDelayPlugIn;
    // Each row gives a control's target, whether it glides right now, how its value reaches the
    // engine, and its glide time. Rows line up with the smoothers by index. The left delay glides
    // only while it is not synced, and with link on it drives both lines. The right delay glides
    // only when it is neither linked nor synced. Gains and wet always glide.
    static constexpr std::array<SmoothedControl, kSmoothedControlCount> table{{
        {[](const P& p) { return loadAsDouble(p.m_ctrlDelayMS); },
         [](const P& p) { return !isSwitchOn(p.m_ctrlLeftDelaySync); },
         [](P& p, double delayMs)
         {
             // Example: 250 ms at 48000 Hz is 12000 samples.
             const double delaySamples = p.millisecondsToSamples(delayMs);
             if (isSwitchOn(p.m_ctrlDelayLink))
                 p.engine.setDelaySamples(delaySamples, delaySamples);
             else
                 p.engine.setLeftDelaySamples(delaySamples);
         },
         kDelayGlideSeconds},
        {[](const P& p) { return loadAsDouble(p.m_ctrlRightDelayMS); },
         [](const P& p)
         { return !isSwitchOn(p.m_ctrlDelayLink) && !isSwitchOn(p.m_ctrlRightDelaySync); },
         [](P& p, double delayMs)
         { p.engine.setRightDelaySamples(p.millisecondsToSamples(delayMs)); },
         kDelayGlideSeconds},
        {[](const P& p) { return loadAsDouble(p.m_ctrlOutputGain); }, [](const P&) { return true; },
         [](P& p, double gainDb) { p.engine.setOutputGain(decibelsToGain(gainDb)); },
         kLevelGlideSeconds},
        {[](const P& p) { return loadAsDouble(p.m_ctrlInputGain); }, [](const P&) { return true; },
         [](P& p, double gainDb) { p.engine.setInputGain(decibelsToGain(gainDb)); },
         kLevelGlideSeconds},
        {[](const P& p) { return loadAsDouble(p.m_ctrlWetLevelPercent); },
         [](const P&) { return true; },
         [](P& p, double wetPercent) { p.engine.setWet(wetPercent / 100.0); }, kLevelGlideSeconds},
    }};
    return table;
}

// Settled means a step would leave every gliding smoother's state exactly unchanged in floating
// point. Controls that do not glide right now are ignored.
bool StereoDelayPlugIn::parameterSmoothingSettled() const
{
    for (size_t i = 0; i < kSmoothedControlCount; ++i)
    {
        const SmoothedControl& control = smoothedControls()[i];
        if (control.glides(*this) && !smoothers[i].isSettledAt(control.target(*this)))
            return false;
    }
    return true;
}

// Example: a target of 250 ms with a next value of 249.9995 is within 0.001, so that smoother
// alone does not drive the engine.
bool StereoDelayPlugIn::parameterSmoothingDrives() const
{
    for (size_t i = 0; i < kSmoothedControlCount; ++i)
    {
        const SmoothedControl& control = smoothedControls()[i];
        if (!control.glides(*this))
            continue;
        const double target = control.target(*this);
        if (std::abs(smoothers[i].nextValue(target) - target) > kGlideSettledDistance)
            return true;
    }
    return false;
}

void StereoDelayPlugIn::coastParameterSmoothing(uint32_t frames)
{
    for (size_t i = 0; i < kSmoothedControlCount; ++i)
    {
        const SmoothedControl& control = smoothedControls()[i];
        if (!control.glides(*this))
            continue;
        const double target = control.target(*this);
        // Steps past the smoother's resting point would change nothing.
        for (uint32_t n = 0; n < frames && !smoothers[i].isSettledAt(target); ++n)
            smoothers[i].step(target);
    }
}

void StereoDelayPlugIn::advanceParameterSmoothing()
{
    for (size_t i = 0; i < kSmoothedControlCount; ++i)
    {
        const SmoothedControl& control = smoothedControls()[i];
        if (!control.glides(*this))
            continue;
        const double target = control.target(*this);
        // One step per one-frame chunk, because chunkLimit returns 1 while the glide drives the
        // engine.
        const double value = smoothers[i].step(target);
        // Close enough: the value stays where the control's reaction or the last step put it.
        if (std::abs(value - target) > kGlideSettledDistance)
            control.drive(*this, value);
    }
}

void StereoDelayPlugIn::setupModulation()
{
    DelayEngine::ModulationSettings settings;
    // Depth and phaser intensity are percentages and reach the engine as 0 to 1. The cutoff,
    // resonance and notch width go across unscaled.
    settings.rateHz = modulationRateHz();
    settings.depth = loadAsDouble(m_ctrlModDepth) / 100.0;
    settings.cutoffHz = loadAsDouble(m_ctrlModFreqCutoff);
    settings.resonance = loadAsDouble(m_ctrlResonance);
    settings.notchWidthHz = loadAsDouble(m_ctrlNotch);
    settings.phaserIntensity = loadAsDouble(m_ctrlPhaserIntensity) / 100.0;
    engine.setModulation(
        engineModulation(loadRelaxed(m_ctrlEffectPower) != 0, loadRelaxed(m_ctrlEffect)), settings);
}

void StereoDelayPlugIn::clampSyncedIndices()
{
    const double beatsPerSecond = loadRelaxed(hostTempo) / 60.0;
    // Example: at 120 bpm there are 2 beats per second. A note of 8 beats lasts 4 s and counts as
    // reachable; one of 16 beats (8 s) does not.
    const auto reachable = static_cast<int32_t>(
        std::count_if(ZarnikCore::delayNoteTable.begin(), ZarnikCore::delayNoteTable.end(),
                      [beatsPerSecond](const ZarnikCore::DelayNote& note)
                      { return note.beats / beatsPerSecond <= kMaxSyncedDelaySeconds; }));
    // Written behind the host's back, so a value stored meanwhile by another thread must win.
    for (int32_t* syncedIndex : {&m_ctrlLeftSyncValue, &m_ctrlRightSyncValue})
    {
        std::atomic_ref<int32_t> index(*syncedIndex);
        int32_t current = index.load(std::memory_order_relaxed);
        // The index is only ever lowered. compare_exchange_weak reloads current when it fails,
        // spuriously or because another thread stored a value. A stored value at or below
        // reachable ends the loop, and a larger one is clamped again.
        while (current > reachable &&
               !index.compare_exchange_weak(current, reachable, std::memory_order_relaxed))
        {
        }
    }
}

void StereoDelayPlugIn::updateDelayTimes()
{
    // A synced line takes its delay from the note table. An unsynced one uses its milliseconds
    // directly, bypassing the smoother.
    const double leftSamples = isSwitchOn(m_ctrlLeftDelaySync)
                                   ? syncedDelaySamples(loadRelaxed(m_ctrlLeftSyncValue))
                                   : millisecondsToSamples(loadAsDouble(m_ctrlDelayMS));
    // Any nonzero link value gives both lines the left delay. Elsewhere, link counts as on only
    // when it equals exactly 1.
    if (loadRelaxed(m_ctrlDelayLink) != 0)
    {
        engine.setDelaySamples(leftSamples, leftSamples);
        return;
    }
    const double rightSamples = isSwitchOn(m_ctrlRightDelaySync)
                                    ? syncedDelaySamples(loadRelaxed(m_ctrlRightSyncValue))
                                    : millisecondsToSamples(loadAsDouble(m_ctrlRightDelayMS));
    engine.setDelaySamples(leftSamples, rightSamples);
}

double StereoDelayPlugIn::syncedDelaySamples(int32_t index) const
{
    // Example: at 48000 Hz and 120 bpm, a 0.5-beat note gives 48000 × 0.5 × 0.5 = 12000 samples.
    return sampleRate * 60.0 / loadRelaxed(hostTempo) * ZarnikCore::delayNoteAt(index).beats;
}

double StereoDelayPlugIn::modulationRateHz() const
{
    if (!isSwitchOn(m_ctrlLFOSync))
        return loadRelaxed(m_ctrlModRate);
    // Example: at 120 bpm with 0.25 cycles per beat, the rate is 2 × 0.25 = 0.5 Hz.
    return loadRelaxed(hostTempo) / 60.0 *
           ZarnikCore::lfoRateAt(loadRelaxed(m_ctrlModRateSynced)).cyclesPerBeat;
}

void* StereoDelayPlugIn::guiMessage(GuiMessage* msg)
{
    // A null message gets a null answer.
    if (!msg)
        return nullptr;
    switch (msg->code)
    {
    case kGuiMessageQuerySize:
        // Builds the editor if needed. Without a registered factory, the query is answered with
        // nothing.
        if (PlugInEditor* sized = ensureEditor())
        {
            sized->answerSize(*msg);
            msg->hasCustomView = true;
        }
        return nullptr;
    case kGuiMessageOpenEditor:
    {
        PlugInEditor* opened = ensureEditor();
        // A failed open destroys the editor, so the next query or open builds a fresh one.
        if (!opened || !opened->open(*msg))
        {
            editor.reset();
            return nullptr;
        }
        if (!currentPresetName.empty())
            opened->setPresetName(currentPresetName);
        // On success, the editor itself is handed back to the host.
        return opened;
    }
    case kGuiMessageCloseEditor:
        if (editor)
            editor->close();
        // Closing destroys the editor. The next size query or open creates a new one through the
        // factory.
        editor.reset();
        return nullptr;
    case kGuiMessageValueChanged:
        // Values changed while no editor is open are not forwarded.
        if (editor)
            editor->parameterChanged(msg->parameterIndex, msg->value);
        return nullptr;
    default:
        return CPlugIn::guiMessage(msg);
    }
}

PlugInEditor* StereoDelayPlugIn::ensureEditor()
{
    // Lazily created. The result stays null when no factory is registered or the factory returns
    // null.
    if (!editor)
    {
        if (const PlugInEditor::Factory factory = PlugInEditor::factory())
            editor = factory(*this);
    }
    return editor.get();
}

bool StereoDelayPlugIn::takeTempoForEditor(double& bpm)
{
    // The exchange clears the flag, so each tempo change reaches the editor once.
    if (!tempoChangedForEditor.exchange(false, std::memory_order_acquire))
        return false;
    bpm = loadRelaxed(hostTempo);
    return true;
}

bool StereoDelayPlugIn::takeLfoWaveChangeForEditor()
{
    return lfoWaveChangedForEditor.exchange(false, std::memory_order_acquire);
}

void StereoDelayPlugIn::feedTempoForEditor(double bpm)
{
    // Goes through the same range and equality checks as a tempo from the host.
    hostTimeInfo.tempo = bpm;
    reactToHostTempo();
}

void StereoDelayPlugIn::feedLfoPhaseForEditor(double phase)
{
    fedLfoPhase = phase;
}

double StereoDelayPlugIn::lfoPhaseForEditor() const
{
    // Once a phase has been fed, it is returned in place of the engine's phase.
    return fedLfoPhase.value_or(engine.currentLfoPhase());
}

const char* StereoDelayPlugIn::valueLabel(uint32_t controlId, int32_t value) const
{
    const ControlDescription* control = ControlCatalogue::byId(controlId);
    if (control == nullptr)
        return nullptr;
    // The label index is the value minus the control's minimum. For example, minimum -2 and value
    // 0 give label 2. A negative index or one past the end gives null.
    const double step = value - control->minValue;
    if (step < 0.0 || step >= static_cast<double>(control->valueLabels.size()))
        return nullptr;
    return control->valueLabels[static_cast<size_t>(step)].c_str();
}

double StereoDelayPlugIn::millisecondsToSamples(double delayMs) const
{
    // Example: 48000 / 1000 × 250 ms = 12000 samples.
    return sampleRate / 1000.0 * delayMs;
}

// Each of these two leaves the other line's feedback alone, whatever the runaway guard did
// to it.
void StereoDelayPlugIn::applyFeedbackLeft()
{
    const double feedback = loadAsDouble(m_ctrlFeedbackLeft) / 100.0;
    // When linked, the left control sets both lines.
    if (isSwitchOn(m_ctrlFeedbackLink))
        engine.setFeedback(feedback, feedback);
    else
        engine.setLeftFeedback(feedback);
}

void StereoDelayPlugIn::applyFeedbackRight()
{
    // When linked, the right control changes nothing, because the left value governs both lines.
    if (!isSwitchOn(m_ctrlFeedbackLink))
        engine.setRightFeedback(loadAsDouble(m_ctrlFeedbackRight) / 100.0);
}

// Also restores a feedback the runaway guard has lowered.
void StereoDelayPlugIn::applyFeedback()
{
    const double feedbackLeft = loadAsDouble(m_ctrlFeedbackLeft) / 100.0;
    // Sets both lines from the controls in one call, whatever their previous values.
    engine.setFeedback(feedbackLeft, isSwitchOn(m_ctrlFeedbackLink)
                                         ? feedbackLeft
                                         : loadAsDouble(m_ctrlFeedbackRight) / 100.0);
}

void StereoDelayPlugIn::applyOutputMode()
{
    engine.setOutputMode(engineOutputMode(loadRelaxed(m_ctrlOutputMode)));
    // After a mode change, both lines' feedback is set anew from the controls.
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
    // The percentage reaches the engine as 0 to 1.
    engine.setReverseAmount(loadAsDouble(m_ctrlReverseAmount) / 100.0);
}

void StereoDelayPlugIn::applyDiffusion()
{
    engine.setDiffusionAmount(loadAsDouble(m_ctrlDiffusionAmount) / 100.0);
}

void StereoDelayPlugIn::applyLfoWave()
{
    // The control value is cast directly; the order checks above make the items and shapes line
    // up. The release store lets takeLfoWaveChangeForEditor see the change once.
    engine.setLfoShape(static_cast<LfoShape>(loadRelaxed(m_ctrlLFOWave)));
    lfoWaveChangedForEditor.store(true, std::memory_order_release);
}

void StereoDelayPlugIn::applyModMix()
{
    // A mix position of 0 places the modulation before the mix. Any other value places it after.
    engine.setModulationBeforeMix(loadRelaxed(m_ctrlMixPosition) == 0);
}

void StereoDelayPlugIn::applyResonanceQ()
{
    engine.setResonance(loadAsDouble(m_ctrlResonance));
}

void StereoDelayPlugIn::applyNotchQ()
{
    // The notch width is set together with the current cutoff, since the engine takes both.
    engine.setNotchWidth(loadAsDouble(m_ctrlModFreqCutoff), loadAsDouble(m_ctrlNotch));
}

void StereoDelayPlugIn::applyDucking()
{
    engine.setDucking(loadAsDouble(m_ctrlDucking) / 100.0);
}

void StereoDelayPlugIn::applyOverdrive()
{
    engine.setOverdrive(loadAsDouble(m_ctrlSaturation));
}

void StereoDelayPlugIn::applySyncedDelays()
{
    // The clamp runs first, so updateDelayTimes never reads an index that is out of reach at the
    // current tempo.
    clampSyncedIndices();
    updateDelayTimes();
}

void StereoDelayPlugIn::applyMidSideWidth()
{
    engine.setMidSideWidth(loadAsDouble(m_ctrlMidSideWidth) / 100.0);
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
    // Example: -60 dB gives a threshold of 0.001. The lowest setting and anything below it use the
    // fixed 1e-6.
    inputSilenceThreshold =
        thresholdDb <= kSleepDisabledDb ? kSleepDisabledThreshold : decibelsToGain(thresholdDb);
    engine.setSleepThreshold(inputSilenceThreshold);
}
