// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/DelayFrameLayout.h"

#include "core/DelayControlIds.h"
#include "editor/kit/CFontDesc.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/COptionMenu.h"
#include "editor/kit/CTextLabel.h"
#include "editor/skin/SkinRegistry.h"
#include "editor/views/DelayGenericDialog.h"
#include "editor/views/DelayMainPanel.h"
#include "editor/views/DelayOptionsDialog.h"
#include "editor/views/DelayPresetsDialog.h"
#include "editor/views/DelaySavePresetDlg.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUIOnOffButton.h"
#include "editor/views/ZDGUIScoreboardDisplay.h"
#include "editor/views/ZDGUITiledBitmap.h"
#include "userfiles/EditorZoom.h"

#include <cmath>

namespace
{
// These follow the menu's "Resize" title and separator, which is why zoomEntryOf adds
// kFirstZoomEntry.
const char* const kZoomEntries[] = {"75%", "100%", "125%", "150%", "175%", "200%"};
// The border tile's edge in nominal pixels. At scale 1.25 it becomes 120 pixels after truncation.
constexpr double kBorderTileNominal = 96.0;
} // namespace

DelayFrameLayout::DelayFrameLayout(const ZDGUILook& editorLook, Kit::IControlListener* controls,
                                   bool greyTexture)
    : look(editorLook), listener(controls), greyBorder(greyTexture)
{
}

DelayEditorViews DelayFrameLayout::build(Kit::CFrame& frame, ControlMap& controlMap) const
{
    // Views are added to the frame in the order borders, background, main panel, header, the three
    // dialogs, tooltip line, generic dialog and brightness overlay. A view whose bitmap is missing
    // stays null and is skipped.
    DelayEditorViews views;
    addBorders(frame, views);
    // The background is placed at the nominal origin with its size taken from the skin registry.
    // It takes no mouse input.
    views.background = addPicture(frame, 0, 0, "METALBKGD");
    if (views.background)
        views.background->setMouseEnabled(false);

    // The main panel spans nominal rows 120 to 720, between the top and bottom border strips.
    views.mainPanel = new DelayMainPanel(scaledRect(0, 120, 1710, 720), listener, look, controlMap);
    frame.addView(views.mainPanel);

    addHeader(frame, views, controlMap);
    makeDialogs(views);
    // A dialog whose background bitmap was missing is null and is not added.
    for (Kit::CViewContainer* dialog : std::initializer_list<Kit::CViewContainer*>{
             views.saveDialog, views.optionsDialog, views.presetsDialog})
    {
        if (dialog)
            frame.addView(dialog);
    }
    views.tooltipLine = addTooltipLine(frame);
    if (views.genericDialog)
        frame.addView(views.genericDialog);
    views.brightnessOverlay = addBrightnessOverlay(frame);
    // The zoom menu is not added to the frame; it is only returned in views.
    views.zoomMenu = makeZoomMenu();
    return views;
}

Kit::CRect DelayFrameLayout::scaledRect(double left, double top, double right, double bottom) const
{
    return {look.scaled(left), look.scaled(top), look.scaled(right), look.scaled(bottom)};
}

// Only the top-left corner is scaled. Width and height come from the registry's pixel size as they
// are, without further scaling.
Kit::CRect DelayFrameLayout::placedAtRegistrySize(double left, double top,
                                                  const char* skinName) const
{
    const SkinPixelSize size = look.sizeOf(skinName);
    const Kit::CPoint topLeft = look.scaledPoint(left, top);
    return {topLeft.x, topLeft.y, topLeft.x + size.width, topLeft.y + size.height};
}

void DelayFrameLayout::addBorders(Kit::CFrame& frame, DelayEditorViews& views) const
{
    // Truncated to whole pixels.
    const auto tilePixels = static_cast<int32_t>(kBorderTileNominal * look.scale());
    // The resource name depends on both the grey option and the colour scheme.
    const char* const tileName = greyBorder ? "GREY_TEXTURE_TILE" : "TEXTURE_TILE";
    const auto tile = ZDGUITiledBitmap::create(
        SkinRegistry::resourceNameFor(tileName, look.colors().getColorScheme()), tilePixels,
        tilePixels);
    // Without a tile no border views are made, and views.borders keeps its defaults.
    if (!tile)
        return;
    // The four strips are top, left, right and bottom in nominal coordinates. The side strips are
    // 22 wide and run from 119 to 721, between the top and bottom strips.
    const Kit::CRect places[] = {scaledRect(0, 0, 1710, 119), scaledRect(0, 119, 22, 721),
                                 scaledRect(1688, 119, 1710, 721), scaledRect(0, 721, 1710, 840)};
    for (size_t side = 0; side < views.borders.size(); ++side)
    {
        auto* border = new Kit::CView(places[side]);
        border->setBackground(tile.get());
        frame.addView(border);
        views.borders[side] = border;
    }
}

