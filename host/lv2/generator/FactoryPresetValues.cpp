// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/generator/FactoryPresetValues.h"

#include "core/CPlugIn.h"
#include "core/PlugInCreation.h"
#include "userfiles/PresetBinding.h"
#include "userfiles/PresetReader.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace
{

std::vector<std::filesystem::path> presetFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".txt")
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

bool FactoryPresetValues::readFolder(const std::string& folder,
                                     std::vector<FactoryPresetValues>& presets, std::string& error)
{
    std::error_code folderError;
    if (!std::filesystem::is_directory(folder, folderError))
    {
        error = "no preset folder at " + folder;
        return false;
    }
    for (const std::filesystem::path& file : presetFiles(folder))
    {
        const PresetReadResult read = PresetReader::readFile(file.string());
        if (read.status != PresetReadStatus::ok)
        {
            error = file.string() + ": " + PresetReader::messageFor(read.status);
            return false;
        }
        std::unique_ptr<CPlugIn> plugIn(createPlugIn());
        if (!plugIn || !plugIn->initialize())
        {
            error = "the plug-in object cannot be made";
            return false;
        }
        PresetBinding::apply(*plugIn, read.preset);
        FactoryPresetValues preset{file.stem().string(), {}};
        for (uint32_t position = 0; position < plugIn->controlCount; ++position)
            preset.controlValues.push_back(plugIn->getControlValue(position));
        presets.push_back(std::move(preset));
    }
    return true;
}
