// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CVSTParameterConnector.h"
#include "core/IEditorHostView.h"
#include "core/StereoDelayPlugIn.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Kit
{
class CControl;
struct CPoint;
namespace Platform
{
class HeadlessWindow;
}
} // namespace Kit
class StereoDelayVSTGUI;

// One delay plug-in object with its editor opened on the kit's headless back end, hosted the
// way the host component hosts it: every value the editor sends comes back as a value message
// and reaches the plug-in; gestures and resize requests are recorded ("begin 6", "set 6",
// "end 6").
class HeadlessEditorHost : public CVSTParameterConnector, public IEditorHostView
{
public:
    explicit HeadlessEditorHost(int32_t sampleRate = 44100);
    ~HeadlessEditorHost() override;

    // Message 6 then one message 13 per control; null when the editor does not open.
    StereoDelayVSTGUI* open();
    void close();

    StereoDelayPlugIn& plugIn() const { return *delay; }
    StereoDelayVSTGUI* editor() const { return openEditor; }
    Kit::Platform::HeadlessWindow& window() const;
    Kit::CControl* control(int32_t tag) const;
    // The centre of a bound control in frame coordinates.
    Kit::CPoint centreOf(int32_t tag) const;
    // One timer tick of the editor (on the kit's explicit clock).
    void tick() const;

    void beginEdit(int32_t tag) override;
    void endEdit(int32_t tag) override;
    void setValueNormalized(int32_t tag, float value) override;
    bool resizeHostView(int32_t width, int32_t height) override;
    void* hostRunLoop() const override { return nullptr; }
    double contentScale() const override { return screenScale; }

    // The content scale the host reports for its screen; the editor follows a change on its
    // next tick.
    double screenScale = 1.0;

    std::vector<std::string> gestures;
    std::vector<std::pair<int32_t, int32_t>> resizeRequests;

private:
    void sendValue(int32_t index, double normalized);

    std::unique_ptr<StereoDelayPlugIn> delay;
    StereoDelayVSTGUI* openEditor = nullptr;
};
