// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/NoteTables.h"

#include <algorithm>

namespace ZarnikCore
{

namespace
{
// Clamps index into 0..size-1 before reading, so with the 30-entry delay table an index of -3
// reads "1/64" and 99 reads "4/1T".
template <typename Table> const auto& clampedEntry(const Table& table, int32_t index)
{
    const auto last = static_cast<int32_t>(table.size()) - 1;
    return table[static_cast<size_t>(std::clamp(index, 0, last))];
}
} // namespace

const DelayNote& delayNoteAt(int32_t index)
{
    return clampedEntry(delayNoteTable, index);
}

const LfoNoteRate& lfoRateAt(int32_t index)
{
    return clampedEntry(lfoRateTable, index);
}

} // namespace ZarnikCore
