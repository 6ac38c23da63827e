// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cairo.h>

enum class ArtFontStyle
{
    Bold,
    Regular,
    Light,
    CondensedBold,
};

// The typefaces of the artwork, loaded straight from fixed font files (no font matching), so
// the lettering is the same on every machine that has the packages installed.
class ArtFonts
{
public:
    ArtFonts();
    ~ArtFonts();
    ArtFonts(const ArtFonts&) = delete;
    ArtFonts& operator=(const ArtFonts&) = delete;

    bool loaded() const { return allLoaded; }
    cairo_font_face_t* face(ArtFontStyle style) const;

private:
    void* freeTypeLibrary = nullptr;
    std::array<cairo_font_face_t*, 4> faces{};
    bool allLoaded = false;
};
