// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "userfiles/PresetData.h"

#include <istream>
#include <string>

enum class PresetReadStatus
{
    ok,
    cannotOpen,
    missingAuthor,
    missingDescription,
};

struct PresetReadResult
{
    PresetReadStatus status = PresetReadStatus::ok;
    // Parameter lines in file order; a file may name an id twice (the last one wins when
    // applied) or name ids no control has (the caller skips them).
    PresetData preset;
};

// Reads preset files written by PresetWriter or by hand. Accepts CR LF or LF endings and
// lines of any length. Nothing here touches a plug-in: the caller decides what to apply.
class PresetReader
{
public:
    static PresetReadResult read(std::istream& in);
    static PresetReadResult readFile(const std::string& path);

    // The text shown to the user for a failed read; empty for a successful one.
    static std::string messageFor(PresetReadStatus status);
};
