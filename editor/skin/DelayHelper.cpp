// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/skin/DelayHelper.h"

#include "editor/skin/ColourSchemes.h"
#include "editor/skin/SkinRegistry.h"

namespace
{
// Builds an opaque colour from a scheme's RGB triple; the alpha is always 255.
Kit::CColor toColor(SchemeRgb rgb)
{
    return {rgb.red, rgb.green, rgb.blue, 255};
}

// Gives a remainder in 0 to count - 1. C++ % keeps the sign of value, so -1 % 12 is -1, and adding
// count gives 11.
int32_t wrapped(int32_t value, int32_t count)
{
    const int32_t remainder = value % count;
    return remainder < 0 ? remainder + count : remainder;
}
} // namespace

// Primaries are stored first and secondaries after them, so each scheme's secondary sits
// kColourSchemeCount entries after its primary. getColor depends on this layout.
DelayHelper::DelayHelper()
{
    for (SchemeRgb primary : kSchemePrimaryColours)
        colorTable.push_back(toColor(primary));
    for (SchemeRgb secondary : kSchemeSecondaryColours)
        colorTable.push_back(toColor(secondary));
    SkinRegistry::fill();
}

Kit::CColor DelayHelper::getColor(bool secondary) const
{
    // With six schemes, scheme 2's secondary is entry 8. The size check falls back to the primary
    // when the table has no secondaries.
    const size_t secondaryIndex = static_cast<size_t>(colorScheme + kColourSchemeCount);
    if (secondary && secondaryIndex < colorTable.size())
        return colorTable[secondaryIndex];
    return colorTable[static_cast<size_t>(colorScheme)];
}

void DelayHelper::setColorScheme(int32_t scheme)
{
    // Values out of range leave the scheme unchanged. Values in range fold onto the colour
    // schemes, so 8 selects scheme 2 when there are six.
    if (scheme >= 0 && scheme < kSelectableSchemeCount)
        colorScheme = scheme % kColourSchemeCount;
}

Kit::CColor DelayHelper::getColorByIndex(int32_t index) const
{
    // A negative index wraps as well instead of reading before the table.
    return colorTable[static_cast<size_t>(wrapped(index, static_cast<int32_t>(colorTable.size())))];
}

Kit::CColor DelayHelper::getCaptionColor() const
{
    return captionColor;
}

int32_t DelayHelper::getColorScheme() const
{
    return colorScheme;
}

int32_t DelayHelper::getBaseFontSize() const
{
    return 24;
}

int32_t DelayHelper::getDisplayFontSize(bool large) const
{
    return large ? 46 : 42;
}

int32_t DelayHelper::getDisplayCaptionFontSize(bool large) const
{
    return large ? 24 : 22;
}

int32_t DelayHelper::getControlCaptionFontSize(bool large) const
{
    return large ? 24 : 22;
}

int32_t DelayHelper::getControlCaptionHeight() const
{
    return 30;
}
