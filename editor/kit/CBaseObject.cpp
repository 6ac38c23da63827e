// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CBaseObject.h"

namespace Kit
{

// Dropping the last reference deletes the object, so it must not be used after forget().
void CBaseObject::forget()
{
    if (--referenceCount == 0)
        delete this;
}

CMessageResult CBaseObject::notify(CBaseObject*, const char*)
{
    return kMessageUnknown;
}

} // namespace Kit
