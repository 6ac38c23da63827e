// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/lv2/ui/Lv2EditorUi.h"

#include "core/PlugInCreation.h"
#include "core/StereoDelayPlugIn.h"
#include "core/ValueMapping.h"
#include "host/lv2/Lv2Protocol.h"

#include <cmath>

// Last: Xlib's macros (None, Bool) clobber names of other headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
using Lv2Protocol::kFirstControlPort;

// The editor's window: the parent's topmost child right after the editor opened its window
// there (the kit has checked the parent window by then).
unsigned long newestChildOf(void* parentWindow)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    ::Window newest = 0;
    if (XQueryTree(display, static_cast<::Window>(reinterpret_cast<uintptr_t>(parentWindow)), &root,
                   &parent, &children, &count) &&
        count > 0)
        newest = children[count - 1];
    if (children)
        XFree(children);
    XCloseDisplay(display);
    return newest;
}

// The size hints of the editor's window, read by hosts that embed it in windows of their own
// toolkit: the size it asks for and the most it takes (the zoom menu alone sizes it). No least
// size: some embedding toolkits pin the first least size they see as the size they ask of the
// host's window, which then stays at the opening size when the editor zooms.
void hintSize(unsigned long window, int32_t width, int32_t height)
{
    Display* display = XOpenDisplay(nullptr);
    XSizeHints* hints = XAllocSizeHints();
    if (display && hints)
    {
        hints->flags = PMaxSize | PBaseSize;
        hints->max_width = hints->base_width = width;
        hints->max_height = hints->base_height = height;
        XSetWMNormalHints(display, window, hints);
    }
    if (hints)
        XFree(hints);
    if (display)
        XCloseDisplay(display);
}
} // namespace

std::unique_ptr<Lv2EditorUi> Lv2EditorUi::open(const Host& host)
{
    if (!host.write || !host.features.hasRequired())
        return nullptr;
    std::unique_ptr<CPlugIn> model(createPlugIn());
    auto* delay = dynamic_cast<StereoDelayPlugIn*>(model.get());
    if (!delay || !delay->hasCustomEditor)
        return nullptr;
    std::unique_ptr<Lv2EditorUi> ui(new Lv2EditorUi(host, std::move(model), *delay));
    if (!ui->openEditor())
        return nullptr;
    return ui;
}

Lv2EditorUi::Lv2EditorUi(const Host& uiHost, std::unique_ptr<CPlugIn> editorModel,
                         StereoDelayPlugIn& modelDelay)
    : host(uiHost), messages(*uiHost.features.map), model(std::move(editorModel)), delay(modelDelay)
{
}

Lv2EditorUi::~Lv2EditorUi()
{
    closeEditor();
}

bool Lv2EditorUi::openEditor()
{
    GuiMessage message;
    message.code = kGuiMessageOpenEditor;
    message.editorView = static_cast<IEditorHostView*>(this);
    message.parentWindow = host.features.parentWindow;
    message.parameterConnector = this;
    if (!delay.guiMessage(&message))
        return false;
    editorWindow = newestChildOf(host.features.parentWindow);
    presetNameKnown = delay.currentPresetName;
    if (editorWindow)
        hintSize(editorWindow, message.editorWidth, message.editorHeight);
    return editorWindow != 0;
}

void Lv2EditorUi::closeEditor()
{
    GuiMessage message;
    message.code = kGuiMessageCloseEditor;
    message.parentWindow = host.features.parentWindow;
    delay.guiMessage(&message);
}

bool Lv2EditorUi::idle()
{
    // Greeted from the first idle call, not from instantiate, when some hosts are not yet ready
    // to pass messages on: the plug-in answers with the preset name and starts feeding the
    // editor.
    if (!greeted)
    {
        send(messages.hello());
        greeted = true;
    }
    loop.runPending();
    sendPresetNameWhenChanged();
    return !delay.editor;
}

void Lv2EditorUi::portEvent(uint32_t port, uint32_t size, uint32_t format, const void* buffer)
{
    if (!buffer)
        return;
    if (port >= kFirstControlPort && isControl(static_cast<int32_t>(port - kFirstControlPort)))
    {
        if (format == 0 && size == sizeof(float))
            takeControlValue(port - kFirstControlPort, *static_cast<const float*>(buffer));
    }
    else if (port == Lv2Protocol::kNotify && format == messages.eventTransfer())
        takeMessage(buffer, size);
}

