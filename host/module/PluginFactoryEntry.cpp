// SPDX-License-Identifier: GPL-3.0-or-later
// GetPluginFactory: the one class this library offers and the factory that describes it.
#include "host/Processor.h"
#include "host/module/PluginIds.h"
#include "host/sdk/CPluginFactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"

using namespace Steinberg;

namespace
{

constexpr char kVendor[] = "ZarnikDale";
constexpr char kClassName[] = "MurmexDelay";
constexpr char kSubCategories[] = "Fx|Delay";
constexpr char kClassVersion[] = "1.1.0.0";
constexpr char kClassSdkVersion[] = "VST 3.6.6";

void registerProductClasses(CPluginFactory& factory)
{
    TUID classId;
    VST3Binding::kProcessorClassId.toTUID(classId);
    // An empty class vendor makes hosts show the factory's vendor.
    const PClassInfo2 info(classId, PClassInfo::kManyInstances, kVstAudioEffectClass, kClassName, 0,
                           kSubCategories, "", kClassVersion, kClassSdkVersion);
    factory.registerClass(info, &VST3Binding::Processor::createInstance);
}

} // namespace

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    const PFactoryInfo info(kVendor, "", "", PFactoryInfo::kUnicode);
    return CPluginFactory::acquireShared(info, &registerProductClasses);
}
