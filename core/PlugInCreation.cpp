// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PlugInCreation.h"

#include "core/StereoDelayPlugIn.h"

#include <new>

CPlugIn* createPlugIn()
{
    // With nothrow, a failed allocation returns null instead of throwing.
    return new (std::nothrow) StereoDelayPlugIn();
}
