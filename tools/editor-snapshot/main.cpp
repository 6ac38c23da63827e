// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-editor-snapshot OUT.png [--zoom 75..200] [--scheme 0-11] [--set NAME=VALUE]...
//                        [--hover X,Y] [--drag X,Y:DX,DY]
// Renders the plug-in's editor headless, as a user would see it after those steps.
#include "tools/editor-snapshot/EditorSnapshot.h"
#include "tools/editor-snapshot/SnapshotOptions.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = SnapshotOptions::parse(arguments, error);
    if (!options)
    {
        std::fprintf(stderr, "murmex-editor-snapshot: %s\n%s", error.c_str(),
                     SnapshotOptions::usage());
        return 2;
    }
    if (!EditorSnapshot::render(*options, error))
    {
        std::fprintf(stderr, "murmex-editor-snapshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
