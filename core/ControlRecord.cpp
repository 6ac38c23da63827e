// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ControlRecord.h"

#include <cstring>

void ControlRecord::copyText(char (&destination)[kControlTextSize], const char* source)
{
    // strnlen stops at 1023 characters, leaving room for the terminator; a null source copies
    // nothing.
    const size_t length = source ? strnlen(source, kControlTextSize - 1) : 0;
    std::memcpy(destination, source ? source : "", length);
    destination[length] = '\0';
}
