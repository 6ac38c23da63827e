// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/ControlSettings.h"

#include "tests/tools/ControlFixtures.h"

#include <gtest/gtest.h>

namespace
{
// One control of each shape that resolve must handle. They are a whole-number control with units,
// a fractional percentage, an enumeration, a switch, a whole-number control with note labels, and
// a range that goes below zero.
std::vector<ControlDescription> sampleControls()
{
    using enum ControlValueKind;
    return {
        numericControl(0, 0, "Delay Left", "Msec", integer, 0, 2000, 1000),
        numericControl(1, 2, "Dry / Wet", "%", floating, 0, 100, 50),
        enumControl(2, 3, "Output Mode", {"NORMAL", "MIDSIDE", "PINGPONG"}, 0),
        enumControl(3, 45, "Link Delay", {"OFF", "ON"}, 1, true),
        numericControl(4, 22, "Delay L Synced", "", integer, 0, 3, 1,
                       {"1/64", "1/64.", "1/64T", "1/32"}),
        numericControl(5, 37, "Input Gain", "Units", floating, -12, 12, 0),
    };
}

// An accepted setting text, with the position and plain value it must resolve to.
struct GoodSetting
{
    const char* text;
    uint32_t position;
    double plainValue;
};

// Spaces around the name and the value are ignored. A whole-number control rounds to its nearest
// step, so 99.6 gives 100. Enumeration items match without regard to case or by index, and a note
// label gives its step, so "1/64T" gives 2. A leading plus sign is accepted.
TEST(ControlSettings, ResolvesNamesToPositionsAndPlainValues)
{
    const ControlSettings settings(sampleControls());
    const GoodSetting cases[] = {
        {"Delay Left=375", 0, 375.0},
        {"Delay Left=0", 0, 0.0},
        {"Delay Left=2000", 0, 2000.0},
        {"Delay Left=99.6", 0, 100.0}, // whole-number control: nearest value
        {" Delay Left = 375 ", 0, 375.0},
        {"Dry / Wet=12.5", 1, 12.5},
        {"Output Mode=PINGPONG", 2, 2.0},
        {"Output Mode=midside", 2, 1.0},
        {"Output Mode=0", 2, 0.0},
        {"Link Delay=OFF", 3, 0.0},
        {"Link Delay=ON", 3, 1.0},
        {"Link Delay=1", 3, 1.0},
        {"Delay L Synced=1/64T", 4, 2.0},
        {"Delay L Synced=3", 4, 3.0},
        {"Input Gain=-12", 5, -12.0},
        {"Input Gain=+6", 5, 6.0},
    };
    for (const auto& testCase : cases)
    {
        ControlValue value;
        std::string error;
        // This asserts, so the first text that fails ends the test before the checks read a value
        // that resolve did not fill.
        ASSERT_TRUE(settings.resolve(testCase.text, value, error))
            << testCase.text << ": " << error;
        EXPECT_EQ(value.position, testCase.position) << testCase.text;
        EXPECT_DOUBLE_EQ(value.plainValue, testCase.plainValue) << testCase.text;
    }
}

// A rejected setting text, and a piece of text its error message must contain.
struct BadSetting
{
    const char* text;
    const char* messagePart;
};

// A misspelt name, or a name in the wrong case, gets the closest real name as a suggestion. A name
// that matches nothing points to --list-params. A bad value is answered with the accepted range
// and its units, with the item names, or with an example note value. Infinity and an empty value
// count as not a number, and an index past the last item names the index range "(or 0 to 2)".
TEST(ControlSettings, RejectsBadSettingsWithAHelpfulMessage)
{
    const ControlSettings settings(sampleControls());
    const BadSetting cases[] = {
        {"Delay Lft=100", "did you mean \"Delay Left\""},
        {"delay left=100", "did you mean \"Delay Left\""},
        {"Feedback=10", "--list-params"},
        {"Delay Left=abc", "needs a number from 0 to 2000 Msec"},
        {"Delay Left=", "needs a number"},
        {"Delay Left=2500", "from 0 to 2000"},
        {"Delay Left=-1", "from 0 to 2000"},
        {"Input Gain=13", "from -12 to 12"},
        {"Dry / Wet=inf", "needs a number"},
        {"Output Mode=SIDEWAYS", "NORMAL, MIDSIDE or PINGPONG"},
        {"Output Mode=3", "(or 0 to 2)"},
        {"Link Delay=YES", "OFF or ON"},
        {"Delay L Synced=1/4", "note value such as \"1/64\""},
        {"Delay L Synced=4", "from 0 to 3"},
        {"no equals sign", "NAME=VALUE"},
    };
    for (const auto& testCase : cases)
    {
        ControlValue value;
        std::string error;
        EXPECT_FALSE(settings.resolve(testCase.text, value, error)) << testCase.text;
        EXPECT_NE(error.find(testCase.messagePart), std::string::npos)
            << testCase.text << " gave: " << error;
        // Each message must fit on one line. The command-line test also counts exactly one newline
        // in the error output of the program.
        EXPECT_EQ(error.find('\n'), std::string::npos) << testCase.text;
    }
}

// resolveAll keeps every setting in the order given, including two writes to the same control, and
// returns false as soon as one of them fails.
TEST(ControlSettings, ResolvesAllInOrderAndStopsAtTheFirstError)
{
    const ControlSettings settings(sampleControls());
    std::vector<ControlValue> values;
    std::string error;
    const std::vector<std::string> good{"Delay Left=10", "Link Delay=OFF", "Delay Left=20"};
    ASSERT_TRUE(settings.resolveAll(good, values, error)) << error;
    ASSERT_EQ(values.size(), 3u);
    // Both writes to position 0 are kept. Index 2 holds the later write, 20, so the last one
    // written wins.
    EXPECT_EQ(values[2].position, 0u);
    EXPECT_DOUBLE_EQ(values[2].plainValue, 20.0); // the later one is written last

    values.clear();
    const std::vector<std::string> bad{"Delay Left=10", "Delay Left=x", "Link Delay=OFF"};
    EXPECT_FALSE(settings.resolveAll(bad, values, error));
    // The quoted "x" shows that the message comes from the second setting, not from a later one.
    EXPECT_NE(error.find("\"x\""), std::string::npos) << error;
}
} // namespace
