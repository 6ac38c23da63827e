// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/lv2ui/Lv2UiTestHost.h"

#include "host/lv2/Lv2Protocol.h"

#include "lv2/atom/forge.h"
#include "lv2/atom/util.h"
#include "lv2/options/options.h"

#include <cstring>
#include <dlfcn.h>
#include <thread>

namespace
{
// Turns the opaque handle passed back in the feature callbacks into the host, which was set as
// that handle.
Lv2UiTestHost& of(void* handle)
{
    return *static_cast<Lv2UiTestHost*>(handle);
}

// An atom:Object of the given otype, its properties added by `fill`.
template <typename Fill>
std::vector<uint8_t> objectAtom(LV2_URID_Map& map, uint32_t type, Fill fill)
{
    // The forge writes into a 1024-byte buffer, which is cut down afterwards to the object's total
    // size, header plus body. The object's id is 0.
    std::vector<uint8_t> bytes(1024);
    LV2_Atom_Forge forge;
    lv2_atom_forge_init(&forge, &map);
    lv2_atom_forge_set_buffer(&forge, bytes.data(), bytes.size());
    LV2_Atom_Forge_Frame frame;
    const LV2_Atom_Forge_Ref start = lv2_atom_forge_object(&forge, &frame, 0, type);
    fill(forge);
    lv2_atom_forge_pop(&forge, &frame);
    bytes.resize(lv2_atom_total_size(lv2_atom_forge_deref(&forge, start)));
    return bytes;
}
} // namespace

