// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/generator/FactoryPresetValues.h"

#include "core/CPlugIn.h"
#include "core/PlugInCreation.h"
#include "userfiles/PresetBinding.h"
#include "userfiles/PresetLibrary.h"
#include "userfiles/PresetReader.h"

#include <filesystem>
#include <memory>

// Reads the bank named by the folder's last component from a library rooted at its parent. Each
// preset is applied to a fresh plug-in object, and every control's value is collected in list
// order.
bool FactoryPresetValues::readFolder(const std::string& folder,
                                     std::vector<FactoryPresetValues>& presets, std::string& error)
{
    std::error_code folderError;
    if (!std::filesystem::is_directory(folder, folderError))
    {
        error = "no preset folder at " + folder;
        return false;
    }
    // The bank as the editor's preset browser lists it: a folder of the presets root.
    std::filesystem::path bankPath = std::filesystem::path(folder).lexically_normal();
    // A trailing separator leaves an empty filename: "presets/Bank/" becomes "presets/Bank", so
    // the bank name is "Bank".
    if (!bankPath.has_filename())
        bankPath = bankPath.parent_path();
    const std::string bankName = bankPath.filename().string();
    const PresetLibrary bank(bankPath.parent_path().string());
    for (const std::string& name : bank.presets(bankName))
    {
        const std::string file = bank.presetPath(bankName, name);
        const PresetReadResult read = PresetReader::readFile(file);
        // The first unreadable file ends the whole read with its message. Presets already gathered
        // stay in the vector.
        if (read.status != PresetReadStatus::ok)
        {
            error = file + ": " + PresetReader::messageFor(read.status);
            return false;
        }
        // A new instance per preset, so no value set by an earlier preset carries into a later
        // one.
        std::unique_ptr<CPlugIn> plugIn(createPlugIn());
        if (!plugIn || !plugIn->initialize())
        {
            error = "the plug-in object cannot be made";
            return false;
        }
        PresetBinding::apply(*plugIn, read.preset);
        FactoryPresetValues preset{name, {}};
        // Values follow the control list's order, the same order as the port symbols they will
        // pair with.
        for (uint32_t position = 0; position < plugIn->controlCount; ++position)
            preset.controlValues.push_back(plugIn->getControlValue(position));
        presets.push_back(std::move(preset));
    }
    return true;
}
