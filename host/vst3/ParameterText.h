// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/vst/vsttypes.h"

// Texts of the component's own parameter classes: plain numbers without units (the host shows
// the units next to them).
namespace VST3Binding
{

// The value printed with `precision` decimals.
void printPlainValue(double value, Steinberg::int32 precision, Steinberg::Vst::String128 text);

// Reads one leading floating-point number; false (and `value` untouched) when there is none.
bool scanPlainValue(const Steinberg::Vst::TChar* text, double& value);

// An ASCII text in a host string, cut to fit.
void assignAscii(Steinberg::Vst::String128 destination, const char* text);

} // namespace VST3Binding
