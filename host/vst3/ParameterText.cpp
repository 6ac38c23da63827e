// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/ParameterText.h"

#include "pluginterfaces/base/ustring.h"

#include <cstdio>

namespace VST3Binding
{

using namespace Steinberg;

void printPlainValue(double value, int32 precision, Vst::String128 text)
{
    char buffer[128];
    // Formats with exactly `precision` decimals. For example, 3.14159 at precision 2 gives "3.14".
    std::snprintf(buffer, sizeof(buffer), "%.*lf", static_cast<int>(precision), value);
    assignAscii(text, buffer);
}

bool scanPlainValue(const Vst::TChar* text, double& value)
{
    if (!text)
        return false;
    char buffer[128];
    // Only the first 128 characters are converted. sscanf skips leading whitespace and stops after
    // the number, so "12 ms" reads 12 while "ms" fails.
    UString(const_cast<Vst::TChar*>(text), 128).toAscii(buffer, sizeof(buffer));
    double scanned = 0.0;
    if (std::sscanf(buffer, "%lf", &scanned) != 1)
        return false;
    value = scanned;
    return true;
}

void assignAscii(Vst::String128 destination, const char* text)
{
    // Goes through a 128-character UString view of the destination, which cuts longer text.
    UString(destination, 128).fromAscii(text);
}

} // namespace VST3Binding
