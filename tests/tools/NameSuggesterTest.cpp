// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/NameSuggester.h"

#include <gtest/gtest.h>

namespace
{
// Every pair is checked in both orders, because the distance must not depend on which name comes
// first. Case is ignored. "Delay Right" and "Delay Left" differ by four edits: three substitutions
// and one deletion.
TEST(NameSuggester, EditDistanceCountsInsertionsDeletionsAndSubstitutions)
{
    struct Case
    {
        const char* a;
        const char* b;
        size_t distance;
    };
    const Case cases[] = {
        {"", "", 0},
        {"", "Gate", 4},
        {"Gate", "Gate", 0},
        {"gate", "GATE", 0}, // case does not count
        {"Delay Lft", "Delay Left", 1},
        {"Dely Left", "Delay Left", 1},
        {"Delay Right", "Delay Left", 4},
        {"kitten", "sitting", 3},
    };
    for (const auto& testCase : cases)
    {
        EXPECT_EQ(NameSuggester::editDistance(testCase.a, testCase.b), testCase.distance)
            << testCase.a << " / " << testCase.b;
        EXPECT_EQ(NameSuggester::editDistance(testCase.b, testCase.a), testCase.distance);
    }
}

// Suggestions come back ordered by distance and are cut to the optional count. "gat" is one edit
// from "Gate" and two from "Date", so with a count of 1 only "Gate" remains. "Mod Resonance" is
// near nothing, so it gets no suggestion.
TEST(NameSuggester, OffersTheClosestNamesFirstAndNothingFarFetched)
{
    const std::vector<std::string> names{"Delay Left", "Delay Right", "FB Left",
                                         "Gate",       "Date",        "Delay L Synced"};
    EXPECT_EQ(NameSuggester::closest("Delay Lft", names), (std::vector<std::string>{"Delay Left"}));
    EXPECT_EQ(NameSuggester::closest("gat", names), (std::vector<std::string>{"Gate", "Date"}));
    EXPECT_EQ(NameSuggester::closest("gat", names, 1), (std::vector<std::string>{"Gate"}));
    EXPECT_TRUE(NameSuggester::closest("Mod Resonance", names).empty());
}
} // namespace
