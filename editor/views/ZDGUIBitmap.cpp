// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/ZDGUIBitmap.h"

#include "editor/skin/SkinProvider.h"
#include "resources/EmbeddedResources.h"

namespace
{
std::shared_ptr<Kit::Platform::IPlatformBitmap>
decodeResource(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight)
{
    const std::span<const uint8_t> bytes = EmbeddedResources::find(resourceName);
    if (bytes.empty())
        return nullptr;
    const auto decoded =
        Kit::CBitmap::createFromPng(bytes.data(), bytes.size(), pixelWidth, pixelHeight);
    return decoded ? decoded->getPlatformBitmap() : nullptr;
}
} // namespace

ZDGUIBitmap::ZDGUIBitmap(std::string_view resourceName, int32_t pixelWidth, int32_t pixelHeight)
    : Kit::CBitmap(decodeResource(resourceName, pixelWidth, pixelHeight))
{
}

ZDGUIBitmap::~ZDGUIBitmap() = default;

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::create(std::string_view resourceName,
                                                    int32_t pixelWidth, int32_t pixelHeight)
{
    auto bitmap = Kit::makeOwned<ZDGUIBitmap>(resourceName, pixelWidth, pixelHeight);
    return bitmap->isLoaded() ? bitmap : Kit::SharedPointer<ZDGUIBitmap>();
}

Kit::SharedPointer<ZDGUIBitmap> ZDGUIBitmap::createNamed(std::string_view skinName,
                                                         int32_t pixelWidth, int32_t pixelHeight)
{
    return create(SkinProvider::resourceNameFor(skinName), pixelWidth, pixelHeight);
}
