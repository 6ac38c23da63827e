// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ControlRecord.h"

// The plug-in's controls in insertion order. Each record is a copy owned by the list and keeps
// its address for the list's lifetime, so pointers taken from it stay valid.
class ControlList
{
public:
    ControlRecord* append(const ControlRecord& record);
    ControlRecord* at(size_t position) const;
    bool removeById(uint32_t controlId);
    void clear();
    size_t size() const { return records.size(); }
    bool empty() const { return records.empty(); }

private:
    std::vector<std::unique_ptr<ControlRecord>> records;
};
