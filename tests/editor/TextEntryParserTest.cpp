// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/TextEntryParser.h"
#include "core/DelayControlIds.h"
#include "core/StereoDelayPlugIn.h"
#include "editor/kit/CTextEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
// Checks that text typed for a control becomes a normalized value in 0..1, and that the field is
// rewritten with the text the control shows for that value. Each case sets the text of one shared
// field and parses it against the record the plug-in returns for a control id. It then compares
// the returned value, the field's stored normalized value and the field's new text. Unreadable,
// out-of-range and non-finite input ends at a range end or at a fallback value. Switches and lists
// take only the exact name of a choice. With no field or no record the parser returns -1.
struct EntryCase
{
    int32_t controlId;
    std::string typed;
    float expectedValue;
    std::string expectedText;
};

class TextEntry : public ::testing::Test
{
protected:
    // Sets the text first, because parseTextEntry reads what the field currently holds; the value
    // it returns is also stored in the field, as the loop below checks.
    float enter(int32_t controlId, const std::string& typed)
    {
        entry->setText(typed);
        return TextEntryParser::parseTextEntry(entry, plugIn.findControlById(controlId));
    }

    StereoDelayPlugIn plugIn;
    // One field is shared by every case in a test, and each enter call overwrites its text, so no
    // case depends on the text left by the one before.
    Kit::SharedPointer<Kit::CTextEdit> entry =
        Kit::makeOwned<Kit::CTextEdit>(Kit::CRect(0, 0, 100, 20), nullptr, -1);
};

TEST_F(TextEntry, AnyTextBecomesAValueInsideTheRange)
{
    // A run of digits far beyond float range: Low Cut clamps it to 1000 Hz, and its negation to 10
    // Hz.
    const std::string veryLong(100000, '9');
    // A decimal with 5000 zeros before the point lies far above the 12 dB top, so Input Gain
    // clamps it to 1.
    const std::string longFloat = "1" + std::string(5000, '0') + ".5";
    // Values are normalized over each range: 505 Hz on 10..1000 gives (505 - 10) / 990 = 0.5, and
    // " 7,5" stops at the comma, so 7 dB on -12..12 gives 19 / 24.
    const EntryCase cases[] = {
        // Low Cut: an int control of 10..1000 Hz.
        {kLowCutId, "abc", 0, "10"},
        {kLowCutId, "", 0, "10"},
        {kLowCutId, "505", 0.5f, "505"},
        {kLowCutId, "  505 Hz", 0.5f, "505"},
        {kLowCutId, "+505", 0.5f, "505"},
        {kLowCutId, "505.9", 0.5f, "505"},
        {kLowCutId, "-5", 0, "10"},
        {kLowCutId, "1e999", 0, "10"},
        {kLowCutId, "nan", 0, "10"},
        {kLowCutId, "\xff\xfe\x80", 0, "10"},
        {kLowCutId, veryLong, 1, "1000"},
        {kLowCutId, "-" + veryLong, 0, "10"},
        // Input Gain: a float control of -12..12 dB shown with two decimals.
        {kInputGainId, "3.14159", (3.14159f + 12) / 24, "3.14"},
        {kInputGainId, "abc", 0.5f, "0.00"},
        {kInputGainId, "nan", 0.5f, "0.00"},
        {kInputGainId, "-nan", 0.5f, "0.00"},
        {kInputGainId, "inf", 1, "12.00"},
        {kInputGainId, "-infinity", 0, "-12.00"},
        {kInputGainId, "1e999", 1, "12.00"},
        {kInputGainId, "-1e999", 0, "-12.00"},
        {kInputGainId, "1e-999", 0.5f, "0.00"},
        {kInputGainId, longFloat, 1, "12.00"},
        {kInputGainId, " 7,5", 19.0f / 24, "7.00"},
        {kInputGainId, "0x10", 0.5f, "0.00"},
        // Switches and lists choose by the exact name of a choice.
        {kLinkDelayId, "ON", 1, "ON"},
        {kLinkDelayId, "OFF", 0, "OFF"},
        {kLinkDelayId, "O", 0, "OFF"},
        {kLinkDelayId, "", 0, "OFF"},
        {kLinkDelayId, "on", 0, "OFF"},
        {kLinkDelayId, "SWITCH_ON", 0, "OFF"},
        {kOutputModeId, "PINGPONG", 1, "PINGPONG"},
        {kOutputModeId, "MIDSIDE", 0.5f, "MIDSIDE"},
        {kOutputModeId, "MID", 0, "NORMAL"},
        {kOutputModeId, std::string(5000, 'x'), 0, "NORMAL"},
    };
    for (const EntryCase& c : cases)
    {
        // Only the first 20 characters go into the trace, so the 100000-character cases still give
        // a readable failure message.
        SCOPED_TRACE(testing::Message() << c.controlId << " '" << c.typed.substr(0, 20) << "'");
        const float value = enter(c.controlId, c.typed);
        EXPECT_NEAR(value, c.expectedValue, 1e-3f);
        // The parser writes its result back into the field, so the field's own normalized value
        // must equal exactly what was returned.
        EXPECT_FLOAT_EQ(entry->getValueNormalized(), value);
        EXPECT_EQ(entry->getText(), c.expectedText);
    }
}

TEST_F(TextEntry, TaperedControlsGiveTheHostsNormalizedValue)
{
    // The volt/octave curve of the host parameter, approximations included.
    EXPECT_NEAR(enter(kModCutoffId, "1000"), 0.5663f, 1e-4f);
    // The field keeps the plain value as typed, while the returned value follows the host
    // parameter's curve checked just above.
    EXPECT_EQ(entry->getText(), "1000");
    EXPECT_NEAR(enter(kModRateId, "0.12"), 0.3398f, 1e-4f);
    EXPECT_EQ(entry->getText(), "0.12");
    // Each hostile input must still give a finite value within 0..1 on the tapered rate control.
    for (const char* hostile : {"nan", "inf", "-inf", "1e999", "-1e999", "", "\xc3"})
    {
        const float value = enter(kModRateId, hostile);
        EXPECT_TRUE(std::isfinite(value)) << hostile;
        EXPECT_GE(value, 0) << hostile;
        EXPECT_LE(value, 1) << hostile;
    }
}

TEST_F(TextEntry, WithoutAControlOrRecordNothingHappens)
{
    // A null field gives -1 before any record is used.
    EXPECT_EQ(TextEntryParser::parseTextEntry(nullptr, plugIn.findControlById(kLowCutId)), -1);
    entry->setText("42");
    EXPECT_EQ(TextEntryParser::parseTextEntry(entry, nullptr), -1);
    // With no record the field keeps the typed text unchanged.
    EXPECT_EQ(entry->getText(), "42");
}
} // namespace
