// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The plug-in bundle whose library holds this code: a VST3 bundle (Contents/<platform
// folder>/<library>, the shipped files in Contents/Resources) or an LV2 bundle (the libraries and
// the shipped files side by side).
class PlugInBundle
{
public:
    // UTF-8 path of the factory presets shipped with the plug-in; empty when there are none.
    static std::string factoryPresetsFolder();

private:
    // Each platform supplies these: the UTF-8 path of the library holding this code with links
    // resolved (a VST2 host may load the bundle's library through a link), and the folder of an
    // installed bundle's presets for a library that sits outside its bundle (empty if none).
    static std::string libraryPath();
    static std::string installedFactoryPresetsFolder();
};
