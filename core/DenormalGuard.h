// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Flushes denormal numbers to zero (inputs and results) for its lifetime and restores the
// caller's floating-point mode afterwards. Decaying echoes and filter states would otherwise
// reach the denormal range and cost many times the normal arithmetic.
class DenormalGuard
{
public:
    DenormalGuard();
    ~DenormalGuard();
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned int savedMode = 0;
};
