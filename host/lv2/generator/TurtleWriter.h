// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ControlDescription.h"
#include "host/lv2/generator/FactoryPresetValues.h"

#include <ostream>
#include <span>
#include <string>
#include <vector>

// The bundle's Turtle, written from the control catalogue and the factory presets: the
// manifest, the plug-in and UI description, and the presets.
class TurtleWriter
{
public:
    TurtleWriter(std::span<const ControlDescription> controls,
                 std::vector<FactoryPresetValues> presets);

    static constexpr const char* kManifestFile = "manifest.ttl";
    static constexpr const char* kPluginFile = "MurmexDelay.ttl";
    static constexpr const char* kPresetsFile = "presets.ttl";

    void writeManifest(std::ostream& out) const;
    void writePlugin(std::ostream& out) const;
    void writePresets(std::ostream& out) const;

    // A preset's URI, from its name.
    static std::string presetUri(const std::string& presetName);
    // A Turtle string literal: quoted, with quotes, backslashes and line breaks escaped.
    static std::string literal(const std::string& text);
    // A number as a Turtle decimal: the shortest text that reads back as the same double,
    // always with a decimal point.
    static std::string decimal(double value);

private:
    void writePrefixes(std::ostream& out) const;
    void writeFixedPorts(std::ostream& out) const;
    void writeControlPort(std::ostream& out, const ControlDescription& control,
                          const std::string& symbol) const;
    static void writeScalePoints(std::ostream& out, const ControlDescription& control);
    static void writeUnit(std::ostream& out, const ControlDescription& control);
    static bool namesEveryStep(const ControlDescription& control);
    void writeUi(std::ostream& out) const;

    std::span<const ControlDescription> controls;
    std::vector<std::string> symbols;
    std::vector<FactoryPresetValues> presets;
};
