// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ValueMapping.h"

#include "core/ControlRecord.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace ValueMapping
{

namespace
{

// Slope of the host-side logarithmic curve: 40 dB of normalized range per unit of position.
constexpr float kLogParameterSlope = 0.4166666666666667f;

// Exponent range fastpow2 can encode; beyond it the integer conversion would be undefined.
constexpr float kFastPow2Min = -126.0f;
constexpr float kFastPow2Max = 128.0f;

// Enumerations always map linearly, even when taper is requested; every other control takes its
// curve only when taper is true.
bool usesTaper(const ControlRecord& record, bool taper)
{
    return taper && record.dataType != kControlDataEnum;
}

// Fraction of the range at plain, with minValue giving 0 and maxValue giving 1; range 20..220 and
// plain 70 give 0.25.
float linearPosition(const ControlRecord& record, float plain)
{
    return (plain - record.minValue) / (record.maxValue - record.minValue);
}

} // namespace

float fastlog2(float x)
{
    const uint32_t bits = std::bit_cast<uint32_t>(x);
    const float mantissa = std::bit_cast<float>((bits & 0x7FFFFFu) | 0x3F000000u);
    return static_cast<float>(bits) * 1.1920929e-7f - 124.22552f - 1.4980303f * mantissa -
           1.72588f / (0.35208872f + mantissa);
}

float fastpow2(float p)
{
    // trunc rounds toward zero, so a negative exponent needs its fraction shifted up by one: for p
    // = -1.5, q - trunc(q) is -0.5 and z becomes 0.5.
    const float offset = p < 0.0f ? 1.0f : 0.0f;
    // Written so that NaN lands on the lower limit.
    const float q = !(p > kFastPow2Min) ? kFastPow2Min : (p > kFastPow2Max ? kFastPow2Max : p);
    const float z = q - std::trunc(q) + offset;
    const float scaled =
        (q + 121.274055f + 27.728024f / (4.8425255f - z) - 1.4901291f * z) * 8388608.0f;
    // The scaled value is truncated and its bits are reinterpreted as a float, so the polynomial
    // sets the exponent and mantissa directly.
    return std::bit_cast<float>(static_cast<uint32_t>(std::trunc(scaled)));
}

float voltOctaveToNormalized(float plain, float minValue, float maxValue)
{
    // Octaves of plain above minValue over the octaves the range spans: range 20..320 spans 4
    // octaves, so plain 80 gives about 0.5.
    return fastlog2(plain / minValue) / fastlog2(maxValue / minValue);
}

float voltOctaveToLinearPosition(float normalized, float minValue, float maxValue)
{
    const float octaves = fastlog2(maxValue / minValue);
    // 2 raised to normalized's share of the octaves gives the plain value, which is then expressed
    // as a linear position; normalized 0.5 on 20..320 gives about 80, that is (80 - 20) / 300 =
    // 0.2.
    return (fastpow2(octaves * normalized) * minValue - minValue) / (maxValue - minValue);
}

float voltOctaveToPlain(float normalized, float minValue, float maxValue)
{
    return minValue +
           (maxValue - minValue) * voltOctaveToLinearPosition(normalized, minValue, maxValue);
}

float logParameterToNormalized(float linearPosition)
{
    // Position 1 gives 1, and each kLogParameterSlope of position below 1 divides the result by
    // ten.
    return static_cast<float>(std::pow(10.0f, (linearPosition - 1.0f) / kLogParameterSlope));
}

float logParameterToLinearPosition(float normalized)
{
    // Zero, negative and NaN values give position 0 and never reach log10; small positive values
    // can still give positions below 0, as 0.001 gives about -0.25.
    if (!(normalized > 0.0f))
        return 0.0f;
    return 1.0f + std::log10(normalized) * kLogParameterSlope;
}

float logTaperToLinearPosition(float normalized)
{
    // Maps 0 to 0 and 1 to log10(10) = 1; normalized 0.5 gives log10(5.5), about 0.74.
    return std::log10(9.0f * normalized + 1.0f);
}

float linearPositionToLogTaper(float linearPosition)
{
    // Position 0.5 gives (sqrt(10) - 1) / 9, about 0.24, and logTaperToLinearPosition maps that
    // back to 0.5.
    return (std::pow(10.0f, linearPosition) - 1.0f) / 9.0f;
}

float normalizeControlValue(const ControlRecord& record, float plain, bool taper)
{
    if (usesTaper(record, taper))
    {
        // logScale is tested first, so a control with both curve flags set uses the logarithmic
        // curve.
        if (record.logScale)
            return linearPositionToLogTaper(linearPosition(record, plain));
        if (record.voltOctaveScale)
            return voltOctaveToNormalized(plain, record.minValue, record.maxValue);
    }
    return linearPosition(record, plain);
}

float controlLinearPosition(const ControlRecord& record, float normalized, bool taper)
{
    if (usesTaper(record, taper))
    {
        if (record.logScale)
            return logTaperToLinearPosition(normalized);
        if (record.voltOctaveScale)
            return voltOctaveToLinearPosition(normalized, record.minValue, record.maxValue);
    }
    // Without a curve the normalized value already is the linear position.
    return normalized;
}

float controlPlainValue(const ControlRecord& record, float normalized, bool taper)
{
    return (record.maxValue - record.minValue) * controlLinearPosition(record, normalized, taper) +
           record.minValue;
}

} // namespace ValueMapping
