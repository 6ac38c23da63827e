// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Writes the C++ source that compiles the painted PNG files into the library (through the
// assembler's .incbin, which keeps even megabytes of images quick to build) together with
// the sorted table EmbeddedResources looks them up in, or the resource script that does the
// same for a Windows library.
class EmbeddingWriter
{
public:
    struct File
    {
        std::string resourceName;
        std::string path;
    };
    static bool write(const std::string& sourcePath, std::vector<File> files);
    // The same files as a resource script for the Windows build: each a resource of type
    // "PNG" named after its resource name.
    static bool writeResourceScript(const std::string& scriptPath, const std::vector<File>& files);
};
