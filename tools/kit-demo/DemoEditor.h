// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DemoBrowserDelegate.h"

#include "editor/kit/CFrame.h"
#include "editor/kit/COptionMenu.h"
#include "editor/kit/CTextLabel.h"
#include "editor/kit/IControlListener.h"
#include "editor/kit/IMouseObserver.h"
#include "editor/kit/VSTGUIEditorInterface.h"

#include <memory>

// The demo's editor: builds one of each control on a frame, reports every change in a
// status line and highlights movie buttons under the mouse.
class DemoEditor : public Kit::VSTGUIEditorInterface,
                   public Kit::IControlListener,
                   public Kit::IMouseObserver
{
public:
    // The demo's editor owns the frame, listens to every control and observes the mouse, at a
    // fixed size of 720 x 450. Construction creates the frame and all of its views. status and
    // menu point at views placed on that frame. browserDelegate must outlive the browser, which
    // holds only its raw pointer.
    static constexpr Kit::CCoord kWidth = 720;
    static constexpr Kit::CCoord kHeight = 450;

    DemoEditor();
    ~DemoEditor() override;

    Kit::CFrame* getFrame() const override { return frame; }
    int32_t getKnobMode() const override { return Kit::kLinearMode; }
    // Pops the menu up; main calls this before saving an --open-menu snapshot.
    void openMenu();

    void valueChanged(Kit::CControl* control) override;
    void onMouseEntered(Kit::CView* view, Kit::CFrame* frame) override;
    void onMouseExited(Kit::CView* view, Kit::CFrame* frame) override;

private:
    void buildViews();
    void addKnobs(Kit::CViewContainer* panel);
    void addButtonsAndSwitches(Kit::CViewContainer* panel);
    void addTextSamples(Kit::CViewContainer* panel);
    void addBrowser(Kit::CViewContainer* panel);
    Kit::CViewContainer* addGroup(const Kit::CRect& rect, const char* title);
    void report(const std::string& text);

    std::unique_ptr<DemoBrowserDelegate> browserDelegate;
    // Set by buildViews after the panels have been built; report writes through it.
    Kit::CTextLabel* status = nullptr;
    Kit::COptionMenu* menu = nullptr;
};
