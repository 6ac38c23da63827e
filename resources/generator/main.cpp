// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-artgen OUTPUT_FOLDER: paints every skin image into OUTPUT_FOLDER as a PNG named
// after its resource, plus EmbeddedSkinImages.cpp which compiles them into the library.
#include "ArtPalette.h"
#include "ArtworkBook.h"
#include "EmbeddingWriter.h"
#include "editor/skin/ColourSchemes.h"
#include "editor/skin/SkinCatalogue.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
bool paintImage(const ArtFonts& fonts, const SkinImageSpec& spec, const ArtScheme& scheme,
                const std::string& path)
{
    const ArtworkBook::Painter painter = ArtworkBook::painterFor(spec.name);
    if (!painter)
    {
        std::fprintf(stderr, "murmex-artgen: no painter for %s\n", spec.name);
        return false;
    }
    const bool sized = spec.width > 0 && spec.height > 0;
    const int width = sized ? static_cast<int>(std::lround(spec.width)) : kGreyoutImageSide;
    const int height =
        sized ? static_cast<int>(std::lround(spec.height)) * spec.frames : kGreyoutImageSide;
    ArtCanvas canvas(fonts, width, height);
    painter(canvas, scheme);
    if (!canvas.writePng(path))
    {
        std::fprintf(stderr, "murmex-artgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: murmex-artgen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    ArtFonts fonts;
    if (!fonts.loaded())
        return 1;

    std::vector<EmbeddingWriter::File> files;
    auto paint = [&](const SkinImageSpec& spec, const ArtScheme& scheme, const std::string& prefix)
    {
        const std::string resourceName = prefix + spec.name + ".PNG";
        const std::string path = (folder / resourceName).string();
        files.push_back({resourceName, path});
        return paintImage(fonts, spec, scheme, path);
    };
    bool ok = true;
    const ArtScheme neutral{ArtPalette::kNeutralAccent, ArtPalette::kNeutralAccent};
    for (const SkinImageSpec& spec : kPlainSkinImages)
        ok = paint(spec, neutral, "") && ok;
    for (int scheme = 0; scheme < kColourSchemeCount; ++scheme)
    {
        const ArtScheme colours{ArtColour::fromScheme(kSchemePrimaryColours[scheme]),
                                ArtColour::fromScheme(kSchemeSecondaryColours[scheme])};
        for (const SkinImageSpec& spec : kColourableSkinImages)
            ok = paint(spec, colours, kSchemePrefixes[scheme]) && ok;
    }
    if (!EmbeddingWriter::write((folder / "EmbeddedSkinImages.cpp").string(), files))
    {
        std::fprintf(stderr, "murmex-artgen: cannot write the embedding source\n");
        return 1;
    }
    return ok ? 0 : 1;
}
