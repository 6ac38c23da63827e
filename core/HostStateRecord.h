// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The effect's settings as hosts store them in projects: a flat little-endian record of the
// version, one plain value per control (encoded by the control's data type), the bypass and
// the joystick position. There are no lengths or tags, so the reader needs the control data
// types to know where each field ends.
struct HostStateRecord
{
    // Version 0 records end after the bypass; any other version carries the joystick too.
    static constexpr uint64_t kCurrentVersion = 1;

    uint64_t stateVersion = kCurrentVersion;
    std::vector<double> controlValues; // in control-list order; ignored for data type "none"
    bool bypass = false;
    float joystickX = 0.0f;
    float joystickY = 0.0f;

    // Size in bytes of a complete record of the current version.
    static size_t encodedSize(std::span<const uint32_t> dataTypes);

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
    bool complete = false; // every field the version calls for was present

    static DecodedHostState decode(std::span<const uint8_t> bytes,
                                   std::span<const uint32_t> dataTypes);
};
