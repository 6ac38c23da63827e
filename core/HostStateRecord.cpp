// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HostStateRecord.h"

#include "core/ControlRecord.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string_view>
#include <type_traits>

namespace
{

// The bypass is stored as a 16-bit boolean.
using StoredBool = int16_t;
// The preset name's byte count.
using StoredLength = uint16_t;

// Bytes each data type occupies in the record; any other type, "none" included, takes 0.
// writeControlValue and readControlValue must agree with this switch case by case, or every later
// field lands at the wrong offset.
size_t fieldSize(uint32_t dataType)
{
    switch (dataType)
    {
    case kControlDataInt:
    case kControlDataFloat:
    case kControlDataEnum:
        return 4;
    case kControlDataDouble:
        return 8;
    default:
        return 0;
    }
}

// Truncation toward zero that stays defined for NaN and out-of-range values.
template <typename Integer> Integer truncateLimited(double value)
{
    // NaN gives 0. Otherwise the truncated value is clamped before the cast, which would be
    // undefined out of range: for int32, -1.7 gives -1 and 3e9 gives 2147483647; for uint32, -1.7
    // gives 0.
    if (std::isnan(value))
        return 0;
    const double limited =
        std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<Integer>::min()),
                   static_cast<double>(std::numeric_limits<Integer>::max()));
    return static_cast<Integer>(limited);
}

// Appends each value low byte first by reinterpreting it as the unsigned integer of its size, so
// the bytes do not depend on the machine's byte order; 16-bit values such as the bypass and the
// name count use uint16_t.
class LittleEndianWriter
{
public:
    explicit LittleEndianWriter(std::vector<uint8_t>& bytes) : bytes(bytes) {}

    template <typename Value> void write(Value value)
    {
        using Bits = std::conditional_t<sizeof(Value) == 8, uint64_t,
                                        std::conditional_t<sizeof(Value) == 4, uint32_t, uint16_t>>;
        const auto bits = std::bit_cast<Bits>(value);
        for (size_t i = 0; i < sizeof(Value); ++i)
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
    }

