// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/editor-snapshot/SnapshotOptions.h"

#include <string>

// Opens the editor headless with the options' settings, zoom and colour scheme, performs the
// hover and drag, lets the timer run once, and writes the picture.
class EditorSnapshot
{
public:
    // False with a message in `error` (an unknown control name, an unwritable file).
    static bool render(const SnapshotOptions& options, std::string& error);
};
