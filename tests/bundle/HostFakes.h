// SPDX-License-Identifier: GPL-3.0-or-later
// Small stand-ins for what a VST3 host hands to an effect: the host context with its
// component handler, and block parameter changes. Usable by any test that drives a VST3
// component (link murmex_test_hostfakes).
#pragma once

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivsthostapplication.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <atomic>
#include <vector>

namespace HostFakes
{

// Host context passed to initialize(); also the component handler, recording every edit.
class FakeHost : public Steinberg::Vst::IHostApplication, public Steinberg::Vst::IComponentHandler
{
public:
    enum class EditKind
    {
        begin,
        perform,
        end
    };
    struct Edit
    {
        EditKind kind;
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };

    std::vector<Edit> edits;
    std::vector<Steinberg::int32> restartFlags;

    // References the effect still holds on the host (0 when every addRef was released).
    int outstandingReferences() const { return references.load(); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override
    {
        return static_cast<Steinberg::uint32>(++references);
    }
    Steinberg::uint32 PLUGIN_API release() override
    {
        return static_cast<Steinberg::uint32>(--references);
    }

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::TUID cid, Steinberg::TUID iid,
                                                 void** obj) override;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue value) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

private:
    std::atomic<int> references{0};
};

// One parameter's points in a block.
class FakeValueQueue final : public Steinberg::Vst::IParamValueQueue
{
public:
    struct Point
    {
        Steinberg::int32 sampleOffset;
        Steinberg::Vst::ParamValue value;
    };

    explicit FakeValueQueue(Steinberg::Vst::ParamID id) : parameterId(id) {}

    std::vector<Point> points;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return parameterId; }
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 index, Steinberg::int32& sampleOffset,
                                           Steinberg::Vst::ParamValue& value) override;
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 sampleOffset,
                                           Steinberg::Vst::ParamValue value,
                                           Steinberg::int32& index) override;

private:
    Steinberg::Vst::ParamID parameterId;
};

// The changes of one block, in the order they were added.
class FakeParameterChanges : public Steinberg::Vst::IParameterChanges
{
public:
    // Adds a queue for `id` holding `values` at offsets 0, 1, 2, ...
    void add(Steinberg::Vst::ParamID id, std::vector<Steinberg::Vst::ParamValue> values);

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 index) override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& id,
                                                                  Steinberg::int32& index) override;

private:
    std::vector<FakeValueQueue> queues;
};

} // namespace HostFakes
