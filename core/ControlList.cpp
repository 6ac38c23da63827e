// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ControlList.h"

#include <algorithm>

ControlRecord* ControlList::append(const ControlRecord& record)
{
    // Each copy lives in its own allocation, so its address survives the vector growing.
    records.push_back(std::make_unique<ControlRecord>(record));
    return records.back().get();
}

ControlRecord* ControlList::at(size_t position) const
{
    // A position past the end returns null rather than throwing.
    return position < records.size() ? records[position].get() : nullptr;
}

bool ControlList::removeById(uint32_t controlId)
{
    const auto found =
        std::find_if(records.begin(), records.end(),
                     [controlId](const auto& record) { return record->controlId == controlId; });
    // Only the first record with the id is removed.
    if (found == records.end())
        return false;
    // Pointers to the erased record dangle; later records move down one position.
    records.erase(found);
    return true;
}

void ControlList::clear()
{
    records.clear();
}
