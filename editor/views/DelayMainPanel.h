// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/views/ControlMap.h"
#include "editor/views/ZDGUILook.h"

#include <array>
#include <map>
#include <optional>
#include <string_view>

namespace Kit
{
class CControl;
class CTextLabel;
class IControlListener;
} // namespace Kit
class ZDGUIKnobContainer;
class ZDGUISliderContainer;
class ZDGUIWaveFormView;

// The panel under the editor's header with every parameter control but the power button: the
// delay and feedback section, the effects, the modulation section with its LFO picture, and the
// mix column. The editor controller drives it: parameter changes arrive through the update
// operations, which show, hide, move, dim and re-skin the controls they concern. A view whose
// image cannot be created is left out, and the updates skip it.
class DelayMainPanel : public Kit::CViewContainer
{
public:
    // rect in the frame's pixels; every parameter control reports to listener, carries its
    // control id as tag and is bound into controlMap under it (the knob or slider itself for a
    // knob or slider container).
    DelayMainPanel(const Kit::CRect& rect, Kit::IControlListener* listener, const ZDGUILook& look,
                   ControlMap& controlMap);
    ~DelayMainPanel() override;

    // v is the control's normalized value.
    void updateOutputMode(float v);
    void updateModEffect(float v);
    void updateLfoSync(bool on);
    void updateModPower(bool on);
    void updateFeedbackLink(bool linked);
    void updateDelaySection(bool linked, bool leftSynced, bool rightSynced);
    // After a colour-scheme change of the look's provider: every scheme image anew, and the
    // accent colour on the rings, fills and the LFO picture.
    void reskin();
    void setGreyoutVisible(bool visible);
    bool isGreyoutVisible() const;
    void setWaveformVisible(bool visible);
    // The LFO's position in its cycle, 0 <= p < 1, on every timer tick.
    void setLfoPosition(double p);

    ZDGUIWaveFormView* getWaveFormView() const { return waveForm; }
    ZDGUIKnobContainer* knobContainer(int32_t tag) const;
    ZDGUISliderContainer* sliderContainer(int32_t tag) const;
    Kit::CControl* buttonOrSwitch(int32_t tag) const;
    Kit::CView* imageView(std::string_view skinName) const;

private:
    struct LinkedKnobSkin;

    void buildImages(size_t first, size_t last);
    void buildLetters();
    void buildSliders(Kit::IControlListener* listener, ControlMap& controlMap);
    void buildButtons(size_t first, size_t last, Kit::IControlListener* listener,
                      ControlMap& controlMap);
    void buildKnobs(Kit::IControlListener* listener, ControlMap& controlMap);
    void buildWaveForm();
    void buildSwitches(Kit::IControlListener* listener, ControlMap& controlMap);
    void buildGreyout();
    void bind(Kit::CControl* control, ControlMap& controlMap);
    void addImage(std::string_view skinName, double x, double y);

    void showView(Kit::CView* view, bool visible);
    void setKnobVisible(int32_t tag, bool visible);
    void moveKnob(int32_t tag, double x, double y);
    void applyLinkedSkin(int32_t tag, const LinkedKnobSkin& skin, Kit::CBitmap* strip);
    void setSliderHandle(int32_t tag, std::string_view skinName);
    void reskinControl(Kit::CControl* control, std::string_view skinName, int32_t frames);
    void reskinImage(std::string_view skinName);

    ZDGUILook look;
    std::map<int32_t, ZDGUIKnobContainer*> knobs;
    std::map<int32_t, ZDGUISliderContainer*> sliders;
    std::map<int32_t, Kit::CControl*> buttonsAndSwitches;
    std::map<std::string_view, Kit::CView*> images;
    std::array<Kit::CTextLabel*, 4> letters{};
    ZDGUIWaveFormView* waveForm = nullptr;
    Kit::CView* greyout = nullptr;
    bool modPowerOn = true;
    // The strip the linked knobs show now, so a repeated update decodes nothing.
    std::optional<bool> delayKnobsLinked;
    std::optional<bool> feedbackKnobLinked;
};
