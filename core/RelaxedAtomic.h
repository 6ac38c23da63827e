// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// Control values are written on the host's main thread (state, presets, automation) while the
// audio thread reads them. Every access to a bound control variable goes through these, so each
// read and write is one indivisible access without any ordering cost.
template <typename T> T loadRelaxed(const T& variable)
{
    return std::atomic_ref<T>(const_cast<T&>(variable)).load(std::memory_order_relaxed);
}

template <typename T> void storeRelaxed(T& variable, T value)
{
    std::atomic_ref<T>(variable).store(value, std::memory_order_relaxed);
}
