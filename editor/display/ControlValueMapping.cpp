// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/ControlValueMapping.h"

#include "core/ValueMapping.h"

float ControlValueMapping::plainValue(const ControlRecord& record, float normalized)
{
    // Both directions forward to the shared core mapping with its last flag set to true, so text
    // entry and the value display use the same taper.
    return ValueMapping::controlPlainValue(record, normalized, true);
}

float ControlValueMapping::normalizedValue(const ControlRecord& record, float plain)
{
    return ValueMapping::normalizeControlValue(record, plain, true);
}
