// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CVSTParameterConnector.h"
#include "core/IEditorHostView.h"

#include "clap/ext/gui.h"
#include "clap/host.h"

#include <cstdint>
#include <memory>

class CPlugIn;

namespace ClapBinding
{

class ClapPlugIn;
class ClapRunLoop;

// The plug-in's own editor behind the host's GUI extension: it opens in the host's window
// (an X11 window or an HWND, embedded, never floating) through the editor messages and reports
// the user's gestures to the plug-in, which passes them on to the host. Main thread only.
class ClapEditorView final : public IEditorHostView, public CVSTParameterConnector
{
public:
    ClapEditorView(ClapPlugIn& owner, CPlugIn& plugIn, const clap_host_t& host);
    ~ClapEditorView() override;
    ClapEditorView(const ClapEditorView&) = delete;
    ClapEditorView& operator=(const ClapEditorView&) = delete;

    static const char* nativeApi();

    // The GUI extension's calls.
    bool create(const char* api, bool floating);
    void destroy();
    bool setScale(double scale);
    bool size(uint32_t& width, uint32_t& height) const;
    bool setSize(uint32_t width, uint32_t height) const;
    bool setParent(const clap_window_t& window);

    // Tells the open editor that the control at list position `position` changed.
    void showValue(uint32_t position) const;
    void showAllValues() const;
    bool isOpen() const { return editorOpen; }
    ClapRunLoop* runLoop() const { return loop.get(); }

    // IEditorHostView
    bool resizeHostView(int32_t width, int32_t height) override;
    void* hostRunLoop() const override { return nullptr; }
    Kit::IRunLoop* editorRunLoop() const override;
    double contentScale() const override { return scaleFactor; }

    // CVSTParameterConnector
    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    void setValueNormalized(int32_t tag, float value) override;

private:
    void close();

    ClapPlugIn& owner;
    CPlugIn& plugIn;
    const clap_host_t& host;
    const clap_host_gui_t* hostGui = nullptr;
    std::unique_ptr<ClapRunLoop> loop;
    bool created = false;
    bool editorOpen = false;
    void* parentWindow = nullptr;
    double scaleFactor = 1.0;
    uint32_t width = 0;
    uint32_t height = 0;
};

} // namespace ClapBinding
