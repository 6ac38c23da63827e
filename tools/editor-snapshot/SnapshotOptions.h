// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// What murmex-editor-snapshot is asked to do, from its command line:
//   OUT.png [--zoom 75..200] [--scheme 0-11] [--set NAME=VALUE]... [--hover X,Y]
//   [--drag X,Y:DX,DY] [--content-scale 1..3]
// Points are pixels of the editor at the chosen zoom and content scale.
struct SnapshotOptions
{
    struct Setting
    {
        std::string controlName;
        float plainValue = 0.0f;
    };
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
    std::vector<Setting> settings;
    std::optional<Point> hover;
    std::optional<Drag> drag;

    // The editor scale of the zoom: 0.45 for 75 % to 1.2 for 200 %.
    float scale() const;

    // The options, or an error message in `error`.
    static std::optional<SnapshotOptions> parse(const std::vector<std::string>& arguments,
                                                std::string& error);
    static const char* usage();
};
