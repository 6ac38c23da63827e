// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ArtCanvas.h"

#include <functional>
#include <string>

// Which painter paints which skin image. A painter receives a transparent canvas of the
// image's full size (all frames stacked) and the colours of the scheme being painted.
class ArtworkBook
{
public:
    using Painter = std::function<void(const ArtCanvas&, const ArtScheme&)>;

    // The painter of a logical image name; an empty function for a name the book lacks.
    static Painter painterFor(const std::string& name);
};
