// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/platform/cairo/PngDecoder.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Kit::Platform
{

namespace
{
// cairo's ARGB32 is a native-endian word; on the little-endian targets we build for its bytes
// are blue, green, red, alpha, which libpng writes directly with its BGR and filler options.
static_assert(std::endian::native == std::endian::little);

struct MemoryReader
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (reader->size - reader->position < length)
        png_error(png, "truncated PNG");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

// Every colour type and depth as 8-bit blue, green, red, alpha.
void requestBgra(png_structp png, png_infop info)
{
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const png_byte colourType = png_get_color_type(png, info);
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The same rounding as cairo's reader, so the pixels do not depend on which reader made them.
// Opaque pixels, most of the skin, pass untouched.
void premultiply(unsigned char* row, int width)
{
    for (int x = 0; x < width; ++x)
    {
        unsigned char* pixel = row + 4 * x;
        const uint32_t alpha = pixel[3];
        if (alpha == 0xff)
            continue;
        for (int component = 0; component < 3; ++component)
        {
            const uint32_t product = pixel[component] * alpha + 0x80;
            pixel[component] = static_cast<unsigned char>((product + (product >> 8)) >> 8);
        }
    }
}

const cairo_user_data_key_t kPixelsKey{};

// A surface over pixels that are not cleared first: the decoder writes every byte of them.
cairo_surface_t* uninitialisedSurface(int width, int height)
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    void* pixels = std::malloc(static_cast<size_t>(stride) * static_cast<size_t>(height));
    if (!pixels)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, width, height, stride);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(surface, &kPixelsKey, pixels, std::free) !=
            CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(surface);
        std::free(pixels);
        return nullptr;
    }
    return surface;
}

// Reads the image into a new surface; null on any error (libpng reports errors by jumping
// back here, so nothing in this function needs unwinding).
cairo_surface_t* readImage(png_structp png, png_infop info, int32_t maximumSide,
                           std::vector<png_bytep>& rows)
{
    cairo_surface_t* volatile surface = nullptr;
    if (setjmp(png_jmpbuf(png)))
    {
        if (surface)
            cairo_surface_destroy(surface);
        return nullptr;
    }
    png_set_user_limits(png, static_cast<png_uint_32>(maximumSide),
                        static_cast<png_uint_32>(maximumSide));
    png_read_info(png, info);
    requestBgra(png, info);
    const int width = static_cast<int>(png_get_image_width(png, info));
    const int height = static_cast<int>(png_get_image_height(png, info));
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
        return nullptr;
    surface = uninitialisedSurface(width, height);
    if (!surface)
        png_error(png, "no surface");
    unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    rows.resize(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = pixels + static_cast<ptrdiff_t>(y) * stride;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    for (int y = 0; y < height; ++y)
        premultiply(rows[static_cast<size_t>(y)], width);
    cairo_surface_mark_dirty(surface);
    return surface;
}
} // namespace

cairo_surface_t* PngDecoder::decode(const uint8_t* data, size_t size, int32_t maximumSide)
{
    if (!data || png_sig_cmp(data, 0, size < 8 ? size : 8) != 0)
        return nullptr;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    cairo_surface_t* surface = nullptr;
    if (info)
    {
        MemoryReader reader{data, size, 0};
        png_set_read_fn(png, &reader, readFromMemory);
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        std::vector<png_bytep> rows;
        surface = readImage(png, info, maximumSide, rows);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return surface;
}

} // namespace Kit::Platform
