// SPDX-License-Identifier: GPL-3.0-or-later
// The VST2 entry point: the same effect class as the VST3 factory offers, wrapped for hosts
// that only speak VST2.
#include "host/vst3/module/PluginIds.h"
#include "host/vst2/Vst2Wrapper.h"

extern "C" Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory();

extern "C" SMTG_EXPORT_SYMBOL AEffect* VSTPluginMain(audioMasterCallback hostCallback)
{
    // A host that gives no callback, or does not tell its VST2 version, cannot drive the
    // effect.
    if (!hostCallback || hostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;

    Steinberg::IPluginFactory* factory = GetPluginFactory();
    if (!factory)
        return nullptr;
    Steinberg::TUID classId;
    VST3Binding::kProcessorClassId.toTUID(classId);
    AEffect* effect = Steinberg::Vst::Vst2Wrapper::create(factory, classId,
                                                          VST3Binding::kVst2UniqueId, hostCallback);
    factory->release();
    return effect;
}
