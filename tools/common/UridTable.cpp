// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/UridTable.h"

#include <algorithm>

UridTable::UridTable()
{
    // The handle is this table's address, so the features stay valid only while the table lives
    // where it is, which is why copying is deleted.
    mapData = {this, [](LV2_URID_Map_Handle handle, const char* uri)
               { return static_cast<UridTable*>(handle)->map(uri); }};
    unmapData = {this, [](LV2_URID_Unmap_Handle handle, LV2_URID urid)
                 { return static_cast<const UridTable*>(handle)->unmap(urid); }};
}

LV2_URID UridTable::map(const char* uri)
{
    // Compares each stored string with the C string by content, in a linear search.
    const auto known = std::find(uris.begin(), uris.end(), uri);
    if (known != uris.end())
        return static_cast<LV2_URID>(known - uris.begin() + 1);
    uris.emplace_back(uri);
    return static_cast<LV2_URID>(uris.size());
}

const char* UridTable::unmap(LV2_URID urid) const
{
    // 0 and any number above the count come back as null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}
