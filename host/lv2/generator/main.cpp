// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-lv2-ttl BUNDLE_DIR FACTORY_PRESET_FOLDER: writes the bundle's Turtle files.
#include "core/ControlCatalogue.h"
#include "host/lv2/generator/TurtleWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace
{

// Writes one of the writer's files through the member function it is given, such as
// &TurtleWriter::writeManifest, and reports a failure on stderr.
bool writeFile(const std::filesystem::path& path, const TurtleWriter& writer,
               void (TurtleWriter::*write)(std::ostream&) const)
{
    std::ofstream out(path, std::ios::binary);
    (writer.*write)(out);
    out.close();
    // The stream is checked after close() so that an error while flushing the buffered output also
    // counts as a failed write.
    if (!out)
        std::cerr << "murmex-lv2-ttl: cannot write " << path.string() << "\n";
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv)
{
    // Exit codes: 2 for wrong usage, 1 when the preset folder cannot be read or a file cannot be
    // written.
    if (argc != 3)
    {
        std::cerr << "usage: murmex-lv2-ttl BUNDLE_DIR FACTORY_PRESET_FOLDER\n";
        return 2;
    }
    std::vector<FactoryPresetValues> presets;
    std::string error;
    if (!FactoryPresetValues::readFolder(argv[2], presets, error))
    {
        std::cerr << "murmex-lv2-ttl: " << error << "\n";
        return 1;
    }
    const std::filesystem::path bundle = argv[1];
    // An existing folder is fine; the throwing overload raises std::filesystem::filesystem_error
    // when the folder cannot be made.
    std::filesystem::create_directories(bundle);
    const TurtleWriter writer(ControlCatalogue::controls(), std::move(presets));
    // && stops at the first file that fails, so the files after it are not written.
    const bool written =
        writeFile(bundle / TurtleWriter::kManifestFile, writer, &TurtleWriter::writeManifest) &&
        writeFile(bundle / TurtleWriter::kPluginFile, writer, &TurtleWriter::writePlugin) &&
        writeFile(bundle / TurtleWriter::kPresetsFile, writer, &TurtleWriter::writePresets);
    return written ? 0 : 1;
}
