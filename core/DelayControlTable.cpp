// SPDX-License-Identifier: GPL-3.0-or-later
// The delay's controls in list order. The list position is the host parameter id and the
// editor's index; the id is the editor's control tag. Neither may change.
#include "core/StereoDelayPlugIn.h"

#include "core/DelayControlItems.h"

#include <array>

// Builds the table once, on the first call, as a function-local static (its initialization is
// thread-safe in C++), and every later call returns a view of that same array. Row i is the
// control at list position i, so the position differs from the id wherever ids skip values: FB
// Right sits at position 6 with id 7, and Power (id 47) comes after Mod Power (id 48).
std::span<const StereoDelayPlugIn::ControlDefinition> StereoDelayPlugIn::controlDefinitions()
{
    using P = StereoDelayPlugIn;
    // Short aliases keep each row on one line. Only the last four rows use the switch type; Sync
    // Left, Sync Right and LFO Sync have two values too but use the normal type with the on/off
    // items.
    constexpr uint32_t normal = kControlTypeNormal;
    constexpr uint32_t toggle = kControlTypeSwitch;
    // Seven rows share this two-item list, so plain 0 shows the first item and plain 1 the second,
    // matching their 0 to 1 ranges.
    constexpr const char* onOff = "SWITCH_OFF,SWITCH_ON";
    // The size must equal the row count, 36 now: with brace initialization a missing row would be
    // left empty without a compile error, while an extra row fails to compile. The three list
    // controls built from DelayControlItems keep their top value at item count minus one, so the
    // three output modes give 0 to 2 and PINGPONG is plain 2. Several rows share one apply member,
    // such as setupModulation on eight modulation rows and applySyncedDelays on five delay rows,
    // so a change to any of them reruns the same setup.
    static const std::array<ControlDefinition, 36> table{{
        // clang-format off
        {kDelayLeftId, "Delay Left", "Dly L", "Msec", normal, &P::m_ctrlDelayMS, false, 0, 2000, 1000, nullptr, nullptr},
        {kFeedbackLeftId, "FB Left", "FB L", "%", normal, &P::m_ctrlFeedbackLeft, false, 0, 120, 25, nullptr, &P::applyFeedbackLeft},
        {kDryWetId, "Dry / Wet", "Dry/Wet", "%", normal, &P::m_ctrlWetLevelPercent, false, 0, 100, 50, nullptr, nullptr},
        {kOutputModeId, "Output Mode", "OutMode", "", normal, &P::m_ctrlOutputMode, false, 0, 2, 0, DelayControlItems::outputModes, &P::applyOutputMode},
        {kHighCutId, "High Cut", "HiCut", "Hz", normal, &P::m_ctrlLPFCutoffHz, false, 200, 20000, 20000, nullptr, &P::applyHighCut},
        {kLowCutId, "Low Cut", "LoCut", "Hz", normal, &P::m_ctrlHPFCutoffHz, false, 10, 1000, 10, nullptr, &P::applyLowCut},
        {kFeedbackRightId, "FB Right", "FB R", "%", normal, &P::m_ctrlFeedbackRight, false, 0, 120, 25, nullptr, &P::applyFeedbackRight},
        {kReverseId, "Reverse", "Reverse", "%", normal, &P::m_ctrlReverseAmount, false, 0, 100, 0, nullptr, &P::applyReverse},
        {kDiffusionId, "Diffusion", "Diffuse", "%", normal, &P::m_ctrlDiffusionAmount, false, 0, 100, 0, nullptr, &P::applyDiffusion},
        {kModEffectId, "Mod Effect", "ModFx", "", normal, &P::m_ctrlEffect, false, 0, 5, 0, DelayControlItems::modEffects, &P::setupModulation},
        {kModRateId, "Mod Rate", "ModRate", "Hz", normal, &P::m_ctrlModRate, true, 0.01f, 15, 0.12f, nullptr, &P::setupModulation},
        {kModDepthId, "Mod Depth", "ModDpth", "%", normal, &P::m_ctrlModDepth, false, 0, 100, 50, nullptr, &P::setupModulation},
        {kLfoWaveId, "LFO Wave", "LFOWave", "", normal, &P::m_ctrlLFOWave, false, 0, 3, 0, DelayControlItems::lfoWaves, &P::applyLfoWave},
        {kModCutoffId, "Mod Cutoff", "ModCut", "Hz", normal, &P::m_ctrlModFreqCutoff, true, 20, 20000, 1000, nullptr, &P::setupModulation},
        {kModIntensityId, "Mod Intensity", "ModInt", "%", normal, &P::m_ctrlPhaserIntensity, false, 0, 100, 50, nullptr, &P::setupModulation},
        {kModMixId, "Mod Mix", "Mod Mix", "", normal, &P::m_ctrlMixPosition, false, 0, 1, 0, "PREMIX,POSTMIX", &P::applyModMix},
        {kModResonanceId, "Mod Resonance", "ModRes", "", normal, &P::m_ctrlResonance, false, 0, 5, 0, "LOW,MEDIUM,HIGH", &P::applyResonanceQ},
        {kDuckingId, "Ducking", "Ducking", "%", normal, &P::m_ctrlDucking, false, 0, 100, 0, nullptr, &P::applyDucking},
        {kOverdriveId, "Overdrive", "Drive", "", normal, &P::m_ctrlSaturation, false, 0, 100, 0, nullptr, &P::applyOverdrive},
        {kSyncLeftId, "Sync Left", "Sync L", "", normal, &P::m_ctrlLeftDelaySync, false, 0, 1, 0, onOff, &P::applySyncedDelays},
        {kDelayLeftSyncedId, "Delay L Synced", "DlySynL", "", normal, &P::m_ctrlLeftSyncValue, false, 0, 29, 4, "64th,32nd,16th,8th,4th", &P::applySyncedDelays},
        {kMsWidthId, "MS Width", "MSWidth", "%", normal, &P::m_ctrlMidSideWidth, false, 0, 200, 100, nullptr, &P::applyMidSideWidth},
        {kModSyncedRateId, "Mod Synced Rate", "RateSyn", "", normal, &P::m_ctrlModRateSynced, false, 0, 21, 5, nullptr, &P::setupModulation},
        {kGateId, "Gate", "Gate", "", normal, &P::m_ctrlGateCount, false, 0, 10, 0, nullptr, &P::applyGate},
        {kDelayRightId, "Delay Right", "Dly R", "mSec", normal, &P::m_ctrlRightDelayMS, false, 0, 2000, 1000, nullptr, nullptr},
        {kSyncRightId, "Sync Right", "Sync R", "Units", normal, &P::m_ctrlRightDelaySync, false, 0, 1, 0, onOff, &P::applySyncedDelays},
        {kDelayRightSyncedId, "Delay R Synced", "DlySynR", "Units", normal, &P::m_ctrlRightSyncValue, false, 0, 29, 4, nullptr, &P::applySyncedDelays},
        {kLfoSyncId, "LFO Sync", "LFOSync", "Units", normal, &P::m_ctrlLFOSync, false, 0, 1, 0, onOff, &P::setupModulation},
        {kModNotchId, "Mod Notch", "Notch", "Units", normal, &P::m_ctrlNotch, false, 500, 5000, 1000, nullptr, &P::applyNotchQ},
        {kInputGainId, "Input Gain", "In Gain", "Units", normal, &P::m_ctrlInputGain, false, -12, 12, 0, nullptr, nullptr},
        {kSleepId, "Sleep", "Sleep", "dB", normal, &P::m_ctrlSuspendThreshold, false, -120, -30, -120, nullptr, &P::applySleep},
        {kOutputGainId, "Output Gain", "OutGain", "", normal, &P::m_ctrlOutputGain, false, -12, 12, 0, nullptr, nullptr},
        {kLinkDelayId, "Link Delay", "LinkDly", "", toggle, &P::m_ctrlDelayLink, false, 0, 1, 1, onOff, &P::applySyncedDelays},
        {kLinkFeedbackId, "Link FB", "Link FB", "", toggle, &P::m_ctrlFeedbackLink, false, 0, 1, 1, onOff, &P::applyFeedback},
        {kModPowerId, "Mod Power", "ModPwr", "", toggle, &P::m_ctrlEffectPower, false, 0, 1, 0, onOff, &P::setupModulation},
        {kPowerId, "Power", "Power", "", toggle, &P::m_ctrlPower, false, 0, 1, 1, onOff, nullptr},
        // clang-format on
    }};
    // The array converts to a span of its 36 rows, and because it is static it outlives every
    // caller.
    return table;
}