bool Lv2EditorUi::isControl(int32_t position) const
{
    return position >= 0 && static_cast<uint32_t>(position) < model->controlCount &&
           model->controlArray[position];
}

// The host also reports the values the UI wrote itself: a value the model holds already is not
// shown again, so that an echo arriving late cannot move a knob the user is turning.
void Lv2EditorUi::takeControlValue(uint32_t position, float plain)
{
    if (std::isnan(plain) || plain == model->getControlValue(position))
        return;
    model->setControlValue(position, plain);
    showValue(position);
}

void Lv2EditorUi::showValue(uint32_t position) const
{
    GuiMessage message;
    message.code = kGuiMessageValueChanged;
    message.parameterIndex = static_cast<int32_t>(position);
    message.value = ValueMapping::normalizeControlValue(*model->controlArray[position],
                                                        model->getControlValue(position), true);
    delay.guiMessage(&message);
}

void Lv2EditorUi::takeMessage(const void* atom, uint32_t size)
{
    const Lv2EditorMessages::Message message = messages.read(atom, size);
    if (const auto* state = std::get_if<Lv2EditorMessages::EditorState>(&message))
    {
        if (!state->presetName || !delay.editor)
            return;
        presetNameKnown = delay.currentPresetName = *state->presetName;
        // Settings that never came from a preset keep the editor's own name for them.
        if (!state->presetName->empty())
            delay.editor->setPresetName(*state->presetName);
    }
    else if (const auto* feed = std::get_if<Lv2EditorMessages::EditorFeed>(&message))
    {
        delay.feedLfoPhaseForEditor(feed->lfoPhase);
        if (feed->tempo)
            delay.feedTempoForEditor(*feed->tempo);
    }
}

// The editor names the preset in the model when it loads one and marks it modified on an edit.
void Lv2EditorUi::sendPresetNameWhenChanged()
{
    if (delay.currentPresetName == presetNameKnown)
        return;
    presetNameKnown = delay.currentPresetName;
    send(messages.presetName(presetNameKnown));
}

void Lv2EditorUi::send(const std::vector<uint8_t>& atom) const
{
    host.write(host.controller, Lv2Protocol::kEvents, static_cast<uint32_t>(atom.size()),
               messages.eventTransfer(), atom.data());
}

bool Lv2EditorUi::resizeHostView(int32_t width, int32_t height)
{
    if (editorWindow)
        hintSize(editorWindow, width, height);
    const LV2UI_Resize* resize = host.features.resize;
    return resize && resize->ui_resize && width > 0 && height > 0 &&
           resize->ui_resize(resize->handle, width, height) == 0;
}

void Lv2EditorUi::beginEdit(int32_t tag)
{
    touch(tag, true);
}

void Lv2EditorUi::endEdit(int32_t tag)
{
    touch(tag, false);
}

void Lv2EditorUi::touch(int32_t position, bool grabbed) const
{
    const LV2UI_Touch* hostTouch = host.features.touch;
    if (hostTouch && hostTouch->touch && isControl(position))
        hostTouch->touch(hostTouch->handle, kFirstControlPort + static_cast<uint32_t>(position),
                         grabbed);
}

// A preset load and a linked control pass every control they touch through here: the model
// holds the values the host reported, so only a value other than the model's is written.
void Lv2EditorUi::setValueNormalized(int32_t tag, float value)
{
    if (!isControl(tag) || std::isnan(value))
        return;
    const auto position = static_cast<uint32_t>(tag);
    const ControlRecord& control = *model->controlArray[position];
    if (value ==
        ValueMapping::normalizeControlValue(control, model->getControlValue(position), true))
        return;
    model->setNormalizedControlValue(position,
                                     ValueMapping::controlLinearPosition(control, value, true));
    const float plain = model->getControlValue(position);
    host.write(host.controller, kFirstControlPort + position, sizeof(float), 0, &plain);
}
