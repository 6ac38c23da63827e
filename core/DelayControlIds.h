// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "core/CPlugIn.h"

// Control ids of the delay. They are the editor's control tags and are stored nowhere else, but
// the editor artwork and the host binding rely on them: they must never change.
enum DelayControlId : uint32_t
{
    kDelayLeftId = 0,
    kFeedbackLeftId = 1,
    kDryWetId = 2,
    kOutputModeId = 3,
    kHighCutId = 4,
    kLowCutId = 5,
    kFeedbackRightId = 7,
    kReverseId = 8,
    kDiffusionId = 9,
    kModEffectId = 10,
    kModRateId = 11,
    kModDepthId = 12,
    kLfoWaveId = 13,
    kModCutoffId = 14,
    kModIntensityId = 15,
    kModMixId = 16,
    kModResonanceId = 17,
    kDuckingId = 18,
    kOverdriveId = 19,
    kSyncLeftId = 21,
    kDelayLeftSyncedId = 22,
    kMsWidthId = 23,
    kModSyncedRateId = 24,
    kGateId = 29,
    kDelayRightId = 30,
    kSyncRightId = 31,
    kDelayRightSyncedId = 32,
    kLfoSyncId = 34,
    kModNotchId = 36,
    kInputGainId = 37,
    kSleepId = 38,
    kOutputGainId = 39,
    kLinkDelayId = 45,
    kLinkFeedbackId = 46,
    kPowerId = 47,
    kModPowerId = 48,
    // The three assignable buttons have no control record; they only reach controlChanged.
    kAssignableButton1Id = kFirstAssignableButtonId,
    kAssignableButton2Id = kFirstAssignableButtonId + 1,
    kAssignableButton3Id = kFirstAssignableButtonId + 2,
};

inline constexpr uint32_t kDelayControlIdLimit = 53;