Kit::CView* DelayFrameLayout::addPicture(Kit::CFrame& frame, double left, double top,
                                         const char* skinName) const
{
    // A missing bitmap adds nothing and returns nullptr.
    const auto picture = look.bitmap(skinName);
    if (!picture)
        return nullptr;
    auto* view = new Kit::CView(placedAtRegistrySize(left, top, skinName));
    view->setBackground(picture.get());
    frame.addView(view);
    return view;
}

template <typename Button>
Button* DelayFrameLayout::addButton(Kit::CViewContainer& parent, double left, double top,
                                    const char* skinName, int32_t tag, const char* tooltip) const
{
    const auto frames = look.bitmap(skinName, 2);
    if (!frames)
        return nullptr;
    auto* button =
        new Button(placedAtRegistrySize(left, top, skinName), listener, tag, frames.get());
    if (tooltip)
        button->setTooltipText(tooltip);
    parent.addView(button);
    return button;
}

void DelayFrameLayout::addHeader(Kit::CFrame& frame, DelayEditorViews& views,
                                 ControlMap& controlMap) const
{
    // Both logos carry kTagAbout and so act as the same command.
    views.productLogo = addButton<ZDGUIMovieButton>(frame, 0, 0, "LOGOPRODUCT", kTagAbout, nullptr);
    views.makerLogo =
        addButton<ZDGUIMovieButton>(frame, 1310, 730, "LOGOZARNIKDALE", kTagAbout, nullptr);
    views.outputDisplayStrip = addPicture(frame, 529, 102, "OUTPUTDISPLAYCOLOR");

    const Kit::CPoint displayTopLeft = look.scaledPoint(550, 20);
    // The size is 620 by 90 nominal, scaled and truncated. For example, at scale 1.5 it is 930 by
    // 135.
    const Kit::CRect displayRect(displayTopLeft.x, displayTopLeft.y,
                                 displayTopLeft.x + static_cast<int32_t>(620 * look.scale()),
                                 displayTopLeft.y + static_cast<int32_t>(90 * look.scale()));
    views.display = new ZDGUIScoreboardDisplay(displayRect, look);
    frame.addView(views.display);

    views.saveButton = addButton<ZDGUIMovieButton>(frame, 1110, 13, "BUTTONSAVE", kTagSave,
                                                   "Save the current settings as a preset.");
    views.abButton =
        addButton<ZDGUIOnOffButton>(frame, 551, 25, "BUTTONAB", kTagAB, "Toggle A / B.");
    views.presetsButton = addButton<ZDGUIMovieButton>(frame, 1180, 3, "PRESETS", kTagPresets,
                                                      "Toggle the presets panel.");
    views.optionsButton = addButton<ZDGUIMovieButton>(frame, 1180, 60, "OPTIONS", kTagOptions,
                                                      "Toggle the options panel.");
    views.resizeButton =
        addButton<ZDGUIMovieButton>(frame, 1340, 3, "RESIZE", kTagResize, "Resize the GUI.");
    views.powerButton = addButton<ZDGUIOnOffButton>(
        frame, 1585, 7, "BUTTONPOWER", kPowerId,
        "Turn the plugin on/off. Turning off will pass the signal through unaltered.");
    // Only the power button is entered in controlMap, under its parameter id; the other header
    // buttons are not.
    if (views.powerButton)
        controlMap[kPowerId] = views.powerButton;
}

// makeDialogs passes these to the presets dialog while build runs, so set them before build.
void DelayFrameLayout::setPresetSource(std::string rootPath,
                                       std::function<void(const std::string& name)> chosen)
{
    presetsRoot = std::move(rootPath);
    presetChosen = std::move(chosen);
}

Kit::CRect DelayFrameLayout::dialogRect(const Kit::CPoint& topLeft, const char* skinName) const
{
    const SkinPixelSize size = look.sizeOf(skinName);
    // topLeft is already in pixels; the size comes from the registry.
    return {topLeft.x, topLeft.y, topLeft.x + size.width, topLeft.y + size.height};
}

