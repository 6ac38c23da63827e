// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Conversions between a control's plain value, its linear position (0..1 across its range)
// and the normalized value the host and the editor see, which includes the control's taper.
// Everything is single precision, because hosts store and compare these numbers as floats and
// the published curves were defined that way. No host SDK types here.

struct ControlRecord;

namespace ValueMapping
{

// Bit-level base-2 approximations on IEEE single precision. The volt/octave curve is defined
// through them, so they must not be replaced by exact functions.
float fastlog2(float x);
float fastpow2(float p);

// Volt/octave taper of a range minValue..maxValue (both > 0).
float voltOctaveToNormalized(float plain, float minValue, float maxValue);
float voltOctaveToLinearPosition(float normalized, float minValue, float maxValue);
float voltOctaveToPlain(float normalized, float minValue, float maxValue);

// Curve of the host-side logarithmic parameter (display and host conversions only).
float logParameterToNormalized(float linearPosition);
float logParameterToLinearPosition(float normalized);

// Curve the component and the editor use between a logarithmic control and the host.
float logTaperToLinearPosition(float normalized);
float linearPositionToLogTaper(float linearPosition);

// Normalized value of a control at a plain value; with taper, a logarithmic or volt/octave
// control's curve is applied (enumerations are always linear).
float normalizeControlValue(const ControlRecord& record, float plain, bool taper);

// Inverse of normalizeControlValue: the control's linear position for a normalized value.
float controlLinearPosition(const ControlRecord& record, float normalized, bool taper);

// Inverse of normalizeControlValue as a plain value of the control's range.
float controlPlainValue(const ControlRecord& record, float normalized, bool taper);

} // namespace ValueMapping
