// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Kit
{
class CTextEdit;
}
struct ControlRecord;

// Turns the text typed into a text-entry control into the control's normalized value: a
// number limited to the control's range (anything that is not a number counts as 0 and is then
// limited), or a choice of an enumeration by its exact name. The entry then shows the value it
// stands for. Any text is safe: empty, very long, not UTF-8, "nan", "inf", "1e999"; the result
// is never NaN and always within 0..1.
class TextEntryParser
{
public:
    // -1 without a control or a record.
    static float parseTextEntry(Kit::CTextEdit* control, const ControlRecord* record);
};
