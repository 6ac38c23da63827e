// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/editor-snapshot/SnapshotOptions.h"

#include "editor/skin/ColourSchemes.h"
#include "tools/common/CommandLine.h"
#include "tools/common/TextNumber.h"
#include "userfiles/EditorZoom.h"

#include <array>
#include <string>

namespace
{
// Inclusive bounds for --content-scale.
constexpr double kSmallestContentScale = 1.0;
constexpr double kLargestContentScale = 3.0;

// Splits at the first comma and needs both sides to parse, e.g. "120,48" gives x 120 and y 48;
// text without a comma fails.
bool parsePoint(std::string_view text, SnapshotOptions::Point& point)
{
    const size_t comma = text.find(',');
    return comma != std::string_view::npos &&
           TextNumber::parseDouble(text.substr(0, comma), point.x) &&
           TextNumber::parseDouble(text.substr(comma + 1), point.y);
}

// Builds the error text, e.g. option "--hover", expected "a point X,Y" and value "5" give: --hover
// needs a point X,Y, not "5".
std::string refusal(std::string_view option, std::string_view expected, std::string_view value)
{
    return std::string(option) + " needs " + std::string(expected) + ", not \"" +
           std::string(value) + "\"";
}

// The percent must lie within the zoom limits and divide evenly by the step.
bool applyZoom(SnapshotOptions& options, std::string_view value, std::string& error)
{
    long long percent = 0;
    if (TextNumber::parseInteger(value, percent) && percent >= EditorZoom::kSmallestPercent &&
        percent <= EditorZoom::kLargestPercent && percent % EditorZoom::kStepPercent == 0)
    {
        options.zoomPercent = static_cast<int>(percent);
        return true;
    }
    error = refusal("--zoom", "a percentage from 75 to 200 in steps of 25", value);
    return false;
}

// Accepts 0 up to one less than kSelectableSchemeCount; the message names that last scheme from
// the same constant.
bool applyScheme(SnapshotOptions& options, std::string_view value, std::string& error)
{
    long long scheme = 0;
    if (TextNumber::parseInteger(value, scheme) && scheme >= 0 && scheme < kSelectableSchemeCount)
    {
        options.colourScheme = static_cast<int>(scheme);
        return true;
    }
    error =
        refusal("--scheme",
                "a colour scheme from 0 to " + std::to_string(kSelectableSchemeCount - 1), value);
    return false;
}

bool applyContentScale(SnapshotOptions& options, std::string_view value, std::string& error)
{
    double scale = 0.0;
    if (TextNumber::parseDouble(value, scale) && scale >= kSmallestContentScale &&
        scale <= kLargestContentScale)
    {
        options.contentScale = scale;
        return true;
    }
    error = refusal("--content-scale", "a number from 1 to 3", value);
    return false;
}

// Only the presence of '=' is checked here; the name and value are resolved against the controls
// when the snapshot is rendered, and repeated --set options are kept in order.
bool applySet(SnapshotOptions& options, std::string_view value, std::string& error)
{
    if (value.find('=') == std::string_view::npos)
    {
        error = refusal("--set", "NAME=VALUE, as in --set \"Mod Power=ON\"", value);
        return false;
    }
    options.controlSettings.emplace_back(value);
    return true;
}

// The hover point is reset before parsing; on failure the parse as a whole fails with the message.
bool applyHover(SnapshotOptions& options, std::string_view value, std::string& error)
{
    if (parsePoint(value, options.hover.emplace()))
        return true;
    error = refusal("--hover", "a point X,Y", value);
    return false;
}

// A colon divides the start point from the distance, e.g. "100,50:0,-30" drags from (100, 50) to
// (100, 20).
bool applyDrag(SnapshotOptions& options, std::string_view value, std::string& error)
{
    SnapshotOptions::Drag& drag = options.drag.emplace();
    const size_t colon = value.find(':');
    if (colon != std::string_view::npos && parsePoint(value.substr(0, colon), drag.from) &&
        parsePoint(value.substr(colon + 1), drag.by))
        return true;
    error = refusal("--drag", "a point and a distance X,Y:DX,DY", value);
    return false;
}

using Option = CommandLineOption<SnapshotOptions>;
// The help text of --scheme names 11 as the last scheme, so the count is checked at compile time.
static_assert(kSelectableSchemeCount == 12, "--scheme's help names the last scheme, 11");
// Each entry gives an option's name, argument, help text and the function that reads its value.
constexpr std::array optionTable{
    Option{{"--zoom", "PERCENT", "editor size: 75 to 200 in steps of 25 (default 100)"}, applyZoom},
    Option{{"--scheme", "N", "colour scheme 0 to 11 (default 0)"}, applyScheme},
    Option{
        {"--set", "NAME=VALUE", "set a control first, in its units or by item text (repeatable)"},
        applySet},
    Option{{"--hover", "X,Y", "leave the mouse over this point"}, applyHover},
    Option{{"--drag", "X,Y:DX,DY", "drag from a point by a distance"}, applyDrag},
    Option{{"--content-scale", "S",
            "the screen's scale, 1 to 3 (2 for 200 % display scaling; default 1)"},
           applyContentScale},
};
} // namespace

// Converts the percent to the editor scale with EditorZoom.
float SnapshotOptions::scale() const
{
    return static_cast<float>(EditorZoom::scaleOfPercent(zoomPercent));
}

std::string SnapshotOptions::usage()
{
    return CommandLine::usage<SnapshotOptions>(
        "usage: murmex-editor-snapshot [options] OUT.png\n"
        "Renders the editor headless into OUT.png; points are editor pixels at the chosen zoom\n"
        "and content scale.",
        optionTable);
}

// Help is checked before the positionals, so --help alone succeeds; otherwise exactly one output
// path is needed.
std::optional<SnapshotOptions> SnapshotOptions::parse(std::span<const std::string_view> arguments,
                                                      std::string& error)
{
    SnapshotOptions options;
    CommandLineRest rest;
    if (!CommandLine::parse<SnapshotOptions>(arguments, optionTable, options, rest, error))
        return std::nullopt;
    options.showHelp = rest.helpAsked;
    if (options.showHelp)
        return options;
    if (rest.positionals.size() != 1)
    {
        error = rest.positionals.empty() ? "no output file" : "more than one output file";
        return std::nullopt;
    }
    options.outputPath = rest.positionals.front();
    return options;
}
