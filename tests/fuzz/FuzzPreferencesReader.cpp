// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read as a preferences file: no crash, and every option that comes out lies in
// the range the editor can show.
#include "userfiles/PreferencesFile.h"

#include <cstdlib>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const PreferencesReadResult result = PreferencesFile::read(in);
    const EditorPreferences& p = result.preferences;
    const bool inRange = p.defaultSize >= 0 && p.defaultSize <= 5 && p.tooltips >= 0 &&
                         p.tooltips <= 1 && p.lfoAnimation >= 0 && p.lfoAnimation <= 1 &&
                         p.brightness >= 0 && p.brightness <= 4 && p.colorScheme >= 0 &&
                         p.colorScheme <= 11;
    if (!inRange)
        std::abort();
    return 0;
}
