// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/ControlListing.h"

#include "tests/tools/ControlFixtures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Splits text at each newline and drops the newline itself. A trailing newline adds no empty last
// line, so the four rows of format give exactly four entries.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        result.push_back(line);
    return result;
}

// Checks that each row of format carries the position, id, name, units, kind, range and default.
// An enumeration lists its items joined by "|" and shows its default as an item name, so index 2
// prints "default PINGPONG". A switch shows "switch" where other controls show their kind.
TEST(ControlListing, OneLinePerControlWithEveryColumn)
{
    using enum ControlValueKind;
    const std::vector<ControlDescription> controls{
        numericControl(0, 0, "Delay Left", "Msec", integer, 0, 2000, 1000),
        enumControl(1, 3, "Output Mode", {"NORMAL", "MIDSIDE", "PINGPONG"}, 2),
        numericControl(2, 11, "Mod Rate", "Hz", doublePrecision, 0.01f, 15, 0.12f),
        enumControl(3, 45, "Link Delay", {"OFF", "ON"}, 1, true),
    };
    const auto listed = lines(ControlListing::format(controls));
    // This is asserted rather than expected, so the loop below never reads past the four
    // expectations.
    ASSERT_EQ(listed.size(), 4u);
    struct Expectation
    {
        std::vector<const char*> parts;
    };
    const Expectation expected[] = {
        {{"  0  id 0 ", "Delay Left", "Msec", "int", "0 to 2000", "default 1000"}},
        {{"  1  id 3 ", "Output Mode", "enum", "NORMAL|MIDSIDE|PINGPONG", "default PINGPONG"}},
        {{"  2  id 11 ", "Mod Rate", "Hz", "double", "0.01 to 15", "default 0.12"}},
        {{"  3  id 45 ", "Link Delay", "switch", "OFF|ON", "default ON"}},
    };
    // Each part only has to appear somewhere in its row. The alignment of the columns is therefore
    // checked on its own just below.
    for (size_t i = 0; i < listed.size(); ++i)
        for (const char* part : expected[i].parts)
            EXPECT_NE(listed[i].find(part), std::string::npos) << listed[i] << " lacks " << part;
    // Columns line up: every name starts at the same place.
    for (const auto& line : listed)
        EXPECT_EQ(line.find_first_not_of(' ', 12), listed[0].find("Delay Left")) << line;
}

// Step labels are added next to the step numbers. The range 0 to 3 shows the labels of steps 0 and
// 3, "1/64" and "1/32", and the default step 1 shows "1/64.".
TEST(ControlListing, NamedStepsShowTheirNotes)
{
    const auto synced = numericControl(20, 22, "Delay L Synced", "", ControlValueKind::integer, 0,
                                       3, 1, {"1/64", "1/64.", "1/64T", "1/32"});
    EXPECT_EQ(ControlListing::rangeText(synced), "0 to 3 (1/64 to 1/32)");
    EXPECT_EQ(ControlListing::defaultText(synced), "1 (1/64.)");
}
} // namespace