std::optional<float> Lv2UiTestHost::Write::controlValue() const
{
    // Only protocol 0, a plain float control write, of exactly four bytes yields a value. memcpy
    // reads it without relying on the buffer's alignment.
    if (protocol != 0 || bytes.size() != sizeof(float))
        return std::nullopt;
    float value = 0.0f;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

Lv2UiTestHost::Lv2UiTestHost()
{
    // Lambdas without captures convert to the plain function pointers the features need; the
    // handle they receive is the `this` set in the member initializers.
    resize.ui_resize = [](LV2UI_Feature_Handle self, int width, int height)
    {
        of(self).resizes.emplace_back(width, height);
        return 0;
    };
    touch.touch = [](LV2UI_Feature_Handle self, uint32_t port, bool grabbed) {
        of(self).touches.push_back({port, grabbed});
    };

    // RTLD_NOW resolves every symbol at load, so an unresolved one fails here with dlerror's text.
    library = dlopen(MURMEX_LV2_UI_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        error = dlerror();
        return;
    }
    using DescriptorFunction = const LV2UI_Descriptor* (*)(uint32_t);
    const auto entry = reinterpret_cast<DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    // Only descriptor index 0 is asked for.
    uiDescriptor = entry ? entry(0) : nullptr;
    if (!uiDescriptor)
        error = "no lv2ui_descriptor(0)";
}

Lv2UiTestHost::~Lv2UiTestHost()
{
    cleanup();
    if (library)
        dlclose(library);
}

bool Lv2UiTestHost::instantiate(unsigned long parent, float scaleFactor, const char* pluginUri)
{
    // Refuses when loading failed or a UI is already instantiated.
    if (!uiDescriptor || handle)
        return false;
    // The options list ends with an all-zero entry. It and scaleFactor live on this call's stack,
    // so they are valid only while instantiate runs.
    const LV2_Options_Option options[] = {{LV2_OPTIONS_INSTANCE, 0, urid(LV2_UI__scaleFactor),
                                           sizeof(float), urid(LV2_ATOM__Float), &scaleFactor},
                                          {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr}};
    // The X11 window id is passed as the pointer's value.
    const LV2_Feature parentFeature{LV2_UI__parent, reinterpret_cast<void*>(parent)};
    const LV2_Feature mapFeature{LV2_URID__map, urids.mapFeature()};
    const LV2_Feature resizeFeature{LV2_UI__resize, &resize};
    const LV2_Feature touchFeature{LV2_UI__touch, &touch};
    const LV2_Feature optionsFeature{LV2_OPTIONS__options,
                                     const_cast<LV2_Options_Option*>(options)};
    const LV2_Feature* features[] = {&parentFeature, &mapFeature,     &resizeFeature,
                                     &touchFeature,  &optionsFeature, nullptr};
    // The write function copies the bytes of each write, in order, into writes; `this` is the
    // controller handed back to it.
    handle = uiDescriptor->instantiate(
        uiDescriptor, pluginUri, "",
        [](LV2UI_Controller self, uint32_t port, uint32_t size, uint32_t protocol,
           const void* buffer)
        {
            const auto* bytes = static_cast<const uint8_t*>(buffer);
            of(const_cast<void*>(self)).writes.push_back({port, protocol, {bytes, bytes + size}});
        },
        this, &uiWidget, features);
    const auto* idleInterface = static_cast<const LV2UI_Idle_Interface*>(
        uiDescriptor->extension_data(LV2_UI__idleInterface));
    idleFunction = idleInterface ? idleInterface->idle : nullptr;
    // A UI without the idle interface counts as a failure even when a handle exists; cleanup still
    // releases that handle.
    return handle != nullptr && idleFunction != nullptr;
}

void Lv2UiTestHost::cleanup()
{
    // Clearing handle makes a second call do nothing.
    if (handle)
        uiDescriptor->cleanup(handle);
    handle = nullptr;
    uiWidget = nullptr;
}

int Lv2UiTestHost::pump(std::chrono::milliseconds duration)
{
    int answer = 0;
    const auto end = std::chrono::steady_clock::now() + duration;
    // The loop stops early when the UI is cleaned up, and it returns 0 when idle was never called,
    // e.g. for a zero duration.
    while (handle && std::chrono::steady_clock::now() < end)
    {
        answer = idleFunction(handle);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return answer;
}

void Lv2UiTestHost::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    if (handle)
        uiDescriptor->port_event(handle, port, size, format, buffer);
}

void Lv2UiTestHost::setControl(uint32_t port, float value)
{
    // Format 0 is the plain float control format.
    portEvent(port, sizeof value, 0, &value);
}

void Lv2UiTestHost::notify(const std::vector<uint8_t>& atom)
{
    // Hands the atom to the notify port in eventTransfer format, as a host forwards the plug-in's
    // events.
    portEvent(Lv2Protocol::kNotify, static_cast<uint32_t>(atom.size()),
              urid(LV2_ATOM__eventTransfer), atom.data());
}

std::vector<uint8_t> Lv2UiTestHost::feedAtom(double lfoPhase, std::optional<double> tempo)
{
    return objectAtom(*urids.mapFeature(), urid(Lv2Protocol::kEditorFeed),
                      [&](LV2_Atom_Forge& forge)
                      {
                          lv2_atom_forge_key(&forge, urid(Lv2Protocol::kLfoPhase));
                          lv2_atom_forge_double(&forge, lfoPhase);
                          // Without a tempo, the object holds only the LFO phase.
                          if (!tempo)
                              return;
                          lv2_atom_forge_key(&forge, urid(Lv2Protocol::kTempo));
                          lv2_atom_forge_double(&forge, *tempo);
                      });
}

std::vector<uint8_t> Lv2UiTestHost::presetNameAtom(const std::string& name)
{
    return objectAtom(*urids.mapFeature(), urid(Lv2Protocol::kEditorState),
                      [&](LV2_Atom_Forge& forge)
                      {
                          lv2_atom_forge_key(&forge, urid(Lv2Protocol::kPresetName));
                          // lv2_atom_forge_string appends a terminating null, which messages
                          // relies on when it reads the body as a C string.
                          lv2_atom_forge_string(&forge, name.data(),
                                                static_cast<uint32_t>(name.size()));
                      });
}

std::vector<float> Lv2UiTestHost::controlWrites(uint32_t port) const
{
    std::vector<float> values;
    // Writes that are not float control values are skipped.
    for (const Write& write : writes)
        if (write.port == port && write.controlValue())
            values.push_back(*write.controlValue());
    return values;
}

std::vector<Lv2UiTestHost::Message> Lv2UiTestHost::messages()
{
    std::vector<Message> read;
    for (const Write& write : writes)
    {
        // Only writes to the events port that are large enough to hold an object header are read
        // as messages.
        if (write.port != Lv2Protocol::kEvents || write.bytes.size() < sizeof(LV2_Atom_Object))
            continue;
        const auto* object = reinterpret_cast<const LV2_Atom_Object*>(write.bytes.data());
        // An otype that does not unmap gives an empty type.
        const char* type = urids.unmap(object->body.otype);
        Message message{type ? type : "", std::nullopt};
        const LV2_Atom* name = nullptr;
        // The key list ends with 0; name stays null when the object has no preset name.
        lv2_atom_object_get(object, urid(Lv2Protocol::kPresetName), &name, 0);
        if (name)
            message.presetName = static_cast<const char*>(LV2_ATOM_BODY_CONST(name));
        read.push_back(message);
    }
    return read;
}
