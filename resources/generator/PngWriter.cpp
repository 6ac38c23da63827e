// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// Undoes cairo's premultiplication with rounding to nearest: component 64 at alpha 128 gives
// (64*255 + 64) / 128 = 128. Fully transparent pixels come out black, which also avoids dividing
// by zero.
uint8_t unpremultiplied(uint32_t component, uint32_t alpha)
{
    return static_cast<uint8_t>(alpha == 0 ? 0 : (component * 255 + alpha / 2) / alpha);
}

// One row of cairo's premultiplied native-endian ARGB words as straight RGBA bytes.
void convertRow(const unsigned char* source, int width, std::vector<png_byte>& row)
{
    for (int x = 0; x < width; ++x)
    {
        uint32_t pixel = 0;
        // memcpy reads the 32-bit word in native byte order without assuming the source is
        // aligned; alpha sits in the top byte, then red, green and blue.
        std::memcpy(&pixel, source + 4 * x, sizeof pixel);
        const uint32_t alpha = pixel >> 24;
        png_byte* out = row.data() + 4 * x;
        out[0] = unpremultiplied((pixel >> 16) & 0xff, alpha);
        out[1] = unpremultiplied((pixel >> 8) & 0xff, alpha);
        out[2] = unpremultiplied(pixel & 0xff, alpha);
        out[3] = static_cast<png_byte>(alpha);
    }
}

bool writeRows(png_structp png, png_infop info, cairo_surface_t* image, std::vector<png_byte>& row)
{
    // libpng reports errors by jumping back to this point, so every failure inside this function
    // ends as false.
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    // Rows are found by the surface's stride, which can be wider than width * 4; the single row
    // buffer is converted into and written out again for every row.
    for (int y = 0; y < height; ++y)
    {
        convertRow(data + static_cast<ptrdiff_t>(y) * stride, width, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}
} // namespace

bool PngWriter::write(cairo_surface_t* image, const std::string& path)
{
    if (cairo_image_surface_get_format(image) != CAIRO_FORMAT_ARGB32)
        return false;
    // Flushing finishes any pending cairo drawing, so the pixel data read below is complete.
    cairo_surface_flush(image);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(static_cast<size_t>(cairo_image_surface_get_width(image)) * 4);
    bool written = false;
    if (info)
    {
        png_init_io(png, file);
        written = writeRows(png, info, image, row);
    }
    png_destroy_write_struct(&png, &info);
    // The file is closed even when writing failed, and a failing close also makes the result
    // false, since buffered bytes may be lost then.
    return std::fclose(file) == 0 && written;
}
