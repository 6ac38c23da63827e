// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/win32/WicBitmap.h"

#include "editor/kit/platform/win32/Direct2DGraphics.h"
#include "editor/kit/platform/win32/Win32Factories.h"

#include <cstring>
#include <fstream>
#include <objidl.h>

namespace Kit::Platform
{

namespace
{

// Reverses premultiplication with round-to-nearest: adding alpha / 2 before dividing by alpha
// rounds the quotient. For example, component 64 with alpha 128 gives (16320 + 64) / 128 = 128.
// Zero alpha returns 0, because a fully transparent pixel keeps no colour.
uint8_t unpremultiply(uint32_t component, uint32_t alpha)
{
    return static_cast<uint8_t>(alpha == 0 ? 0 : (component * 255 + alpha / 2) / alpha);
}

// Encodes source as PNG into stream.
bool encodeInto(IWICBitmap* source, IStream* stream)
{
    // Each step needs the object made by the step before it, so the chain stops at the first
    // failure. The frame is committed before the encoder, and the encoder's commit finishes the
    // stream.
    IWICImagingFactory* factory = Win32Factories::imaging();
    ComPointer<IWICBitmapEncoder> encoder;
    ComPointer<IWICBitmapFrameEncode> frame;
    if (!factory ||
        FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put())) ||
        FAILED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) ||
        FAILED(encoder->CreateNewFrame(frame.put(), nullptr)) ||
        FAILED(frame->Initialize(nullptr)) || FAILED(frame->WriteSource(source, nullptr)) ||
        FAILED(frame->Commit()))
        return false;
    return SUCCEEDED(encoder->Commit());
}

} // namespace

// The size is read once and cached for getWidth and getHeight. If GetSize fails, both stay 0.
WicBitmap::WicBitmap(ComPointer<IWICBitmap> bitmap) : pixels(std::move(bitmap))
{
    UINT w = 0;
    UINT h = 0;
    pixels->GetSize(&w, &h);
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
}

void WicBitmap::finishDrawing() const
{
    // Without a linked graphics there is nothing pending, and the pixels are already current.
    if (drawing->graphics)
        drawing->graphics->flush();
}

CColor WicBitmap::getPixel(int32_t x, int32_t y) const
{
    // Coordinates outside the bitmap give transparent instead of failing.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return kTransparentCColor;
    finishDrawing();
    // Only one pixel is locked. Its bytes are premultiplied BGRA, so index 2 is red, 0 is blue and
    // 3 is alpha.
    const WICRect area{x, y, 1, 1};
    ComPointer<IWICBitmapLock> lock;
    UINT size = 0;
    BYTE* data = nullptr;
    if (FAILED(pixels->Lock(&area, WICBitmapLockRead, lock.put())) ||
        FAILED(lock->GetDataPointer(&size, &data)) || size < 4)
        return kTransparentCColor;
    const uint32_t alpha = data[3];
    return {unpremultiply(data[2], alpha), unpremultiply(data[1], alpha),
            unpremultiply(data[0], alpha), static_cast<uint8_t>(alpha)};
}

bool WicBitmap::encodePng(std::vector<uint8_t>& png) const
{
    finishDrawing();
    ComPointer<IStream> stream;
    // The stream grows in memory as the encoder writes. TRUE lets the stream free that memory when
    // it is released.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.put())) ||
        !encodeInto(pixels.get(), stream.get()))
        return false;
    STATSTG status{};
    if (FAILED(stream->Stat(&status, STATFLAG_NONAME)))
        return false;
    // Stat gives the encoded length. The encoder left the position at the end, so the stream is
    // rewound before reading.
    png.resize(static_cast<size_t>(status.cbSize.QuadPart));
    const LARGE_INTEGER start{};
    ULONG read = 0;
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) ||
        FAILED(stream->Read(png.data(), static_cast<ULONG>(png.size()), &read)))
        return false;
    // A short read counts as failure, even though png was already resized.
    return read == png.size();
}

bool WicBitmap::savePng(const std::string& path) const
{
    std::vector<uint8_t> png;
    if (!encodePng(png))
        return false;
    // Success means the file opened and the whole buffer was written.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

} // namespace Kit::Platform
