// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

struct ControlRecord;

// The value display's and text entry's view of a control's values: the taper between plain
// and normalized values. One place, so the source of this mapping can change without touching
// the editor.
class ControlValueMapping
{
public:
    // The plain value of a normalized one, undoing a logarithmic or volt/octave taper; single
    // precision, as the host's parameters compute it.
    static float plainValue(const ControlRecord& record, float normalized);
    // The normalized value of a plain one, with the control's taper.
    static float normalizedValue(const ControlRecord& record, float plain);
};
