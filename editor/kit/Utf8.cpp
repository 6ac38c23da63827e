// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/Utf8.h"

#include <algorithm>

namespace Kit
{

namespace
{

bool isContinuation(unsigned char byte)
{
    // Continuation bytes have the form 10xxxxxx.
    return (byte & 0xC0) == 0x80;
}

// The lead byte's high bits give the sequence length; stray continuation bytes and leads from 0xF8
// up count as one byte.
size_t sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

} // namespace

std::vector<char32_t> Utf8::decode(std::string_view text)
{
    std::vector<char32_t> codePoints;
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = sequenceLength(lead);
        // A sequence cut off by the end of the text decodes its lead byte alone, and the bytes
        // after it one by one.
        if (i + length > text.size())
            length = 1;
        // The mask keeps the lead's payload bits: length 2 keeps 0x7F>>2 = 0x1F, 3 keeps 0x0F, 4
        // keeps 0x07. A one-byte character, valid or not, keeps the whole byte.
        char32_t value = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k)
            value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        codePoints.push_back(value);
        i += length;
    }
    return codePoints;
}

std::string Utf8::encode(char32_t c)
{
    std::string out;
    // Code points from 0x110000 up produce an empty string.
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x110000)
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

size_t Utf8::nextBoundary(std::string_view text, size_t offset)
{
    // At or past the end the offset stays at the text's size.
    if (offset >= text.size())
        return text.size();
    // Steps past the current byte and then over any continuation bytes to the next lead, so an
    // offset inside a sequence also lands on the next character.
    ++offset;
    while (offset < text.size() && isContinuation(static_cast<unsigned char>(text[offset])))
        ++offset;
    return offset;
}

size_t Utf8::previousBoundary(std::string_view text, size_t offset)
{
    if (offset == 0)
        return 0;
    // Offsets past the end are clamped first. For the bytes 61 C3 A9, offset 3 steps to 2, a
    // continuation byte, then back to 1.
    offset = std::min(offset, text.size()) - 1;
    // Stops at 0 even when the text begins with a continuation byte.
    while (offset > 0 && isContinuation(static_cast<unsigned char>(text[offset])))
        --offset;
    return offset;
}

} // namespace Kit
