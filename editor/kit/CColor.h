// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit
{

// An 8-bit RGBA colour, not premultiplied.
struct CColor
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    // Alpha defaults to 255, so a default-constructed colour is opaque black.
    uint8_t alpha = 255;

    constexpr CColor() = default;
    constexpr CColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
        : red(r), green(g), blue(b), alpha(a)
    {
    }

    constexpr CColor withAlpha(uint8_t a) const { return {red, green, blue, a}; }
    constexpr CColor withScaledAlpha(float factor) const
    {
        // Adding 0.5 before truncating rounds to nearest, then the result is clamped to 0..255;
        // e.g. alpha 255 with factor 0.5 gives 128, and any negative factor gives 0.
        const float scaled = alpha * factor + 0.5f;
        return withAlpha(static_cast<uint8_t>(scaled < 0 ? 0 : (scaled > 255 ? 255 : scaled)));
    }
    // Equality compares all four channels, alpha included.
    constexpr bool operator==(const CColor& other) const = default;
};

inline constexpr CColor kBlackCColor{0, 0, 0, 255};
inline constexpr CColor kWhiteCColor{255, 255, 255, 255};
inline constexpr CColor kTransparentCColor{0, 0, 0, 0};
inline constexpr CColor kGreyCColor{127, 127, 127, 255};
inline constexpr CColor kRedCColor{255, 0, 0, 255};
inline constexpr CColor kGreenCColor{0, 255, 0, 255};
inline constexpr CColor kBlueCColor{0, 0, 255, 255};

} // namespace Kit
