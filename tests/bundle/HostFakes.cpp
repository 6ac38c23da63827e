// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/bundle/HostFakes.h"

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace HostFakes
{

// FakeHost answers both as the host application and as the component handler. A request for
// FUnknown yields its IHostApplication side, and any other interface id nulls obj and returns
// kNoInterface.
tresult PLUGIN_API FakeHost::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IHostApplication::iid, IHostApplication)
    QUERY_INTERFACE(iid, obj, IComponentHandler::iid, IComponentHandler)
    *obj = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API FakeHost::getName(String128 name)
{
    const char text[] = "Test host";
    // sizeof counts the terminating zero, so "Test host" writes 10 code units with the terminator
    // included, well inside String128.
    for (size_t i = 0; i < sizeof(text); ++i)
        name[i] = static_cast<char16>(text[i]);
    return kResultOk;
}

tresult PLUGIN_API FakeHost::createInstance(TUID /*cid*/, TUID /*iid*/, void** obj)
{
    *obj = nullptr;
    return kNotImplemented;
}

// All edits go into one list in call order, so a test can check that a gesture starts with begin,
// ends with end, and has its last perform value at edits.size() - 2.
tresult PLUGIN_API FakeHost::beginEdit(ParamID id)
{
    // begin and end carry no value and store 0.0.
    edits.push_back({EditKind::begin, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API FakeHost::performEdit(ParamID id, ParamValue value)
{
    edits.push_back({EditKind::perform, id, value});
    return kResultOk;
}

tresult PLUGIN_API FakeHost::endEdit(ParamID id)
{
    edits.push_back({EditKind::end, id, 0.0});
    return kResultOk;
}

// Each call's flags are kept as given, for tests to inspect.
tresult PLUGIN_API FakeHost::restartComponent(int32 flags)
{
    restartFlags.push_back(flags);
    return kResultOk;
}

tresult PLUGIN_API FakeValueQueue::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParamValueQueue)
    QUERY_INTERFACE(iid, obj, IParamValueQueue::iid, IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

int32 PLUGIN_API FakeValueQueue::getPointCount()
{
    return static_cast<int32>(points.size());
}

tresult PLUGIN_API FakeValueQueue::getPoint(int32 index, int32& sampleOffset, ParamValue& value)
{
    // A negative index or one past the last point returns kResultFalse and leaves both outputs
    // untouched.
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points[static_cast<size_t>(index)].sampleOffset;
    value = points[static_cast<size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API FakeValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32& index)
{
    // The index is the count before appending, so points keep insertion order whatever their
    // sampleOffset.
    index = getPointCount();
    points.push_back({sampleOffset, value});
    return kResultOk;
}

// Sample offsets follow list positions: add(5, {0.2, 0.4}) gives points (0, 0.2) and (1, 0.4). Two
// calls with one id make two queues.
void FakeParameterChanges::add(ParamID id, std::vector<ParamValue> values)
{
    FakeValueQueue& queue = queues.emplace_back(id);
    for (size_t i = 0; i < values.size(); ++i)
        queue.points.push_back({static_cast<int32>(i), values[i]});
}

tresult PLUGIN_API FakeParameterChanges::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IParameterChanges)
    QUERY_INTERFACE(iid, obj, IParameterChanges::iid, IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

int32 PLUGIN_API FakeParameterChanges::getParameterCount()
{
    return static_cast<int32>(queues.size());
}

IParamValueQueue* PLUGIN_API FakeParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= getParameterCount())
        return nullptr;
    return &queues[static_cast<size_t>(index)];
}

// A new queue is always appended, even when id already has one, and index receives its position.
IParamValueQueue* PLUGIN_API FakeParameterChanges::addParameterData(const ParamID& id, int32& index)
{
    index = getParameterCount();
    return &queues.emplace_back(id);
}

} // namespace HostFakes
