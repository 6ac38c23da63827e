// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "public.sdk/source/vst/vstparameters.h"


struct ControlRecord;

namespace VST3Binding
{

// The host parameter that publishes one control, or null for a control type that is not
// published. Meters come back as a PeakParameter at level 0.
Steinberg::Vst::Parameter* createControlParameter(const ControlRecord& control,
                                                  Steinberg::Vst::ParamID id, float currentPlain);

} // namespace VST3Binding
