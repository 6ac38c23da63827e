// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/NameSuggester.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace
{
char lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// A suggestion further away than this is more confusing than helpful.
size_t maxUsefulDistance(std::string_view query)
{
    // Twelve characters or fewer allow a distance of 3; a query of 15 characters allows 5.
    return std::max<size_t>(3, query.size() / 3);
}
} // namespace

size_t NameSuggester::editDistance(std::string_view a, std::string_view b)
{
    // The Levenshtein table is kept as two rolling rows, so memory grows with b alone.
    std::vector<size_t> previous(b.size() + 1);
    std::vector<size_t> current(b.size() + 1);
    // The first row is the cost of building each prefix of b from nothing: 0, 1, 2, …
    std::iota(previous.begin(), previous.end(), size_t{0});
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
        {
            // Characters that match ignoring case cost nothing, so "gain" and "Gain" are at
            // distance 0.
            const size_t substitution = previous[j - 1] + (lower(a[i - 1]) != lower(b[j - 1]));
            // The cheapest of deleting from a, inserting into a, or substituting.
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        // After the swap, previous holds the row just computed, which is why the result is read
        // from previous; "Gain" against "gian" ends at 2.
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::vector<std::string> NameSuggester::closest(std::string_view query,
                                                std::span<const std::string> names, size_t maxCount)
{
    std::vector<std::pair<size_t, size_t>> ranked; // distance, index into names
    for (size_t i = 0; i < names.size(); ++i)
    {
        const size_t distance = editDistance(query, names[i]);
        // The limit depends only on the query, so every name is measured against the same
        // threshold.
        if (distance <= maxUsefulDistance(query))
            ranked.emplace_back(distance, i);
    }
    // The stable sort keeps names in their list order when their distances tie.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> result;
    // At most maxCount names, closest first.
    for (size_t i = 0; i < ranked.size() && i < maxCount; ++i)
        result.push_back(names[ranked[i].second]);
    return result;
}