void DelayFrameLayout::makeDialogs(DelayEditorViews& views) const
{
    const double s = look.scale();
    const double frameWidth = kNominalWidth * s;
    const double frameHeight = kNominalHeight * s;
    const SkinPixelSize save = look.sizeOf("DIALOG_SAVE_PRESET_BKGD");
    // The save dialog is centred in the scaled frame using the registry size of its background.
    if (const auto background = look.bitmap("DIALOG_SAVE_PRESET_BKGD"))
    {
        views.saveDialog = new DelaySavePresetDlg(
            dialogRect({(frameWidth - save.width) / 2, (frameHeight - save.height) / 2},
                       "DIALOG_SAVE_PRESET_BKGD"),
            background.get(), listener, look);
        views.saveDialog->setVisible(false);
    }
    const SkinPixelSize options = look.sizeOf("DIALOG_OPTIONS_BKGD");
    if (const auto optionsBackground = look.bitmap("DIALOG_OPTIONS_BKGD"))
    {
        views.optionsDialog = new DelayOptionsDialog(
            dialogRect({(frameWidth - options.width) / 2, look.scaled(kHeaderHeight + 70)},
                       "DIALOG_OPTIONS_BKGD"),
            look, optionsBackground.get());
        views.optionsDialog->setVisible(false);
    }
    if (const auto background = look.bitmap("DIALOG_PRESETS_BKGD"))
    {
        views.presetsDialog = new DelayPresetsDialog(
            dialogRect(look.scaledPoint((1710 - 1510) * 0.5, kHeaderHeight + 70),
                       "DIALOG_PRESETS_BKGD"),
            look, listener, background.get(), presetsRoot, presetChosen);
        views.presetsDialog->setVisible(false);
    }
    if (const auto background = look.bitmap("DIALOG_GENERIC_BKGD"))
    {
        views.genericDialog = new DelayGenericDialog(
            dialogRect(look.scaledPoint((1710 - 770) * 0.5, (840 - 429) * 0.5),
                       "DIALOG_GENERIC_BKGD"),
            listener, look, background.get());
        // Every dialog starts hidden.
        views.genericDialog->setVisible(false);
    }
}

Kit::CTextLabel* DelayFrameLayout::addTooltipLine(Kit::CFrame& frame) const
{
    // The tooltip line starts empty and sits in the bottom strip, nominal 180 to 1380 across.
    auto* line = new Kit::CTextLabel(scaledRect(180, 760, 1380, 840), "", nullptr,
                                     Kit::kShadowText | Kit::kNoFrame);
    // The font size is 24 nominal, scaled and truncated. For example, at scale 1.75 it is 42.
    const auto font =
        Kit::makeOwned<Kit::CFontDesc>("Arial", static_cast<int32_t>(24 * look.scale()));
    line->setFont(font.get());
    line->setFontColor(look.accentColor());
    line->setShadowColor({0, 0, 0, 255});
    line->setHoriAlign(Kit::kLeftText);
    line->setTransparency(true);
    frame.addView(line);
    return line;
}

Kit::CViewContainer* DelayFrameLayout::addBrightnessOverlay(Kit::CFrame& frame) const
{
    // The overlay is white over the whole frame but at alpha 0. With mouse input off and an empty
    // mouseable area, it draws nothing and takes no clicks until its alpha is raised.
    auto* overlay = new Kit::CViewContainer(scaledRect(0, 0, 1710, 840));
    overlay->setBackgroundColor({255, 255, 255, 255});
    overlay->setMouseEnabled(false);
    overlay->setMouseableArea({});
    overlay->setAlphaValue(0.0f);
    frame.addView(overlay);
    return overlay;
}

Kit::SharedPointer<Kit::COptionMenu> DelayFrameLayout::makeZoomMenu() const
{
    const Kit::CPoint topLeft = look.scaledPoint(380, 60);
    const Kit::CRect rect(topLeft.x, topLeft.y,
                          topLeft.x + static_cast<int32_t>(148 * look.scale()),
                          topLeft.y + static_cast<int32_t>(54 * look.scale()));
    // The RESIZE bitmap is fetched at the menu's own pixel size.
    const auto background = look.bitmapAt("RESIZE", static_cast<int32_t>(rect.getWidth()),
                                          static_cast<int32_t>(rect.getHeight()));
    auto menu = Kit::makeOwned<Kit::COptionMenu>(rect, listener, kTagZoomMenu, background.get());
    menu->setFontColor({255, 255, 255, 255});
    // The title and separator come before the zoom entries.
    menu->addEntry("Resize");
    menu->addSeparator();
    for (const char* entry : kZoomEntries)
        menu->addEntry(entry);
    // The initial selection follows the current zoom scale of the look.
    menu->setCurrent(zoomEntryOf(look.zoomScale()));
    return menu;
}

int32_t DelayFrameLayout::zoomEntryOf(float scale)
{
    // Turns an EditorZoom size index into a menu entry by adding kFirstZoomEntry.
    return kFirstZoomEntry + EditorZoom::sizeOfScale(scale);
}

float DelayFrameLayout::scaleOfZoomEntry(int32_t entry)
{
    // Removes the same offset to get the size index, then asks EditorZoom for its scale.
    return static_cast<float>(EditorZoom::scaleOfSize(entry - kFirstZoomEntry));
}
