// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst2/Utf16Text.h"

#include <cstdint>
#include <cstring>

namespace Vst2Text
{

namespace
{

bool isHighSurrogate(uint32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(uint32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Reads one code point and advances; unpaired surrogates become U+FFFD.
uint32_t nextCodePoint(const Steinberg::char16*& text)
{
    // Takes the current unit and moves past it. A high surrogate followed by a low one joins with
    // it into one code point. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600.
    const auto unit = static_cast<uint32_t>(*text++);
    // The terminating zero is not a low surrogate, so a high surrogate at the end never reads past
    // the terminator.
    if (isHighSurrogate(unit) && isLowSurrogate(static_cast<uint32_t>(*text)))
        return 0x10000 + ((unit - 0xD800) << 10) + (static_cast<uint32_t>(*text++) - 0xDC00);
    if (isHighSurrogate(unit) || isLowSurrogate(unit))
        return 0xFFFD;
    return unit;
}

// Writes the code point as one to four UTF-8 bytes and returns how many were written. For example,
// U+00E9 takes the two-byte branch: 0xE9 >> 6 = 3 gives 0xC3, and 0xE9 & 0x3F = 0x29 gives 0xA9.
int encodeUtf8(uint32_t codePoint, unsigned char* bytes)
{
    if (codePoint < 0x80)
    {
        bytes[0] = static_cast<unsigned char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800)
    {
        bytes[0] = static_cast<unsigned char>(0xC0 | (codePoint >> 6));
        bytes[1] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000)
    {
        bytes[0] = static_cast<unsigned char>(0xE0 | (codePoint >> 12));
        bytes[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
        bytes[2] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    bytes[0] = static_cast<unsigned char>(0xF0 | (codePoint >> 18));
    bytes[1] = static_cast<unsigned char>(0x80 | ((codePoint >> 12) & 0x3F));
    bytes[2] = static_cast<unsigned char>(0x80 | ((codePoint >> 6) & 0x3F));
    bytes[3] = static_cast<unsigned char>(0x80 | (codePoint & 0x3F));
    return 4;
}

} // namespace

// Does nothing when there is no buffer or its size is zero or less, since then not even the
// terminating zero fits. A null text gives an empty string.
void copyUtf16AsUtf8(const Steinberg::char16* text, char* out, int capacityBytes)
{
    if (!out || capacityBytes <= 0)
        return;
    int written = 0;
    while (text && *text)
    {
        unsigned char bytes[4];
        const int length = encodeUtf8(nextCodePoint(text), bytes);
        // One byte is always kept back for the zero. A character that does not fit whole ends the
        // copy: with 8 bytes, 6 already written and a 3-byte character next, 9 > 7, so the text
        // ends after 6 bytes.
        if (written + length > capacityBytes - 1)
            break;
        std::memcpy(out + written, bytes, static_cast<size_t>(length));
        written += length;
    }
    out[written] = '\0';
}

void copyTruncated(const char* text, char* out, int capacityBytes)
{
    if (!out || capacityBytes <= 0)
        return;
    // strnlen stops at capacity - 1, so a long text is cut. With 8 bytes, a 13-character name
    // keeps its first 7 characters and the zero.
    const size_t length = text ? strnlen(text, static_cast<size_t>(capacityBytes - 1)) : 0;
    std::memcpy(out, text ? text : "", length);
    out[length] = '\0';
}

} // namespace Vst2Text
