// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/EmbeddedResources.h"

#include <algorithm>

std::span<const uint8_t> EmbeddedResources::find(std::string_view resourceName)
{
    const std::span<const EmbeddedResource> resources = all();
    // A binary search that relies on all() being sorted by the same byte-wise order used here;
    // lower_bound returns the first name not less than the query, so an exact match must still be
    // checked.
    const auto found = std::lower_bound(resources.begin(), resources.end(), resourceName,
                                        [](const EmbeddedResource& resource, std::string_view name)
                                        { return std::string_view(resource.name) < name; });
    if (found == resources.end() || std::string_view(found->name) != resourceName)
        return {};
    return {found->begin, found->end};
}
