// SPDX-License-Identifier: GPL-3.0-or-later
// GetPluginFactory: the one class this library offers and the factory that describes it.
#include "host/vst3/Processor.h"
#include "host/vst3/module/PluginIds.h"
#include "host/vst3/sdk/CPluginFactory.h"

using namespace Steinberg;

namespace
{

void registerProductClasses(CPluginFactory& factory)
{
    // The class id is converted to raw TUID form for the class description.
    TUID classId;
    VST3Binding::kProcessorClassId.toTUID(classId);
    const PClassInfo2 info(classId, ProductInfo::kClassCardinality, ProductInfo::kClassCategory,
                           ProductInfo::kClassName, static_cast<int32>(ProductInfo::kClassFlags),
                           ProductInfo::kClassSubCategories, ProductInfo::kClassVendor,
                           ProductInfo::kClassVersion, ProductInfo::kClassSdkVersion);
    // createInstance is the only creation function registered here, so each instance the host asks
    // for is a Processor.
    factory.registerClass(info, &VST3Binding::Processor::createInstance);
}

} // namespace

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    // The vendor details describe the factory itself. acquireShared is given
    // registerProductClasses as the callback that registers the class.
    const PFactoryInfo info(ProductInfo::kVendor, ProductInfo::kVendorUrl,
                            ProductInfo::kVendorEmail, ProductInfo::kFactoryFlags);
    return CPluginFactory::acquireShared(info, &registerProductClasses);
}
