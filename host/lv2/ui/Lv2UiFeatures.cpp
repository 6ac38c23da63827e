// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/ui/Lv2UiFeatures.h"

#include "lv2/atom/atom.h"
#include "lv2/options/options.h"

#include <cmath>
#include <cstring>

namespace
{
// Factors a host may report; anything else is a host fault and is ignored rather than building
// a window of no or of enormous size.
constexpr double kSmallestScaleFactor = 0.5;
constexpr double kLargestScaleFactor = 4.0;

// Returns the first scaleFactor option whose type is a float atom, whose size is one float and
// whose value lies within 0.5 to 4. An entry that fails any test is skipped, so a later valid
// entry still counts. A reported 2.0 gives 2.0; 8.0 or NaN is skipped, and with nothing else
// usable the result is 1.
double scaleFactorOf(const LV2_Options_Option* options, LV2_URID_Map& map)
{
    const LV2_URID key = map.map(map.handle, LV2_UI__scaleFactor);
    const LV2_URID floatType = map.map(map.handle, LV2_ATOM__Float);
    // The options array ends at an entry whose key is zero and whose value is null, so the loop
    // keeps going while either one is set.
    for (const LV2_Options_Option* option = options; option->key != 0 || option->value; ++option)
    {
        if (option->key != key || option->type != floatType || option->size != sizeof(float) ||
            !option->value)
            continue;
        const double factor = *static_cast<const float*>(option->value);
        if (std::isfinite(factor) && factor >= kSmallestScaleFactor &&
            factor <= kLargestScaleFactor)
            return factor;
    }
    // No usable factor found: keep the unscaled size.
    return 1.0;
}
} // namespace

// Walks the host's null-terminated feature list and keeps the data of each URI it knows. Unknown
// features are ignored. When a URI appears twice, the last one wins.
Lv2UiFeatures Lv2UiFeatures::from(const LV2_Feature* const* features)
{
    Lv2UiFeatures found;
    const LV2_Options_Option* options = nullptr;
    // A null list is treated as empty and leaves every field at its default.
    for (const LV2_Feature* const* feature = features; feature && *feature; ++feature)
    {
        const char* uri = (*feature)->URI;
        void* data = (*feature)->data;
        if (std::strcmp(uri, LV2_UI__parent) == 0)
            found.parentWindow = data;
        else if (std::strcmp(uri, LV2_URID__map) == 0)
            found.map = static_cast<LV2_URID_Map*>(data);
        else if (std::strcmp(uri, LV2_UI__resize) == 0)
            found.resize = static_cast<const LV2UI_Resize*>(data);
        else if (std::strcmp(uri, LV2_UI__touch) == 0)
            found.touch = static_cast<const LV2UI_Touch*>(data);
        else if (std::strcmp(uri, LV2_OPTIONS__options) == 0)
            options = static_cast<const LV2_Options_Option*>(data);
    }
    // The options hold URIDs, so the scale factor is read only once the map has been found and
    // checked by hasRequired; otherwise it stays 1.
    if (options && found.hasRequired())
        found.scaleFactor = scaleFactorOf(options, *found.map);
    return found;
}
