// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBaseObject.h"
#include "editor/kit/CPoint.h"
#include "editor/kit/SharedPointer.h"

#include <memory>
#include <string>
#include <string_view>

namespace Kit
{

namespace Platform
{
class IPlatformFont;
}

enum CTxtFace
{
    kNormalFace = 0,
    kBoldFace = 1 << 0,
    kItalicFace = 1 << 1
};

// A font by family name, size and style. Sizes are in points with one point per pixel,
// so a line of size f has its baseline about f pixels below the top of its box.
class CFontDesc : public CBaseObject
{
public:
    CFontDesc(std::string name, CCoord size, int32_t style = kNormalFace);

    const std::string& getName() const { return name; }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(std::string newName);
    void setSize(CCoord newSize);
    void setStyle(int32_t newStyle);

    // Null when the size is not positive.
    const Platform::IPlatformFont* getPlatformFont() const;
    CCoord getStringWidth(std::string_view utf8) const;

    // "Arial" 12, the font of labels and menus that were given none.
    static SharedPointer<CFontDesc> getDefault();

private:
    std::string name;
    CCoord size;
    int32_t style;
    mutable std::shared_ptr<Platform::IPlatformFont> platformFont;
};

using CFontRef = CFontDesc*;

} // namespace Kit
