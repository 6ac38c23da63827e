// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/editor-snapshot/SnapshotOptions.h"

#include "userfiles/EditorZoom.h"

#include <charconv>
#include <cmath>

namespace
{
constexpr int kSchemeCount = 12;
constexpr double kSmallestContentScale = 1.0;
constexpr double kLargestContentScale = 3.0;

bool parseNumber(std::string_view text, double& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
           std::isfinite(value);
}

bool parseInteger(std::string_view text, int& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool parsePoint(std::string_view text, SnapshotOptions::Point& point)
{
    const size_t comma = text.find(',');
    return comma != std::string_view::npos && parseNumber(text.substr(0, comma), point.x) &&
           parseNumber(text.substr(comma + 1), point.y);
}

bool parseDrag(std::string_view text, SnapshotOptions::Drag& drag)
{
    const size_t colon = text.find(':');
    return colon != std::string_view::npos && parsePoint(text.substr(0, colon), drag.from) &&
           parsePoint(text.substr(colon + 1), drag.by);
}

bool parseSetting(std::string_view text, SnapshotOptions::Setting& setting)
{
    const size_t equals = text.rfind('=');
    double value = 0.0;
    if (equals == std::string_view::npos || equals == 0 ||
        !parseNumber(text.substr(equals + 1), value))
        return false;
    setting.controlName = std::string(text.substr(0, equals));
    setting.plainValue = static_cast<float>(value);
    return true;
}
} // namespace

float SnapshotOptions::scale() const
{
    return static_cast<float>(EditorZoom::scaleOfPercent(zoomPercent));
}

const char* SnapshotOptions::usage()
{
    return "usage: murmex-editor-snapshot OUT.png [--zoom 75..200] [--scheme 0-11]\n"
           "       [--set NAME=VALUE]... [--hover X,Y] [--drag X,Y:DX,DY]\n"
           "       [--content-scale 1..3]\n"
           "Zoom in steps of 25 %; NAME is a control's name (\"Delay Left\"), VALUE a plain\n"
           "value in its units; the content scale is the screen's (2 for 200 % display\n"
           "scaling); points are editor pixels at the chosen zoom and content scale.\n";
}

std::optional<SnapshotOptions> SnapshotOptions::parse(const std::vector<std::string>& arguments,
                                                      std::string& error)
{
    SnapshotOptions options;
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        const std::string& argument = arguments[index];
        if (!argument.starts_with("--"))
        {
            if (!options.outputPath.empty())
            {
                error = "more than one output file: " + argument;
                return std::nullopt;
            }
            options.outputPath = argument;
            continue;
        }
        if (index + 1 >= arguments.size())
        {
            error = argument + " needs a value";
            return std::nullopt;
        }
        const std::string& value = arguments[++index];
        bool valid = false;
        if (argument == "--zoom")
            valid = parseInteger(value, options.zoomPercent) &&
                    options.zoomPercent >= EditorZoom::kSmallestPercent &&
                    options.zoomPercent <= EditorZoom::kLargestPercent &&
                    options.zoomPercent % EditorZoom::kStepPercent == 0;
        else if (argument == "--scheme")
            valid = parseInteger(value, options.colourScheme) && options.colourScheme >= 0 &&
                    options.colourScheme < kSchemeCount;
        else if (argument == "--content-scale")
            valid = parseNumber(value, options.contentScale) &&
                    options.contentScale >= kSmallestContentScale &&
                    options.contentScale <= kLargestContentScale;
        else if (argument == "--set")
            valid = parseSetting(value, options.settings.emplace_back());
        else if (argument == "--hover")
            valid = parsePoint(value, options.hover.emplace());
        else if (argument == "--drag")
            valid = parseDrag(value, options.drag.emplace());
        else
        {
            error = "unknown option " + argument;
            return std::nullopt;
        }
        if (!valid)
        {
            error = "bad value for " + argument + ": " + value;
            return std::nullopt;
        }
    }
    if (options.outputPath.empty())
    {
        error = "no output file";
        return std::nullopt;
    }
    return options;
}