    // A 16-bit byte count and then the raw bytes, with no terminator; encode passes names of at
    // most 1024 bytes, so the count always fits.
    void writeText(std::string_view text)
    {
        write(static_cast<StoredLength>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

private:
    std::vector<uint8_t>& bytes;
};

class LittleEndianReader
{
public:
    explicit LittleEndianReader(std::span<const uint8_t> bytes) : bytes(bytes) {}

    template <typename Value> std::optional<Value> read()
    {
        // Compared as the bytes remaining so no addition can overflow; a short read returns none
        // and leaves the position where it was.
        if (bytes.size() - position < sizeof(Value))
            return std::nullopt;
        using Bits = std::conditional_t<sizeof(Value) == 8, uint64_t,
                                        std::conditional_t<sizeof(Value) == 4, uint32_t, uint16_t>>;
        Bits bits = 0;
        for (size_t i = 0; i < sizeof(Value); ++i)
            bits |= static_cast<Bits>(static_cast<Bits>(bytes[position + i]) << (8 * i));
        position += sizeof(Value);
        return std::bit_cast<Value>(bits);
    }

    std::optional<std::string> readText()
    {
        const std::optional<StoredLength> length = read<StoredLength>();
        if (!length || bytes.size() - position < *length)
            return std::nullopt;
        const auto* first = reinterpret_cast<const char*>(bytes.data() + position);
        position += *length;
        return std::string(first, *length);
    }

private:
    std::span<const uint8_t> bytes;
    size_t position = 0;
};

void writeControlValue(LittleEndianWriter& writer, uint32_t dataType, double value)
{
    switch (dataType)
    {
    case kControlDataInt:
        writer.write(truncateLimited<int32_t>(value));
        break;
    case kControlDataEnum:
        writer.write(truncateLimited<uint32_t>(value));
        break;
    case kControlDataFloat:
        writer.write(static_cast<float>(value));
        break;
    case kControlDataDouble:
        // Double fields are narrowed through float first, so 0.1 is stored as the float nearest
        // 0.1, widened back to double.
        writer.write(static_cast<double>(static_cast<float>(value)));
        break;
    default:
        break;
    }
}

// A control of data type "none" occupies no bytes and reads as 0.
std::optional<double> readControlValue(LittleEndianReader& reader, uint32_t dataType)
{
    // Each optional integer or float converts to an optional double, so a field that does not fit
    // yields none and stops decoding.
    switch (dataType)
    {
    case kControlDataInt:
        return reader.read<int32_t>();
    case kControlDataEnum:
        return reader.read<uint32_t>();
    case kControlDataFloat:
        return reader.read<float>();
    case kControlDataDouble:
        return reader.read<double>();
    default:
        return 0.0;
    }
}

// A name cut to the record's limit, never inside a UTF-8 sequence.
std::string_view limitedPresetName(std::string_view name)
{
    // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx). A three-byte
    // character at bytes 1023 to 1025 puts a continuation byte at 1024, so the cut moves to 1023,
    // before the character's lead byte.
    size_t length = std::min(name.size(), HostStateRecord::kMaxPresetNameBytes);
    while (length < name.size() && length > 0 &&
           (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        --length;
    return name.substr(0, length);
}

} // namespace

size_t HostStateRecord::encodedSize(std::span<const uint32_t> dataTypes)
{
    // Fixed part: the 8-byte version, 2-byte bypass, two 4-byte joystick floats and the 2-byte
    // name count, 20 bytes in all; 36 float controls would give 20 + 144 = 164.
    size_t size = sizeof(uint64_t) + sizeof(StoredBool) + 2 * sizeof(float) + sizeof(StoredLength);
    for (const uint32_t dataType : dataTypes)
        size += fieldSize(dataType);
    return size;
}

size_t HostStateRecord::largestEncodedSize(std::span<const uint32_t> dataTypes)
{
    return encodedSize(dataTypes) + kMaxPresetNameBytes;
}

std::vector<uint8_t> HostStateRecord::encode(std::span<const uint32_t> dataTypes) const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(encodedSize(dataTypes));
    LittleEndianWriter writer(bytes);
    writer.write(stateVersion);
    for (size_t position = 0; position < dataTypes.size(); ++position)
    {
        // A missing value is written as 0, so the layout always follows dataTypes; surplus values
        // are not written.
        const double value = position < controlValues.size() ? controlValues[position] : 0.0;
        writeControlValue(writer, dataTypes[position], value);
    }
    writer.write(static_cast<StoredBool>(bypass ? 1 : 0));
    // Follows the record's own version rather than kCurrentVersion: version 0 ends after the
    // bypass, version 1 adds the joystick, and version 2 and later add the name too.
    if (stateVersion != 0)
    {
        writer.write(joystickX);
        writer.write(joystickY);
    }
    if (stateVersion >= kFirstVersionWithPresetName)
        writer.writeText(limitedPresetName(presetName));
    return bytes;
}

DecodedHostState DecodedHostState::decode(std::span<const uint8_t> bytes,
                                          std::span<const uint32_t> dataTypes)
{
    DecodedHostState state;
    LittleEndianReader reader(bytes);
    state.stateVersion = reader.read<uint64_t>();
    // Tests whether the version was present, not whether it is 0; fewer than 8 bytes leave every
    // field empty and complete false.
    if (!state.stateVersion)
        return state;
    state.controlValues.reserve(dataTypes.size());
    for (const uint32_t dataType : dataTypes)
    {
        const std::optional<double> value = readControlValue(reader, dataType);
        if (!value)
            return state;
        state.controlValues.push_back(*value);
    }
    const std::optional<StoredBool> bypass = reader.read<StoredBool>();
    if (!bypass)
        return state;
    state.bypass = *bypass != 0;
    if (*state.stateVersion == 0)
    {
        state.complete = true;
        return state;
    }
    state.joystickX = reader.read<float>();
    if (state.joystickX)
        state.joystickY = reader.read<float>();
    // Version 1 is complete once both joystick floats were read; any bytes after the last known
    // field are ignored.
    if (!state.joystickY || *state.stateVersion < HostStateRecord::kFirstVersionWithPresetName)
    {
        state.complete = state.joystickY.has_value();
        return state;
    }
    state.presetName = reader.readText();
    state.complete = state.presetName.has_value();
    return state;
}
