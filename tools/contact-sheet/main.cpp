// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-contact-sheet OUTPUT.png [SCHEME [SCALE]]: every skin image of colour scheme SCHEME
// (0 to 11, default 0) at editor scale SCALE (0.45 to 1.2, default 1.0; 0.6 is "100%"), with
// its resource name, on one picture.
#include "ContactSheet.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 4)
    {
        std::fprintf(stderr,
                     "usage: murmex-contact-sheet OUTPUT.png [SCHEME 0-11] [SCALE 0.45-1.2]\n");
        return 2;
    }
    const int32_t scheme = argc > 2 ? std::atoi(argv[2]) : 0;
    const float scale = argc > 3 ? std::strtof(argv[3], nullptr) : 1.0f;
    if (scheme < 0 || scheme > 11 || !(scale >= 0.25f && scale <= 2.0f))
    {
        std::fprintf(stderr, "murmex-contact-sheet: scheme 0 to 11, scale 0.25 to 2.0\n");
        return 2;
    }
    ContactSheet sheet(scheme, scale);
    const bool written = sheet.render(argv[1]);
    for (const std::string& name : sheet.missingImages())
        std::fprintf(stderr, "murmex-contact-sheet: missing %s\n", name.c_str());
    if (!written)
    {
        std::fprintf(stderr, "murmex-contact-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return sheet.missingImages().empty() ? 0 : 1;
}
