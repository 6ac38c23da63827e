// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/ProgressBar.h"

#include <algorithm>
#include <cmath>

ProgressBar::ProgressBar(std::FILE* out, bool isEnabled) : stream(out), enabled(isEnabled) {}

std::string ProgressBar::barText(double fraction, int32_t width)
{
    // Clamping keeps filled within width, so the dot count cannot wrap below zero; 0.5 with width
    // 40 gives 20 '#' and 20 '.' followed by " 50%".
    fraction = std::clamp(fraction, 0.0, 1.0);
    const auto filled = static_cast<size_t>(std::lround(fraction * width));
    char percent[8];
    // Flooring shows 99% until the end, never 100% early; "100%" plus its terminator fits the 8
    // bytes.
    std::snprintf(percent, sizeof(percent), "%3d%%", static_cast<int>(std::floor(fraction * 100)));
    return "[" + std::string(filled, '#') + std::string(static_cast<size_t>(width) - filled, '.') +
           "] " + percent;
}

void ProgressBar::update(int64_t done, int64_t total)
{
    // A total of zero or less would divide by zero in the fraction.
    if (!enabled || total <= 0)
        return;
    const auto now = Clock::now();
    // Nothing is drawn for the first 2 seconds after construction, then at most once per 100 ms.
    if (now - started < hiddenFor || (drawn && now - lastDrawn < redrawEvery))
        return;
    std::fprintf(stream, "\rrendering %s",
                 barText(static_cast<double>(done) / static_cast<double>(total), 40).c_str());
    std::fflush(stream);
    drawn = true;
    lastDrawn = now;
}

void ProgressBar::finish()
{
    if (!drawn)
        return;
    // 60 spaces cover "rendering " plus the 47-character bar, then the carriage return leaves the
    // cursor at the line start.
    std::fprintf(stream, "\r%*s\r", 60, "");
    std::fflush(stream);
    drawn = false;
}
