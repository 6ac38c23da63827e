// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CFontDesc.h"

#include "editor/kit/platform/PlatformFactory.h"

namespace Kit
{

CFontDesc::CFontDesc(std::string fontName, CCoord fontSize, int32_t fontStyle)
    : name(std::move(fontName)), size(fontSize), style(fontStyle)
{
}

void CFontDesc::setName(std::string newName)
{
    name = std::move(newName);
    // Each setter drops the cached platform font, so the next getPlatformFont builds one with the
    // new attributes.
    platformFont.reset();
}

void CFontDesc::setSize(CCoord newSize)
{
    size = newSize;
    platformFont.reset();
}

void CFontDesc::setStyle(int32_t newStyle)
{
    style = newStyle;
    platformFont.reset();
}

const Platform::IPlatformFont* CFontDesc::getPlatformFont() const
{
    // The platform font is created lazily and cached; the member is mutable so const callers can
    // fill the cache. The bold and italic bits of style map to the two flags.
    if (!platformFont)
        platformFont =
            Platform::createFont(name, size, (style & kBoldFace) != 0, (style & kItalicFace) != 0);
    return platformFont.get();
}

CCoord CFontDesc::getStringWidth(std::string_view utf8) const
{
    const auto* font = getPlatformFont();
    return font ? font->getStringWidth(utf8) : 0;
}

SharedPointer<CFontDesc> CFontDesc::getDefault()
{
    // This is created once on first call and shared by every caller, so changing its size or style
    // changes the default for every user.
    static SharedPointer<CFontDesc> font = makeOwned<CFontDesc>("Arial", 12);
    return font;
}

} // namespace Kit
