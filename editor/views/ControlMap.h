// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>

namespace Kit
{
class CControl;
}

// Every control bound to a parameter, by its tag (the control id). The views stay owned by
// their containers; the map only points at them.
using ControlMap = std::map<int32_t, Kit::CControl*>;
