// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/HostStateRecord.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The preset name as it passes between the audio thread, where the UI's messages arrive, and
// the state calls, which an LV2 host may make while the audio thread runs. One writer at a
// time; readers never block the writer: a read that overlaps a write starts again (a sequence
// lock over atomic bytes, without allocation or locks on either side).
class PresetNameMailbox
{
public:
    static constexpr size_t kCapacity = HostStateRecord::kMaxPresetNameBytes;

    // Names longer than kCapacity are cut.
    void write(std::string_view name);
    // The last name written; its length.
    size_t read(std::span<char, kCapacity> out) const;
    std::string read() const;

private:
    std::atomic<uint32_t> sequence{0};
    std::atomic<size_t> length{0};
    std::array<std::atomic<char>, kCapacity> bytes{};
};
