// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-artgen OUTPUT_FOLDER: paints every skin image into OUTPUT_FOLDER as a PNG named
// after its resource (NAME.PNG, and NAME@2X.PNG at twice the density; the knob strips in
// layers, see LayeredStrips), plus EmbeddedSkinImages.cpp which compiles them into the Linux
// library and EmbeddedSkinImages.rc which makes them resources of the Windows library.
#include "ArtPalette.h"
#include "ArtworkBook.h"
#include "EmbeddingWriter.h"
#include "KnobPainter.h"
#include "editor/skin/ColourSchemes.h"
#include "editor/skin/LayeredStrips.h"
#include "editor/skin/SkinCatalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Images painted a second time at twice the density for high-density screens: everything drawn
// with edges and letters (about 4 MB more in the library). Noise textures and the brushed-metal
// panels stay single: stretched, they look the same, and at double density they would add
// megabytes.
constexpr std::array<std::string_view, 8> kSingleDensityImages = {
    "METALBKGD",           "GREYOUT",
    "GREY_TEXTURE_TILE",   "TEXTURE_TILE",
    "DIALOG_GENERIC_BKGD", "DIALOG_OPTIONS_BKGD",
    "DIALOG_PRESETS_BKGD", "DIALOG_SAVE_PRESET_BKGD"};
constexpr double kDoubleDensity = 2.0;

std::string densitySuffix(double density)
{
    return density == 1.0 ? ".PNG" : "@2X.PNG";
}

bool writeCanvas(const ArtCanvas& canvas, const std::string& path)
{
    if (canvas.writePng(path))
        return true;
    std::fprintf(stderr, "murmex-artgen: cannot write %s\n", path.c_str());
    return false;
}

bool paintedAtDoubleDensity(const SkinImageSpec& spec)
{
    return std::find(kSingleDensityImages.begin(), kSingleDensityImages.end(), spec.name) ==
           kSingleDensityImages.end();
}

bool paintImage(const ArtFonts& fonts, const SkinImageSpec& spec, const ArtScheme& scheme,
                double density, const std::string& path)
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
    ArtCanvas canvas(fonts, width, height, density);
    painter(canvas, scheme);
    return writeCanvas(canvas, path);
}

// One layer of a knob strip at both densities, each frame at the pixel size the editor asks
// for at that scale.
template <typename Painter>
bool paintKnobLayer(const ArtFonts& fonts, const SkinImageSpec& spec,
                    const std::filesystem::path& folder, const std::string& baseName,
                    std::vector<EmbeddingWriter::File>& files, const Painter& painter)
{
    bool painted = true;
    for (const double density : {1.0, kDoubleDensity})
    {
        ArtCanvas canvas(fonts,
                         ArtCanvas::Pixels{LayeredStrips::pixelsAt(spec.width, density),
                                           LayeredStrips::pixelsAt(spec.height, density)},
                         density);
        painter(canvas);
        const std::string resourceName =
            baseName.substr(0, baseName.size() - 4) + densitySuffix(density);
        const std::string path = (folder / resourceName).string();
        files.push_back({resourceName, path});
        painted = writeCanvas(canvas, path) && painted;
    }
    return painted;
}

bool paintKnobStrip(const ArtFonts& fonts, const SkinImageSpec& spec,
                    const std::filesystem::path& folder, std::vector<EmbeddingWriter::File>& files)
{
    const std::string strip = std::string(spec.name) + ".PNG";
    bool painted = paintKnobLayer(fonts, spec, folder, LayeredStrips::bodyName(strip), files,
                                  [](const ArtCanvas& canvas) { KnobPainter::paintBody(canvas); });
    for (int frame = 0; frame < spec.frames; ++frame)
        painted = paintKnobLayer(fonts, spec, folder, LayeredStrips::frameName(strip, frame), files,
                                 [frame](const ArtCanvas& canvas)
                                 { KnobPainter::paintPointer(canvas, frame); }) &&
                  painted;
    return painted;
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
        if (LayeredStrips::isLayered(spec.name))
            return paintKnobStrip(fonts, spec, folder, files);
        bool painted = true;
        for (const double density : {1.0, kDoubleDensity})
        {
            if (density != 1.0 && !paintedAtDoubleDensity(spec))
                continue;
            const std::string resourceName = prefix + spec.name + densitySuffix(density);
            const std::string path = (folder / resourceName).string();
            files.push_back({resourceName, path});
            painted = paintImage(fonts, spec, scheme, density, path) && painted;
        }
        return painted;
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
    if (!EmbeddingWriter::write((folder / "EmbeddedSkinImages.cpp").string(), files) ||
        !EmbeddingWriter::writeResourceScript((folder / "EmbeddedSkinImages.rc").string(), files))
    {
        std::fprintf(stderr, "murmex-artgen: cannot write the embedding source\n");
        return 1;
    }
    return ok ? 0 : 1;
}
