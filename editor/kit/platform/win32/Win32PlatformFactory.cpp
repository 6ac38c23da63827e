// SPDX-License-Identifier: GPL-3.0-or-later
// The Direct2D, DirectWrite and WIC implementation of the drawing back end's entry points.
#include "editor/kit/platform/PlatformFactory.h"

#include "editor/kit/platform/win32/Direct2DGraphics.h"
#include "editor/kit/platform/win32/DirectWriteFont.h"
#include "editor/kit/platform/win32/PixelResampler.h"
#include "editor/kit/platform/win32/WicBitmap.h"
#include "editor/kit/platform/win32/Win32Factories.h"

namespace Kit::Platform
{

namespace
{

// Requested sides above this are refused before any WIC call.
constexpr int32_t kMaximumSidePixels = 32767;

bool validSize(int32_t width, int32_t height)
{
    // Zero and negative sides are refused here because later casts to UINT would turn them into
    // huge sizes.
    return width >= 1 && height >= 1 && width <= kMaximumSidePixels && height <= kMaximumSidePixels;
}

// Callers check the imaging factory before calling this. WICBitmapCacheOnLoad pulls all pixels
// through the converter now, so the result no longer reads from the decoder or its stream.
std::shared_ptr<IPlatformBitmap> bitmapFrom(IWICBitmapSource* source)
{
    ComPointer<IWICBitmap> pixels;
    if (FAILED(Win32Factories::imaging()->CreateBitmapFromSource(source, WICBitmapCacheOnLoad,
                                                                 pixels.put())))
        return nullptr;
    return std::make_shared<WicBitmap>(std::move(pixels));
}

// A decoded frame in premultiplied BGRA, the format Direct2D draws into and from.
ComPointer<IWICFormatConverter> decodeFirstFrame(IWICImagingFactory* factory, const uint8_t* data,
                                                 size_t size)
{
    ComPointer<IWICStream> stream;
    ComPointer<IWICBitmapDecoder> decoder;
    ComPointer<IWICBitmapFrameDecode> frame;
    ComPointer<IWICFormatConverter> converter;
    // Only PNG data is accepted and only frame 0 is used. The stream reads the caller's buffer in
    // place, so data must stay valid while the converter is used; decodePng does that by copying
    // the pixels before it returns.
    if (FAILED(factory->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))) ||
        FAILED(factory->CreateDecoderFromStream(stream.get(), &GUID_ContainerFormatPng,
                                                WICDecodeMetadataCacheOnDemand, decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) ||
        FAILED(factory->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return {};
    return converter;
}

} // namespace

std::shared_ptr<IPlatformBitmap> createBitmap(int32_t width, int32_t height)
{
    IWICImagingFactory* factory = Win32Factories::imaging();
    ComPointer<IWICBitmap> pixels;
    // validSize comes first, so the casts to UINT below only see sizes from 1 to 32767.
    if (!validSize(width, height) || !factory ||
        FAILED(factory->CreateBitmap(static_cast<UINT>(width), static_cast<UINT>(height),
                                     GUID_WICPixelFormat32bppPBGRA, WICBitmapCacheOnLoad,
                                     pixels.put())))
        return nullptr;
    return std::make_shared<WicBitmap>(std::move(pixels));
}

std::shared_ptr<IPlatformBitmap> decodePng(const uint8_t* data, size_t size, int32_t width,
                                           int32_t height)
{
    IWICImagingFactory* factory = Win32Factories::imaging();
    // width and height are the size wanted, not the size stored in the PNG. A mismatch is scaled
    // below.
    if (!data || size == 0 || !validSize(width, height) || !factory)
        return nullptr;
    ComPointer<IWICFormatConverter> decoded = decodeFirstFrame(factory, data, size);
    UINT decodedWidth = 0;
    UINT decodedHeight = 0;
    if (!decoded || FAILED(decoded->GetSize(&decodedWidth, &decodedHeight)))
        return nullptr;
    // Matching sizes are copied as they are, with no resampling.
    if (decodedWidth == static_cast<UINT>(width) && decodedHeight == static_cast<UINT>(height))
        return bitmapFrom(decoded.get());
    // The buffer size is computed in size_t so large images do not overflow UINT. For example, 200
    // x 100 decoded pixels need 80000 bytes with a 800-byte stride.
    PixelImage image{static_cast<int32_t>(decodedWidth), static_cast<int32_t>(decodedHeight),
                     std::vector<uint8_t>(size_t(decodedWidth) * decodedHeight * 4)};
    if (FAILED(decoded->CopyPixels(nullptr, decodedWidth * 4,
                                   static_cast<UINT>(image.pixels.size()), image.pixels.data())))
        return nullptr;
    // For example, a 200 x 100 image requested at 100 x 50 goes through the tent filter instead of
    // WIC's own scaler.
    const PixelImage resampled = resamplePixels(image, width, height);
    ComPointer<IWICBitmap> pixels;
    // The stride is width * 4 because PixelImage rows have no padding.
    if (FAILED(factory->CreateBitmapFromMemory(
            static_cast<UINT>(width), static_cast<UINT>(height), GUID_WICPixelFormat32bppPBGRA,
            static_cast<UINT>(width) * 4, static_cast<UINT>(resampled.pixels.size()),
            const_cast<BYTE*>(resampled.pixels.data()), pixels.put())))
        return nullptr;
    return std::make_shared<WicBitmap>(std::move(pixels));
}

std::unique_ptr<IPlatformGraphics> createGraphics(IPlatformBitmap& target)
{
    // The target must be a WicBitmap, as every bitmap created by this back end is. The cast is not
    // checked.
    return std::make_unique<Direct2DGraphics>(static_cast<WicBitmap&>(target));
}

std::shared_ptr<IPlatformFont> createFont(const std::string& family, double sizePixels, bool bold,
                                          bool italic)
{
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(sizePixels > 0))
        return nullptr;
    auto font = std::make_shared<DirectWriteFont>(family, sizePixels, bold, italic);
    // A font the system could not make is reported as null rather than returned.
    if (!font->isValid())
        return nullptr;
    return font;
}

} // namespace Kit::Platform
