// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "clap/events.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace ClapBinding
{

// The editor's gestures and values on their way to the host: pushed on the main thread, handed
// to the host's output event list by the audio thread's process (or by a flush). A fixed ring
// with one writer and one reader, so neither side waits or allocates; a full ring drops the
// newest entry, which the next value of the same gesture replaces.
class EditorEventQueue
{
public:
    enum class Kind : uint16_t
    {
        BeginGesture,
        Value,
        EndGesture,
    };

    // Main thread. False when the ring is full.
    bool push(Kind kind, clap_id id, double value = 0.0);
    // Audio thread (or the main thread while the audio is stopped): everything pushed so far,
    // at time 0 of the block.
    void drainTo(const clap_output_events_t& out);
    bool empty() const;

private:
    struct Entry
    {
        Kind kind;
        clap_id id;
        double value;
    };
    static constexpr uint32_t kCapacity = 512;

    std::array<Entry, kCapacity> ring{};
    std::atomic<uint32_t> written{0};
    std::atomic<uint32_t> read{0};
};

} // namespace ClapBinding
