// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

// A progress bar on a terminal for renders that take a while. It stays hidden for the
// first seconds, so that quick renders print nothing, and is never drawn when the stream
// is not a terminal.
class ProgressBar
{
public:
    ProgressBar(std::FILE* stream, bool enabled);
    void update(int64_t done, int64_t total);
    void finish();

    static std::string barText(double fraction, int32_t width);

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds hiddenFor{2000};
    static constexpr std::chrono::milliseconds redrawEvery{100};

    std::FILE* stream;
    bool enabled;
    bool drawn = false;
    Clock::time_point started = Clock::now();
    Clock::time_point lastDrawn{};
};
