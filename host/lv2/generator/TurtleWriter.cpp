// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/generator/TurtleWriter.h"

#include "core/ProductVersion.h"
#include "host/lv2/Lv2Protocol.h"
#include "host/lv2/generator/PortSymbols.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>

namespace
{

// The units the LV2 units vocabulary has for the catalogue's unit texts; other texts ("Units",
// "-") name no unit.
const char* lv2Unit(const std::string& units)
{
    // Compared in lower case, so "Hz", "HZ" and "hz" all give units:hz.
    std::string lower;
    for (const char character : units)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    constexpr std::array<std::pair<const char*, const char*>, 4> known{{
        {"msec", "units:ms"},
        {"hz", "units:hz"},
        {"db", "units:db"},
        {"%", "units:pc"},
    }};
    for (const auto& [text, unit] : known)
    {
        if (lower == text)
            return unit;
    }
    // Null means writeUnit writes no units:unit line.
    return nullptr;
}

std::string uri(const char* text)
{
    // Angle brackets make the text an IRI reference; the text goes in unescaped.
    return std::string("<") + text + ">";
}

} // namespace

// Symbols are derived once here, so symbols[p] belongs to controls[p] and to each preset's
// controlValues[p]. The span does not own the controls, so they must outlive the writer.
TurtleWriter::TurtleWriter(std::span<const ControlDescription> describedControls,
                           std::vector<FactoryPresetValues> factoryPresets)
    : controls(describedControls), symbols(PortSymbols::forControls(describedControls)),
      presets(std::move(factoryPresets))
{
}

std::string TurtleWriter::presetUri(const std::string& presetName)
{
    // The preset's name in symbol form follows the plug-in URI: "Slow Echo" gives kPluginUri +
    // ":preset:slow_echo".
    return std::string(Lv2Protocol::kPluginUri) + ":preset:" + PortSymbols::fromName(presetName);
}

std::string TurtleWriter::literal(const std::string& text)
{
    // Quotes and backslashes get a backslash, and newline and carriage return become \n and \r, so
    // the literal stays on one line: a"b is written as "a\"b".
    std::string quoted = "\"";
    for (const char character : text)
    {
        if (character == '"' || character == '\\')
            quoted += '\\';
        if (character == '\n')
            quoted += "\\n";
        else if (character == '\r')
            quoted += "\\r";
        else
            quoted += character;
    }
    return quoted + "\"";
}

std::string TurtleWriter::decimal(double value)
{
    std::array<char, 64> buffer{};
    // Fixed notation in the shortest form that reads back to the same double: 0.5 gives "0.5", 2
    // gives "2".
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    // Without a point Turtle would read an integer, so 2 becomes "2.0".
    if (text.find('.') == std::string::npos)
        text += ".0";
    return text;
}

void TurtleWriter::writePrefixes(std::ostream& out) const
{
    // Every generated document starts with the same prefix set.
    out << "@prefix atom: <http://lv2plug.in/ns/ext/atom#> .\n"
           "@prefix doap: <http://usefulinc.com/ns/doap#> .\n"
           "@prefix foaf: <http://xmlns.com/foaf/0.1/> .\n"
           "@prefix lv2: <http://lv2plug.in/ns/lv2core#> .\n"
           "@prefix midi: <http://lv2plug.in/ns/ext/midi#> .\n"
           "@prefix opts: <http://lv2plug.in/ns/ext/options#> .\n"
           "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
           "@prefix rdf: <http://www.w3.org/1999/02/22-rdf-syntax-ns#> .\n"
           "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n"
           "@prefix rsz: <http://lv2plug.in/ns/ext/resize-port#> .\n"
           "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n"
           "@prefix time: <http://lv2plug.in/ns/ext/time#> .\n"
           "@prefix ui: <http://lv2plug.in/ns/extensions/ui#> .\n"
           "@prefix units: <http://lv2plug.in/ns/extensions/units#> .\n"
           "@prefix urid: <http://lv2plug.in/ns/ext/urid#> .\n\n";
}

void TurtleWriter::writeManifest(std::ostream& out) const
{
    writePrefixes(out);
    // The manifest tells a host only the plug-in's type, binary and where its full description
    // lies. Ports and features are in kPluginFile.
    out << uri(Lv2Protocol::kPluginUri) << "\n    a lv2:Plugin ;\n    lv2:binary <"
        << Lv2Protocol::kPluginBinary << "> ;\n    rdfs:seeAlso <" << kPluginFile << "> .\n\n";
    out << uri(Lv2Protocol::kUiUri) << "\n    a ui:X11UI ;\n    ui:binary <"
        << Lv2Protocol::kUiBinary << "> ;\n    rdfs:seeAlso <" << kPluginFile << "> .\n";
    // In the manifest each preset carries just its label and a pointer to kPresetsFile, where its
    // port values are written.
    for (const FactoryPresetValues& preset : presets)
        out << "\n<" << presetUri(preset.name) << ">\n    a pset:Preset ;\n    lv2:appliesTo "
            << uri(Lv2Protocol::kPluginUri) << " ;\n    rdfs:label " << literal(preset.name)
            << " ;\n    rdfs:seeAlso <" << kPresetsFile << "> .\n";
}

