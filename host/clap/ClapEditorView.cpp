// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/clap/ClapEditorView.h"

#include "core/CPlugIn.h"
#include "core/ValueMapping.h"
#include "host/clap/ClapPlugIn.h"
#include "host/clap/ClapRunLoop.h"

#include <cmath>
#include <cstring>

namespace ClapBinding
{

#ifdef _WIN32
namespace
{
// Factors hosts may report; anything else is a host fault and is refused rather than building
// a window of no or of enormous size.
constexpr double kSmallestContentScale = 0.5;
// The bounds apply to the factor the host passes to setScale; the width and height are rescaled by
// it, so a factor outside this range is refused instead.
constexpr double kLargestContentScale = 4.0;
} // namespace
#endif

// The host's GUI extension is looked up once here and may be null; resizeHostView checks it before
// every use.
ClapEditorView::ClapEditorView(ClapPlugIn& plugInOwner, CPlugIn& hostedPlugIn,
                               const clap_host_t& clapHost)
    : owner(plugInOwner), plugIn(hostedPlugIn), host(clapHost),
      hostGui(static_cast<const clap_host_gui_t*>(host.get_extension(&host, CLAP_EXT_GUI)))
{
}

// Closing the open editor and dropping the run loop on destruction means the owner only has to
// reset its pointer to end the GUI.
ClapEditorView::~ClapEditorView()
{
    destroy();
}

const char* ClapEditorView::nativeApi()
{
#ifdef _WIN32
    return CLAP_WINDOW_API_WIN32;
#else
    return CLAP_WINDOW_API_X11;
#endif
}

// A second create, a floating window, another window API or a plug-in without its own editor is
// refused before anything is allocated.
bool ClapEditorView::create(const char* api, bool floating)
{
    if (created || floating || !api || std::strcmp(api, nativeApi()) != 0 ||
        !plugIn.hasCustomEditor)
        return false;
#ifndef _WIN32
    // The editor runs in the host's loop; without the host's timers and descriptors it could
    // neither draw nor take input.
    if (!ClapRunLoop::hostSupports(host))
        return false;
    // The run loop is built before the size query so it already exists when the editor later opens
    // and asks for it through editorRunLoop.
    loop = std::make_unique<ClapRunLoop>(host);
#endif
    GuiMessage sizeQuery;
    sizeQuery.code = kGuiMessageQuerySize;
    plugIn.guiMessage(&sizeQuery);
    // Without a custom view nothing has been opened, so only the run loop made above has to be
    // undone.
    if (!sizeQuery.hasCustomView)
    {
        loop.reset();
        return false;
    }
    // The size query gives unscaled units, converted here with the factor set so far: left 0 and
    // right 640 at a factor of 1.5 give a width of 960.
    width = static_cast<uint32_t>(std::lround((sizeQuery.right - sizeQuery.left) * scaleFactor));
    height = static_cast<uint32_t>(std::lround((sizeQuery.bottom - sizeQuery.top) * scaleFactor));
    created = true;
    return true;
}

void ClapEditorView::destroy()
{
    // Closing first sends the close message while the run loop the editor may use still exists.
    close();
    loop.reset();
    created = false;
}

bool ClapEditorView::setScale([[maybe_unused]] double scale)
{
#ifdef _WIN32
    if (!std::isfinite(scale) || scale < kSmallestContentScale || scale > kLargestContentScale)
        return false;
    // Before the editor opens, the stored size is moved from the old factor to the new one: 800 at
    // 1.0 becomes 1200 at 1.5, then 1600 at 2.0. Once it is open, the size stays as the editor
    // last reported it.
    if (!editorOpen)
    {
        width = static_cast<uint32_t>(std::lround(width * scale / scaleFactor));
        height = static_cast<uint32_t>(std::lround(height * scale / scaleFactor));
    }
    scaleFactor = scale;
    return true;
#else
    // X11 windows are sized in physical pixels; the editor follows the screen's own density.
    return false;
#endif
}

bool ClapEditorView::size(uint32_t& outWidth, uint32_t& outHeight) const
{
    if (!created)
        return false;
    outWidth = width;
    outHeight = height;
    return true;
}

// Only the current size is accepted, so a host resize to any other size fails.
bool ClapEditorView::setSize(uint32_t newWidth, uint32_t newHeight) const
{
    // The editor changes size through its zoom menu only.
    return created && newWidth == width && newHeight == height;
}

bool ClapEditorView::setParent(const clap_window_t& window)
{
    // The editor opens at most once per create, and only into a real parent window.
    if (!created || editorOpen || !window.ptr)
        return false;
#ifdef _WIN32
    void* parent = window.win32;
#else
    // The X11 window id is an integer, carried in the message as a pointer-sized value.
    void* parent = reinterpret_cast<void*>(window.x11);
#endif
    GuiMessage message;
    message.code = kGuiMessageOpenEditor;
    message.editorView = static_cast<IEditorHostView*>(this);
    message.parentWindow = parent;
    // Passing this view as the parameter connector routes the editor's gestures back through
    // beginEdit, endEdit and setValueNormalized.
    message.parameterConnector = this;
    if (!plugIn.guiMessage(&message))
        return false;
    parentWindow = parent;
    editorOpen = true;
    // After opening, the size is the one the editor reports, replacing the estimate from create.
    width = static_cast<uint32_t>(message.editorWidth);
    height = static_cast<uint32_t>(message.editorHeight);
    // A freshly opened editor has drawn nothing yet, so every control's current value is pushed to
    // it at once.
    showAllValues();
    return true;
}

void ClapEditorView::close()
{
    if (!editorOpen)
        return;
    GuiMessage message;
    message.code = kGuiMessageCloseEditor;
    message.parentWindow = parentWindow;
    plugIn.guiMessage(&message);
    // Clearing the state lets a later setParent open the editor again.
    parentWindow = nullptr;
    editorOpen = false;
}

void ClapEditorView::showValue(uint32_t position) const
{
    const ControlRecord* control = plugIn.controlArray[position];
    // Empty slots in the control array are skipped, as are all calls while the editor is closed.
    if (!editorOpen || !control)
        return;
    GuiMessage message;
    message.code = kGuiMessageValueChanged;
    message.parameterIndex = static_cast<int32_t>(position);
    // The control's plain value is mapped to its normalized form, which is what the editor's value
    // message carries.
    message.value =
        ValueMapping::normalizeControlValue(*control, plugIn.getControlValue(position), true);
    plugIn.guiMessage(&message);
}

void ClapEditorView::showAllValues() const
{
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
        showValue(position);
}

bool ClapEditorView::resizeHostView(int32_t newWidth, int32_t newHeight)
{
    if (!hostGui || !hostGui->request_resize || newWidth <= 0 || newHeight <= 0)
        return false;
    // The new size is kept whether or not the host grants the request, and size() reports it from
    // then on.
    width = static_cast<uint32_t>(newWidth);
    height = static_cast<uint32_t>(newHeight);
    return hostGui->request_resize(&host, width, height);
}

Kit::IRunLoop* ClapEditorView::editorRunLoop() const
{
    return loop.get();
}

// The tag is the control's list position; a negative tag becomes a large unsigned value, which
// editorGesture turns away by its range check.
void ClapEditorView::beginEdit(int32_t tag)
{
    owner.editorGesture(static_cast<uint32_t>(tag), true);
}

void ClapEditorView::endEdit(int32_t tag)
{
    owner.editorGesture(static_cast<uint32_t>(tag), false);
}

// The float value is widened to double for editorValue, which maps it back to the control's own
// units.
void ClapEditorView::setValueNormalized(int32_t tag, float value)
{
    owner.editorValue(static_cast<uint32_t>(tag), value);
}

} // namespace ClapBinding
