// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CRect.h"
#include "editor/kit/SharedPointer.h"
#include "editor/views/ControlMap.h"
#include "editor/views/DelayEditorTags.h"
#include "editor/views/ZDGUILook.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace Kit
{
class CFrame;
class COptionMenu;
class CTextLabel;
class CView;
class CViewContainer;
class IControlListener;
} // namespace Kit
class DelayGenericDialog;
class DelayMainPanel;
class DelayOptionsDialog;
class DelayPresetsDialog;
class DelaySavePresetDlg;
class ZDGUIMovieButton;
class ZDGUIOnOffButton;
class ZDGUIScoreboardDisplay;

// The views of one build of the editor window, all owned by the frame (the zoom menu, which is
// never added to the frame, by this record). A view whose artwork could not be created is null.
struct DelayEditorViews
{
    std::array<Kit::CView*, 4> borders{};
    Kit::CView* background = nullptr;
    DelayMainPanel* mainPanel = nullptr;
    ZDGUIMovieButton* productLogo = nullptr;
    ZDGUIMovieButton* makerLogo = nullptr;
    Kit::CView* outputDisplayStrip = nullptr;
    ZDGUIScoreboardDisplay* display = nullptr;
    ZDGUIMovieButton* saveButton = nullptr;
    ZDGUIOnOffButton* abButton = nullptr;
    ZDGUIMovieButton* presetsButton = nullptr;
    ZDGUIMovieButton* optionsButton = nullptr;
    ZDGUIMovieButton* resizeButton = nullptr;
    ZDGUIOnOffButton* powerButton = nullptr;
    DelaySavePresetDlg* saveDialog = nullptr;
    DelayOptionsDialog* optionsDialog = nullptr;
    DelayPresetsDialog* presetsDialog = nullptr;
    Kit::CTextLabel* tooltipLine = nullptr;
    DelayGenericDialog* genericDialog = nullptr;
    Kit::CViewContainer* brightnessOverlay = nullptr;
    Kit::SharedPointer<Kit::COptionMenu> zoomMenu;
};

// The editor window's view tree at one scale: textured border, background, main panel, header
// (logos, value display, buttons), the four dialogs (hidden; their frames and backgrounds),
// the tooltip line and the brightness overlay, added in drawing order. Positions are nominal
// pixels of the 1710 x 840 editor multiplied by the look's scale.
class DelayFrameLayout
{
public:
    static constexpr double kNominalWidth = 1710.0;
    static constexpr double kNominalHeight = 840.0;
    static constexpr double kHeaderHeight = 75.0;

    // greyBorder: the grey border texture of the second six colour swatches.
    DelayFrameLayout(const ZDGUILook& look, Kit::IControlListener* listener, bool greyBorder);

    // Where the preset browser lists presets from, and what a click on a preset calls.
    void setPresetSource(std::string rootPath,
                         std::function<void(const std::string& name)> presetChosen);

    // Adds every view to frame, binding the parameter controls into controlMap.
    DelayEditorViews build(Kit::CFrame& frame, ControlMap& controlMap) const;

    // The zoom menu's entries: "Resize" (0), a separator (1), then the sizes "75%" to "200%"
    // (EditorZoom).
    static int32_t zoomEntryOf(float scale);
    static float scaleOfZoomEntry(int32_t entry);
    static constexpr int32_t kFirstZoomEntry = 2;

private:
    Kit::CRect scaledRect(double left, double top, double right, double bottom) const;
    Kit::CRect placedAtRegistrySize(double left, double top, const char* skinName) const;
    void addBorders(Kit::CFrame& frame, DelayEditorViews& views) const;
    Kit::CView* addPicture(Kit::CFrame& frame, double left, double top, const char* skinName) const;
    template <typename Button>
    Button* addButton(Kit::CViewContainer& parent, double left, double top, const char* skinName,
                      int32_t tag, const char* tooltip) const;
    void addHeader(Kit::CFrame& frame, DelayEditorViews& views, ControlMap& controlMap) const;
    // The dialogs start hidden and are added by build() in drawing order.
    void makeDialogs(DelayEditorViews& views) const;
    Kit::CTextLabel* addTooltipLine(Kit::CFrame& frame) const;
    Kit::CViewContainer* addBrightnessOverlay(Kit::CFrame& frame) const;
    Kit::SharedPointer<Kit::COptionMenu> makeZoomMenu() const;

    // The dialog's frame rectangle for a background skin image with its top left at topLeft.
    Kit::CRect dialogRect(const Kit::CPoint& topLeft, const char* skinName) const;

    ZDGUILook look;
    Kit::IControlListener* listener;
    std::string presetsRoot;
    std::function<void(const std::string& name)> presetChosen;
    bool greyBorder;
};