void TurtleWriter::writePlugin(std::ostream& out) const
{
    writePrefixes(out);
    out << uri(Lv2Protocol::kPluginUri)
        << "\n    a lv2:Plugin , lv2:DelayPlugin , doap:Project ;\n"
           "    doap:name \"MurmexDelay\" ;\n"
           "    doap:license <https://spdx.org/licenses/GPL-3.0-or-later> ;\n"
           "    doap:maintainer [ foaf:name \"ZarnikDale\" ] ;\n"
           "    lv2:minorVersion "
        << ProductVersion::kMinor << " ;\n    lv2:microVersion " << ProductVersion::kPatch
        << " ;\n"
           "    lv2:optionalFeature lv2:hardRTCapable , urid:map ;\n"
           "    lv2:extensionData state:interface ;\n"
           "    ui:ui "
        << uri(Lv2Protocol::kUiUri) << " ;\n";
    // writeFixedPorts opens the lv2:port list, and each control appends " , [ ... ]" to it. The
    // plug-in statement is closed only after the last control.
    writeFixedPorts(out);
    for (size_t position = 0; position < controls.size(); ++position)
        writeControlPort(out, controls[position], symbols[position]);
    out << " .\n\n";
    // The UI description follows the closed plug-in statement in the same file.
    writeUi(out);
}

void TurtleWriter::writeFixedPorts(std::ostream& out) const
{
    struct AudioPort
    {
        uint32_t index;
        const char* kind;
        const char* symbol;
        const char* name;
    };
    constexpr std::array<AudioPort, 4> audioPorts{{
        {Lv2Protocol::kInputLeft, "lv2:InputPort", "in_l", "Input Left"},
        {Lv2Protocol::kInputRight, "lv2:InputPort", "in_r", "Input Right"},
        {Lv2Protocol::kOutputLeft, "lv2:OutputPort", "out_l", "Output Left"},
        {Lv2Protocol::kOutputRight, "lv2:OutputPort", "out_r", "Output Right"},
    }};
    // The first port opens the lv2:port list; each later one is joined with a comma.
    const char* separator = "    lv2:port ";
    for (const AudioPort& port : audioPorts)
    {
        out << separator << "[\n        a lv2:AudioPort , " << port.kind << " ;\n        lv2:index "
            << port.index << " ;\n        lv2:symbol \"" << port.symbol
            << "\" ;\n        lv2:name \"" << port.name << "\"\n    ]";
        separator = " , ";
    }
    // The events port is designated lv2:control and declares time:Position and MIDI support so
    // hosts send both. Both atom ports are optional connections with buffers of at least 8192
    // bytes.
    out << " , [\n        a lv2:InputPort , atom:AtomPort ;\n"
           "        atom:bufferType atom:Sequence ;\n"
           "        atom:supports time:Position , midi:MidiEvent ;\n"
           "        lv2:designation lv2:control ;\n"
           "        lv2:portProperty lv2:connectionOptional ;\n"
           "        rsz:minimumSize 8192 ;\n"
           "        lv2:index "
        << Lv2Protocol::kEvents
        << " ;\n        lv2:symbol \"events\" ;\n        lv2:name \"Events\"\n    ] , [\n"
           "        a lv2:OutputPort , atom:AtomPort ;\n"
           "        atom:bufferType atom:Sequence ;\n"
           "        lv2:portProperty lv2:connectionOptional ;\n"
           "        rsz:minimumSize 8192 ;\n"
           "        lv2:index "
        << Lv2Protocol::kNotify
        << " ;\n        lv2:symbol \"notify\" ;\n        lv2:name \"Notify\"\n    ] , [\n"
           "        a lv2:InputPort , lv2:ControlPort ;\n"
           "        lv2:designation lv2:enabled ;\n"
           "        lv2:portProperty lv2:toggled , lv2:integer ;\n"
           "        lv2:index "
        << Lv2Protocol::kEnabled
        << " ;\n        lv2:symbol \"enabled\" ;\n        lv2:name \"Enabled\" ;\n"
           "        lv2:default 1 ;\n        lv2:minimum 0 ;\n        lv2:maximum 1\n    ]";
}

