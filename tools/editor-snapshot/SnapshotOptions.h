// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What murmex-editor-snapshot is asked to do, from its command line (see usage()). Points are
// pixels of the editor at the chosen zoom and content scale.
struct SnapshotOptions
{
    struct Point
    {
        double x = 0.0;
        double y = 0.0;
    };
    struct Drag
    {
        Point from;
        Point by;
    };

    std::string outputPath;
    int zoomPercent = 100;
    int colourScheme = 0;
    double contentScale = 1.0;
    // "NAME=VALUE" texts in command-line order, read against the plug-in's controls as
    // murmex-render reads its --set.
    std::vector<std::string> controlSettings;
    std::optional<Point> hover;
    std::optional<Drag> drag;
    bool showHelp = false;

    // The editor scale of the zoom: 0.45 for 75 % to 1.2 for 200 %.
    float scale() const;

    // The options, or an error message in `error`. With --help, only showHelp is set.
    static std::optional<SnapshotOptions> parse(std::span<const std::string_view> arguments,
                                                std::string& error);
    static std::string usage();
};
