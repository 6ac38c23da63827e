// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The effect's settings as hosts store them in projects, the same bytes in every plug-in
// format: a flat little-endian record of the version, one plain value per control (encoded by
// the control's data type), the bypass, the joystick position and the preset name. There are
// no tags, so the reader needs the control data types to know where each field ends. Readers
// ignore bytes after the fields they know, so older builds still load newer records.
struct HostStateRecord
{
    // Version 0 records end after the bypass; any other version carries the joystick too, and
    // version 2 and later the preset name after it (a 16-bit byte count, then UTF-8).
    static constexpr uint64_t kCurrentVersion = 2;
    static constexpr uint64_t kFirstVersionWithPresetName = 2;
    static constexpr size_t kMaxPresetNameBytes = 1024;

    uint64_t stateVersion = kCurrentVersion;
    std::vector<double> controlValues; // in control-list order; ignored for data type "none"
    bool bypass = false;
    float joystickX = 0.0f;
    float joystickY = 0.0f;
    std::string presetName; // cut to kMaxPresetNameBytes when written

    // Size in bytes of a complete record of the current version with an empty preset name, and
    // the most a record with the longest name takes.
    static size_t encodedSize(std::span<const uint32_t> dataTypes);
    static size_t largestEncodedSize(std::span<const uint32_t> dataTypes);

    // int32 and uint32 fields receive the value truncated toward zero (limited to their
    // range), float and double fields the value in single precision.
    std::vector<uint8_t> encode(std::span<const uint32_t> dataTypes) const;
};

// What a possibly short or damaged record held. Fields are decoded in stream order and decoding
// stops at the first field that does not fit, so every field after a missing one is missing.
struct DecodedHostState
{
    std::optional<uint64_t> stateVersion;
    std::vector<double> controlValues; // the leading values that were present, widened
    std::optional<bool> bypass;
    std::optional<float> joystickX;
    std::optional<float> joystickY;
    std::optional<std::string> presetName;
    bool complete = false; // every field the version calls for was present

    static DecodedHostState decode(std::span<const uint8_t> bytes,
                                   std::span<const uint32_t> dataTypes);
};
