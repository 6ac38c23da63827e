// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Finds the file a --preset argument means. An existing file is taken as given (a path works
// as it always did). A bare name, with or without ".txt" and without a folder, is then looked
// up in order: the user's "User" preset folder, the user's "Factory" preset folder (where the
// editor puts the factory presets), and the factory presets shipped with the program.
class PresetLocator
{
public:
    // presetsRoot: the per-user presets folder with a trailing separator ("" when unknown).
    PresetLocator(std::string presetsRoot, std::string bundledFactoryFolder);

    // The file to read; the argument itself when nothing matches, so that the reader reports
    // the name the user typed.
    std::string locate(const std::string& argument) const;
    // The places a bare name is looked up in, in order.
    std::vector<std::string> candidatesFor(const std::string& name) const;

private:
    std::string presetsRoot;
    std::string bundledFactoryFolder;
};