void TurtleWriter::writeControlPort(std::ostream& out, const ControlDescription& control,
                                    const std::string& symbol) const
{
    // The index comes from control.position, while the symbol comes from the loop position in
    // writePlugin.
    out << " , [\n        a lv2:InputPort , lv2:ControlPort ;\n        lv2:index "
        << Lv2Protocol::kFirstControlPort + control.position << " ;\n        lv2:symbol \""
        << symbol << "\" ;\n        lv2:name " << literal(control.name)
        << " ;\n        lv2:shortName " << literal(control.shortName) << " ;\n        lv2:default "
        << decimal(control.defaultValue) << " ;\n        lv2:minimum " << decimal(control.minValue)
        << " ;\n        lv2:maximum " << decimal(control.maxValue);
    // A switch wins over enumeration, and enumeration over plain integer, so a switch never gets
    // lv2:enumeration.
    if (control.isSwitch)
        out << " ;\n        lv2:portProperty lv2:toggled , lv2:integer";
    else if (control.kind == ControlValueKind::enumeration || namesEveryStep(control))
        out << " ;\n        lv2:portProperty lv2:enumeration , lv2:integer";
    else if (control.kind == ControlValueKind::integer)
        out << " ;\n        lv2:portProperty lv2:integer";
    writeUnit(out, control);
    writeScalePoints(out, control);
    out << "\n    ]";
}

// A note value is one of its names: hosts then offer the names ("1/8.") rather than numbers.
bool TurtleWriter::namesEveryStep(const ControlDescription& control)
{
    // An integer range of 0..5 with six labels counts as an enumeration. With five labels it stays
    // a plain integer.
    return control.kind == ControlValueKind::integer && !control.valueLabels.empty() &&
           static_cast<double>(control.valueLabels.size()) ==
               control.maxValue - control.minValue + 1.0;
}

void TurtleWriter::writeUnit(std::ostream& out, const ControlDescription& control)
{
    if (const char* unit = lv2Unit(control.units))
        out << " ;\n        units:unit " << unit;
}

void TurtleWriter::writeScalePoints(std::ostream& out, const ControlDescription& control)
{
    if (control.isSwitch)
        return;
    // items win over valueLabels. Each label's value is minValue plus its step, so with minimum 1
    // and labels A, B, C the points are 1.0, 2.0 and 3.0.
    const std::vector<std::string>& labels =
        control.items.empty() ? control.valueLabels : control.items;
    for (size_t step = 0; step < labels.size(); ++step)
        out << " ;\n        lv2:scalePoint [ rdfs:label " << literal(labels[step])
            << " ; rdf:value " << decimal(control.minValue + static_cast<double>(step)) << " ]";
}

void TurtleWriter::writeUi(std::ostream& out) const
{
    // The UI subscribes to the notify port by symbol, receiving its atoms through
    // atom:eventTransfer.
    out << uri(Lv2Protocol::kUiUri) << "\n    a ui:X11UI ;\n    ui:binary <"
        << Lv2Protocol::kUiBinary
        << "> ;\n"
           "    lv2:requiredFeature ui:parent , urid:map , ui:idleInterface ;\n"
           "    lv2:optionalFeature ui:resize , ui:noUserResize , opts:options ;\n"
           "    lv2:extensionData ui:idleInterface ;\n"
           "    ui:portNotification [\n        ui:plugin "
        << uri(Lv2Protocol::kPluginUri)
        << " ;\n        lv2:symbol \"notify\" ;\n        ui:protocol atom:eventTransfer\n    ] .\n";
}

void TurtleWriter::writePresets(std::ostream& out) const
{
    writePrefixes(out);
    // Declares the preset-name property that each preset's state:state below uses.
    out << uri(Lv2Protocol::kPresetName)
        << "\n    a rdf:Property ;\n    rdfs:label \"preset name\" ;\n    rdfs:comment \"The name "
           "of the preset the settings came from, as the editor shows it.\" ;\n    rdfs:range "
           "atom:String .\n\n";
    for (const FactoryPresetValues& preset : presets)
    {
        out << "<" << presetUri(preset.name) << ">\n    a pset:Preset ;\n    lv2:appliesTo "
            << uri(Lv2Protocol::kPluginUri) << " ;\n    rdfs:label " << literal(preset.name);
        // Values pair with symbols by position, so a preset must hold no more values than there
        // are controls.
        for (size_t position = 0; position < preset.controlValues.size(); ++position)
            out << " ;\n    lv2:port [ lv2:symbol \"" << symbols[position] << "\" ; pset:value "
                << decimal(preset.controlValues[position]) << " ]";
        // The name reaches the plug-in's state, so that its editor shows the preset chosen.
        out << " ;\n    state:state [ " << uri(Lv2Protocol::kPresetName) << " "
            << literal(preset.name) << " ]";
        // Each preset statement ends with " ." and a blank line before the next.
        out << " .\n\n";
    }
}
