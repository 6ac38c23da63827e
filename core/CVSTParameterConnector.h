// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// How the plug-in's editor reports the user's edits to the host: a gesture opens with
// beginEdit, carries one or more values and closes with endEdit, all on the host's
// parameter id (the control's list position). The base versions do nothing.
class CVSTParameterConnector
{
public:
    virtual ~CVSTParameterConnector() = default;
    virtual void beginEdit(int32_t /*tag*/) {}
    virtual void endEdit(int32_t /*tag*/) {}
    virtual void setValueNormalized(int32_t /*tag*/, float /*value*/) {}
};
