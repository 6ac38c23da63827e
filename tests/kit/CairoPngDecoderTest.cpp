// SPDX-License-Identifier: GPL-3.0-or-later
// The cairo back end decodes PNG with its own reader: every colour type, depth and interlacing
// must give exactly the pixels cairo's reader gives.
#include "editor/kit/platform/cairo/PngDecoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
// One PNG format to test: libpng colour type, bit depth and interlace method.
struct PngCase
{
    const char* name;
    int colourType;
    int bitDepth;
    int interlace;
};

// A 13 x 7 picture of gradients with every alpha from opaque to clear, in the given format;
// palette images take a 16-entry palette with partly transparent entries.
std::vector<uint8_t> writePng(const PngCase& format)
{
    constexpr int kWidth = 13;
    constexpr int kHeight = 7;
    std::vector<uint8_t> bytes;
    // A libpng writer whose output the write callback appends to bytes; no flush callback is
    // given.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &bytes,
        [](png_structp writer, png_bytep data, png_size_t length)
        {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(writer));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, kWidth, kHeight, format.bitDepth, format.colourType, format.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette is built for every format but attached only to palette images. Entry i has alpha
    // i * 17, from 0 to 255.
    std::vector<png_color> palette(16);
    std::vector<png_byte> paletteAlpha(16);
    for (int i = 0; i < 16; ++i)
    {
        palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                      static_cast<png_byte>(i * 5)};
        paletteAlpha[i] = static_cast<png_byte>(i * 17);
    }
    if (format.colourType == PNG_COLOR_TYPE_PALETTE)
    {
        png_set_PLTE(png, info, palette.data(), 16);
        png_set_tRNS(png, info, paletteAlpha.data(), 16, nullptr);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const int bytesPerSample = format.bitDepth == 16 ? 2 : 1;
    std::vector<std::vector<png_byte>> rows(kHeight);
    std::vector<png_bytep> rowPointers;
    for (int y = 0; y < kHeight; ++y)
    {
        // Rows start zeroed because palette pixels are OR-ed in as nibbles.
        rows[y].assign(png_get_rowbytes(png, info), 0);
        for (int x = 0; x < kWidth; ++x)
        {
            if (format.colourType == PNG_COLOR_TYPE_PALETTE)
            {
                // Two 4-bit indices per byte, even x in the high nibble and odd x in the low. The
                // index is (x + 3y) mod 16, and 13 pixels take 7 bytes.
                rows[y][x / 2] |= static_cast<png_byte>(((x + y * 3) % 16) << (x % 2 ? 0 : 4));
                continue;
            }
            for (int channel = 0; channel < channels; ++channel)
            {
                // Each channel's value varies with x, y and channel; for RGBA and grey-alpha, the
                // alpha channel varies too.
                const int value = (x * 19 + y * 37 + channel * 71) % 256;
                png_byte* sample = rows[y].data() + (x * channels + channel) * bytesPerSample;
                sample[0] = static_cast<png_byte>(value);
                if (bytesPerSample == 2)
                    sample[1] = static_cast<png_byte>(value ^ 0x5a);
            }
        }
        rowPointers.push_back(rows[y].data());
    }
    png_write_image(png, rowPointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// Cairo's own PNG stream reader provides the reference pixels.
cairo_surface_t* cairoReads(const std::vector<uint8_t>& bytes)
{
    struct Reader
    {
        const std::vector<uint8_t>* bytes;
        size_t position;
    } reader{&bytes, 0};
    return cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int length)
        {
            auto* from = static_cast<Reader*>(closure);
            // A request for more bytes than remain is a read error. position never passes size, so
            // the subtraction cannot wrap.
            if (from->bytes->size() - from->position < length)
                return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, from->bytes->data() + from->position, length);
            from->position += length;
            return CAIRO_STATUS_SUCCESS;
        },
        &reader);
}

// The ARGB word of a pixel; opaque formats cairo reads as RGB24, whose unused byte is opaque.
uint32_t pixelAt(cairo_surface_t* surface, int x, int y)
{
    uint32_t pixel = 0;
    // Each row starts at y times the stride, and each pixel takes 4 bytes.
    std::memcpy(&pixel,
                cairo_image_surface_get_data(surface) +
                    y * cairo_image_surface_get_stride(surface) + 4 * x,
                sizeof pixel);
    return cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24 ? pixel | 0xff000000u
                                                                         : pixel;
}
} // namespace

TEST(CairoPngDecoder, GivesCairosPixelsForEveryColourTypeDepthAndInterlacing)
{
    const PngCase cases[] = {
        {"rgba 8", PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_NONE},
        {"rgba 16 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_ADAM7},
        {"rgb 8", PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE},
        {"grey 8", PNG_COLOR_TYPE_GRAY, 8, PNG_INTERLACE_NONE},
        {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, PNG_INTERLACE_ADAM7},
        {"palette 4 with transparency", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE},
    };
    for (const PngCase& format : cases)
    {
        SCOPED_TRACE(format.name);
        const std::vector<uint8_t> png = writePng(format);
        cairo_surface_t* expected = cairoReads(png);
        ASSERT_EQ(cairo_surface_status(expected), CAIRO_STATUS_SUCCESS);
        // 100 is the size limit, above both sides of the 13 x 7 image.
        cairo_surface_t* decoded = Kit::Platform::PngDecoder::decode(png.data(), png.size(), 100);
        ASSERT_NE(decoded, nullptr);
        // The decoder must give ARGB32 even for formats that cairo reads as RGB24.
        ASSERT_EQ(cairo_image_surface_get_format(decoded), CAIRO_FORMAT_ARGB32);
        ASSERT_EQ(cairo_image_surface_get_width(decoded), 13);
        ASSERT_EQ(cairo_image_surface_get_height(decoded), 7);
        // Counts every differing pixel instead of stopping at the first.
        int differing = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                differing += pixelAt(decoded, x, y) != pixelAt(expected, x, y);
        EXPECT_EQ(differing, 0);
        cairo_surface_destroy(decoded);
        cairo_surface_destroy(expected);
    }
}

TEST(CairoPngDecoder, RefusesBadDataAndImagesBeyondTheSizeLimit)
{
    const std::vector<uint8_t> png = writePng({"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, 0});
    std::vector<uint8_t> corrupted = png;
    corrupted[corrupted.size() / 2] ^= 0xff; // inside the image data: its chunk's CRC fails
    // Keeps the first two thirds of a valid file.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() * 2 / 3);
    const std::vector<uint8_t> notPng = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const std::vector<uint8_t>* bytes :
         std::initializer_list<const std::vector<uint8_t>*>{&corrupted, &truncated, &notPng})
        EXPECT_EQ(Kit::Platform::PngDecoder::decode(bytes->data(), bytes->size(), 100), nullptr);
    // A limit of 12 is below the width of 13, so an otherwise valid image is refused.
    EXPECT_EQ(Kit::Platform::PngDecoder::decode(png.data(), png.size(), 12), nullptr);
    EXPECT_EQ(Kit::Platform::PngDecoder::decode(nullptr, 0, 100), nullptr);
}
