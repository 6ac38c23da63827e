// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/generator/PortSymbols.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace
{

// In port-index order 0..6, matching Lv2Protocol's fixed ports.
constexpr std::array<std::string_view, 7> kFixedPortSymbols{"in_l",   "in_r",   "out_l",  "out_r",
                                                            "events", "notify", "enabled"};

// A symbol is taken if an earlier control already has it or if a fixed port uses it.
bool isTaken(const std::vector<std::string>& symbols, const std::string& symbol)
{
    return std::find(symbols.begin(), symbols.end(), symbol) != symbols.end() ||
           std::find(kFixedPortSymbols.begin(), kFixedPortSymbols.end(), symbol) !=
               kFixedPortSymbols.end();
}

} // namespace

std::span<const std::string_view> PortSymbols::fixedPortSymbols()
{
    return kFixedPortSymbols;
}

std::string PortSymbols::fromName(std::string_view name)
{
    std::string symbol;
    bool separatorDue = false;
    for (const char character : name)
    {
        const auto byte = static_cast<unsigned char>(character);
        // Any non-alphanumeric byte, including each byte of a non-ASCII character, only marks a
        // separator, and only after a kept character. So leading and trailing ones vanish and runs
        // collapse: "  Dry / Wet!" gives "dry_wet".
        if (!std::isalnum(byte))
        {
            separatorDue = !symbol.empty();
            continue;
        }
        if (separatorDue)
            symbol += '_';
        separatorDue = false;
        symbol += static_cast<char>(std::tolower(byte));
    }
    // An empty result or a leading digit gets a prefix: "" gives "c_", "2nd Tap" gives
    // "c_2nd_tap".
    if (symbol.empty() || std::isdigit(static_cast<unsigned char>(symbol.front())))
        symbol.insert(0, "c_");
    return symbol;
}

std::vector<std::string> PortSymbols::forControls(std::span<const ControlDescription> controls)
{
    std::vector<std::string> symbols;
    for (const ControlDescription& control : controls)
    {
        const std::string base = fromName(control.name);
        std::string symbol = base;
        // Suffixes build on the base, not on the last candidate. Two controls named "Time" give
        // "time" and "time_2", and a control named "Events" gives "events_2" because the fixed
        // port holds "events".
        for (int suffix = 2; isTaken(symbols, symbol); ++suffix)
            symbol = base + "_" + std::to_string(suffix);
        symbols.push_back(symbol);
    }
    return symbols;
}
