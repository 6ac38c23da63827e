// SPDX-License-Identifier: GPL-3.0-or-later
// The library's one entry point, lv2ui_descriptor: the editor as an X11 UI driven by the host's
// idle calls. The UI reaches the plug-in through ports and atom messages only; it does not ask
// for the plug-in instance (instance-access), so it works where UI and audio live apart.
#include "host/lv2/Lv2Protocol.h"
#include "host/lv2/ui/Lv2EditorUi.h"

#include <cstring>

namespace
{

Lv2EditorUi& of(LV2UI_Handle handle)
{
    return *static_cast<Lv2EditorUi*>(handle);
}

LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    if (!pluginUri || std::strcmp(pluginUri, Lv2Protocol::kPluginUri) != 0 || !widget)
        return nullptr;
    std::unique_ptr<Lv2EditorUi> ui =
        Lv2EditorUi::open({write, controller, Lv2UiFeatures::from(features)});
    if (!ui)
        return nullptr;
    *widget = ui->widget();
    return ui.release();
}

void cleanup(LV2UI_Handle handle)
{
    delete &of(handle);
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer)
{
    of(handle).portEvent(port, size, format, buffer);
}

int idle(LV2UI_Handle handle)
{
    return of(handle).idle() ? 1 : 0;
}

const LV2UI_Idle_Interface kIdleInterface{&idle};

const void* extensionData(const char* uri)
{
    return uri && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

const LV2UI_Descriptor kDescriptor{Lv2Protocol::kUiUri, &instantiate, &cleanup, &portEvent,
                                   &extensionData};

} // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}
