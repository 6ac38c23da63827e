// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/SignalGenerator.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Everything the command line asks for, before any file is touched.
struct RenderOptions
{
    std::string inputPath;
    std::string outputPath;
    std::optional<SignalSpec> generatedSignal;
    std::optional<double> generatedSeconds;
    std::optional<int32_t> generatedSampleRate;
    // "NAME=VALUE" texts in command-line order; a later one wins over an earlier one.
    std::vector<std::string> controlSettings;
    std::optional<double> tempoBpm;
    // A built .vst3 bundle or .clap plug-in to render through instead of the plug-in object
    // linked in.
    std::string pluginPath;
    std::string stateInPath;   // state record loaded into the bundle's effect before the render
    std::string stateOutPath;  // state record saved from it after the render
    std::string presetInPath;  // preset file applied before the --set values
    std::string presetOutPath; // preset file written with the resulting settings
    std::optional<std::string> presetAuthor;
    std::optional<std::string> presetDescription;
    int32_t blockFrames = 512;
    double tailSeconds = 2.0;
    bool listControls = false;
    bool showPresetsFolder = false;
    bool printSummary = false;
    bool showHelp = false;

    static constexpr double defaultGeneratedSeconds = 1.0;
    static constexpr int32_t defaultGeneratedSampleRate = 48000;
};
