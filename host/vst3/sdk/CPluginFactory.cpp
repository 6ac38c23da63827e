// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/sdk/CPluginFactory.h"

#include <cstring>
#include <mutex>
#include <new>

namespace Steinberg
{

namespace
{

// Guards sharedFactory, so that concurrent first calls to acquireShared build one factory only and
// releaseShared cannot interleave with them.
std::mutex sharedMutex;
CPluginFactory* sharedFactory = nullptr; // holds the module's reference

} // namespace

// The factory starts with a reference count of 1, which is the module's own. Each call adds one
// for its caller, so after the first call the count is 2. registerClasses runs under the lock
// before any caller can see the factory, so registration needs no locking of its own.
IPluginFactory* CPluginFactory::acquireShared(const PFactoryInfo& info,
                                              void (*registerClasses)(CPluginFactory& factory))
{
    std::lock_guard lock(sharedMutex);
    if (!sharedFactory)
    {
        // nothrow new yields null instead of throwing out through the host's entry point.
        // sharedFactory then stays null, so a later call tries again.
        sharedFactory = new (std::nothrow) CPluginFactory(info);
        if (!sharedFactory)
            return nullptr;
        registerClasses(*sharedFactory);
    }
    sharedFactory->addRef();
    return sharedFactory;
}

// The pointer is cleared under the lock but released outside it. The next acquireShared then
// builds a fresh factory, while hosts still holding the old one keep it alive. A second call finds
// null and does nothing.
void CPluginFactory::releaseShared()
{
    CPluginFactory* released = nullptr;
    {
        std::lock_guard lock(sharedMutex);
        released = sharedFactory;
        sharedFactory = nullptr;
    }
    if (released)
        released->release();
}

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info) {}

CPluginFactory::~CPluginFactory() = default;

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction create, void* context)
{
    // Ids are compared as the full sizeof(TUID) bytes, so a duplicate id or a null creation
    // function leaves the list unchanged.
    if (!create || findEntry(reinterpret_cast<FIDString>(info.cid)))
        return false;
    classes.push_back({info, create, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    // The FUID is turned into raw TUID bytes so that lookup uses the same byte comparison as
    // registration.
    TUID raw;
    cid.toTUID(raw);
    return findEntry(reinterpret_cast<FIDString>(raw)) != nullptr;
}

const CPluginFactory::ClassEntry* CPluginFactory::entryAt(int32 index) const
{
    // A negative index or one past the end gives null, which the getClassInfo methods answer with
    // kInvalidArgument.
    if (index < 0 || index >= static_cast<int32>(classes.size()))
        return nullptr;
    return &classes[static_cast<size_t>(index)];
}

const CPluginFactory::ClassEntry* CPluginFactory::findEntry(FIDString cid) const
{
    if (!cid)
        return nullptr;
    // A linear search over the registered classes; cid is read as 16 raw bytes, not as a
    // terminated string.
    for (const ClassEntry& entry : classes)
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) == 0)
            return &entry;
    return nullptr;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    // A query for FUnknown is answered with the IPluginFactory base. Every matching id hands out
    // this same object with one reference added.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(iid, obj, IPluginFactory3::iid, IPluginFactory3)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    // Relaxed ordering is enough for increments. The decrement uses acq_rel so that all earlier
    // writes are visible before the delete, e.g. count 2 → release returns 1; count 1 → returns 0
    // and the factory is destroyed.
    return referenceCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32 PLUGIN_API CPluginFactory::release()
{
    const uint32 remaining = referenceCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (remaining == 0)
        delete this;
    return remaining;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    // Copies only the fields the older PClassInfo has (cid, cardinality, category, name) out of
    // the stored PClassInfo2.
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info)
        return kInvalidArgument;
    *info = PClassInfo(entry->info.cid, entry->info.cardinality, entry->info.category,
                       entry->info.name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info)
        return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const ClassEntry* entry = entryAt(index);
    if (!entry || !info)
        return kInvalidArgument;
    // Converts the stored narrow strings of the PClassInfo2 into the wide-string form.
    info->fromAscii(entry->info);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* /*context*/)
{
    return kNotImplemented; // instances receive their host context in initialize()
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    // obj is nulled before any lookup so every failure path leaves the caller holding null.
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    const ClassEntry* entry = findEntry(cid);
    if (!entry || !iid)
        return kNoInterface;
    // The instance's creation reference is dropped after queryInterface. On success obj keeps the
    // object alive; on failure the release ends it.
    FUnknown* instance = entry->create(entry->context);
    if (!instance)
        return kOutOfMemory;
    const tresult result = instance->queryInterface(iid, obj);
    instance->release(); // the interface asked for now holds the only reference
    if (result != kResultOk)
        *obj = nullptr;
    // Any queryInterface failure code is reported to the host as kNoInterface.
    return result == kResultOk ? kResultOk : kNoInterface;
}

} // namespace Steinberg
