// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "public.sdk/source/vst/vstparameters.h"

#include <string>
#include <vector>

struct ControlRecord;

namespace VST3Binding
{

// The host parameter that publishes one control, or null for a control type that is not
// published. Meters come back as a PeakParameter at level 0. A whole-valued control with
// `valueLabels` (one per value from its minimum up) shows them instead of its numbers.
Steinberg::Vst::Parameter* createControlParameter(const ControlRecord& control,
                                                  Steinberg::Vst::ParamID id, float currentPlain,
                                                  std::vector<std::string> valueLabels = {});

} // namespace VST3Binding
