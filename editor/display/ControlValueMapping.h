// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

struct ControlRecord;

// The value display's and text entry's view of a control's values: the taper between plain
// and normalized values, and the note labels of the synced controls. One place, so the source
// of these mappings can change without touching the editor.
class ControlValueMapping
{
public:
    // The plain value of a normalized one, undoing a logarithmic or volt/octave taper; single
    // precision, as the host's parameters compute it.
    static float plainValue(const ControlRecord& record, float normalized);
    // The normalized value of a plain one, with the control's taper.
    static float normalizedValue(const ControlRecord& record, float plain);
    // Labels of the delay note table ("1/8.") and the LFO rate table; indexes are limited to
    // the tables.
    static const char* delayNoteLabel(int32_t index);
    static const char* lfoRateLabel(int32_t index);
};
