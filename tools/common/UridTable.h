// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lv2/urid/urid.h"

#include <string>
#include <vector>

// The URID map (and unmap) a host hands the LV2 plug-in or its UI, for the tools and tests that
// load them: each new URI gets the next number from 1 on and keeps it.
class UridTable
{
public:
    UridTable();
    UridTable(const UridTable&) = delete;
    UridTable& operator=(const UridTable&) = delete;

    LV2_URID map(const char* uri);
    // Null for a number never handed out.
    const char* unmap(LV2_URID urid) const;

    // The features' data, bound to this table.
    LV2_URID_Map* mapFeature() { return &mapData; }
    LV2_URID_Unmap* unmapFeature() { return &unmapData; }

private:
    std::vector<std::string> uris;
    LV2_URID_Map mapData{};
    LV2_URID_Unmap unmapData{};
};
