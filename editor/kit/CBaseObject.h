// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace Kit
{

enum CMessageResult
{
    kMessageUnknown = 0,
    kMessageNotified = 1
};

// Reference-counted base of every kit object. A new object starts with one reference,
// owned by its creator; remember() adds one, forget() drops one and deletes the object
// when none is left.
class CBaseObject
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) = delete;
    CBaseObject& operator=(const CBaseObject&) = delete;
    virtual ~CBaseObject() = default;

    void remember() { ++referenceCount; }
    void forget();
    int32_t getNbReference() const { return referenceCount; }

    // Messages between objects, e.g. a timer telling its target that it fired.
    virtual CMessageResult notify(CBaseObject* sender, const char* message);

private:
    int32_t referenceCount = 1;
};

} // namespace Kit
