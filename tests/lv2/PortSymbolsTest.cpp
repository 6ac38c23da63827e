// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/generator/PortSymbols.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

TEST(PortSymbols, NamesBecomeValidUniqueSymbolsBesideTheFixedPorts)
{
    // In order, the cases check these rules: runs of spaces and punctuation become one underscore,
    // and a repeated symbol gets _2, then _3. A leading digit or an empty result gets a "c_"
    // prefix, and "events" and "notify" are already held by the fixed ports, so they get _2.
    const std::pair<const char*, const char*> cases[] = {
        {"Dry / Wet", "dry_wet"},      {"Dry-Wet", "dry_wet_2"},
        {" Mod  Rate!! ", "mod_rate"}, {"3 Band", "c_3_band"},
        {"Events", "events_2"},        {"Notify", "notify_2"},
        {"Dry / Wet", "dry_wet_3"},    {"+", "c_"},
    };
    std::vector<ControlDescription> controls;
    for (const auto& [name, symbol] : cases)
    {
        ControlDescription control;
        control.name = name;
        controls.push_back(control);
    }
    // One symbol per control, in the controls' order.
    const std::vector<std::string> symbols = PortSymbols::forControls(controls);
    ASSERT_EQ(symbols.size(), std::size(cases));
    for (size_t index = 0; index < symbols.size(); ++index)
        EXPECT_EQ(symbols[index], cases[index].second) << cases[index].first;
}
