// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtFonts.h"

#include <cairo-ft.h>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{
// Ordered as the ArtFontStyle values, since face() indexes this list by the enum's numeric value.
constexpr std::array<const char*, 4> kFontFiles = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-ExtraLight.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
};

const cairo_user_data_key_t kFaceOwnerKey{};

void releaseFreeTypeFace(void* face)
{
    FT_Done_Face(static_cast<FT_Face>(face));
}
} // namespace

ArtFonts::ArtFonts()
{
    FT_Library library = nullptr;
    // If FreeType cannot start, every face stays null and loaded() reports false.
    if (FT_Init_FreeType(&library) != 0)
        return;
    freeTypeLibrary = library;
    allLoaded = true;
    for (size_t i = 0; i < kFontFiles.size(); ++i)
    {
        FT_Face ftFace = nullptr;
        // A file that fails to open leaves its slot null and clears allLoaded, but the remaining
        // fonts still load.
        if (FT_New_Face(library, kFontFiles[i], 0, &ftFace) != 0)
        {
            std::fprintf(stderr, "murmex-artgen: cannot open font %s\n", kFontFiles[i]);
            allLoaded = false;
            continue;
        }
        // Unhinted outlines: identical shapes at every size and no dependence on settings.
        faces[i] = cairo_ft_font_face_create_for_ft_face(ftFace, FT_LOAD_NO_HINTING);
        // Ties the FreeType face's lifetime to the cairo face: FT_Done_Face runs when cairo
        // finally destroys it.
        cairo_font_face_set_user_data(faces[i], &kFaceOwnerKey, ftFace, releaseFreeTypeFace);
    }
}

ArtFonts::~ArtFonts()
{
    for (cairo_font_face_t* fontFace : faces)
        if (fontFace != nullptr)
            cairo_font_face_destroy(fontFace);
    // Drops cairo's font caches so that the faces are released before the library.
    cairo_debug_reset_static_data();
    if (freeTypeLibrary != nullptr)
        FT_Done_FreeType(static_cast<FT_Library>(freeTypeLibrary));
}

cairo_font_face_t* ArtFonts::face(ArtFontStyle style) const
{
    // Returns null for a style whose file failed to open.
    return faces[static_cast<size_t>(style)];
}
