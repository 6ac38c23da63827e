// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-editor-snapshot [options] OUT.png: renders the plug-in's editor headless, as a user
// would see it after the steps the options ask for (--help lists them).
#include "tools/editor-snapshot/EditorSnapshot.h"
#include "tools/editor-snapshot/SnapshotOptions.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = SnapshotOptions::parse(arguments, error);
    if (!options)
    {
        std::fprintf(stderr, "murmex-editor-snapshot: %s\n%s", error.c_str(),
                     SnapshotOptions::usage().c_str());
        return 2;
    }
    if (options->showHelp)
    {
        std::fputs(SnapshotOptions::usage().c_str(), stdout);
        return 0;
    }
    if (!EditorSnapshot::render(*options, error))
    {
        std::fprintf(stderr, "murmex-editor-snapshot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
