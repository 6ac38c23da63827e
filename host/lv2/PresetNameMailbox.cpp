// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/PresetNameMailbox.h"

#include <algorithm>

// Sequence-lock writer: the count turns odd while bytes change and even once they are published,
// e.g. 4, then 5, then 6. The release fence keeps the odd store ahead of the byte stores. Only one
// writer may run at a time.
void PresetNameMailbox::write(std::string_view name)
{
    const uint32_t start = sequence.load(std::memory_order_relaxed);
    sequence.store(start + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    // Longer names are cut to kCapacity bytes.
    const size_t count = std::min(name.size(), kCapacity);
    for (size_t index = 0; index < count; ++index)
        bytes[index].store(name[index], std::memory_order_relaxed);
    length.store(count, std::memory_order_relaxed);
    sequence.store(start + 2, std::memory_order_release);
}

size_t PresetNameMailbox::read(std::span<char, kCapacity> out) const
{
    for (;;)
    {
        const uint32_t before = sequence.load(std::memory_order_acquire);
        // An odd count means a write is under way, so the read starts over.
        if (before % 2 != 0)
            continue;
        const size_t count = length.load(std::memory_order_relaxed);
        for (size_t index = 0; index < count; ++index)
            out[index] = bytes[index].load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        // An unchanged count proves no write overlapped the copy; otherwise the bytes may be mixed
        // and are copied again.
        if (sequence.load(std::memory_order_relaxed) == before)
            return count;
    }
}

std::string PresetNameMailbox::read() const
{
    std::array<char, kCapacity> buffer;
    return std::string(buffer.data(), read(buffer));
}
