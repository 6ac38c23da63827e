// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "pluginterfaces/base/ftypes.h"

namespace Vst2Text
{

// Writes `text` (UTF-16, zero-terminated) as UTF-8 into `out`, never more than
// `capacityBytes` bytes including the terminating zero and never splitting a character.
void copyUtf16AsUtf8(const Steinberg::char16* text, char* out, int capacityBytes);

// Copies a zero-terminated byte string, cut to fit `capacityBytes` including the zero.
void copyTruncated(const char* text, char* out, int capacityBytes);

} // namespace Vst2Text
