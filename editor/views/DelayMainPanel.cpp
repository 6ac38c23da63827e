// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DelayMainPanel.h"

#include "core/ControlCatalogue.h"
#include "core/DelayControlIds.h"
#include "core/DelayControlItems.h"
#include "editor/kit/CFontDesc.h"
#include "editor/kit/CTextLabel.h"
#include "editor/views/ZDGUIHorizontalSwitch.h"
#include "editor/views/ZDGUIKnobContainer.h"
#include "editor/views/ZDGUIOnOffButton.h"
#include "editor/views/ZDGUISliderContainer.h"
#include "editor/views/ZDGUIVerticalSwitch.h"
#include "editor/views/ZDGUIWaveFormView.h"

#include <algorithm>
#include <cmath>

namespace
{
// One static image: its skin name, its nominal top-left and the key under which imageView finds
// it. The key defaults to the name; the two link dividers share one skin, so they need distinct
// keys.
struct ImageSpec
{
    std::string_view name;
    double x;
    double y;
    std::string_view key = name; // how the panel finds the view again
};

// Static images in creation order; the ranges below interleave them with the controls.
constexpr ImageSpec kImages[] = {
    {"TITLEDELAY", 60, 40},
    {"TITLEFEEDBACK", 363, 40},
    {"TITLEEFFECTS", 665, 40},
    {"TITLEMODULATION", 1210, 40},
    {"TITLEMIX", 1514, 5},
    {"DELAY_KNOB_BKGD", 19, 107},
    {"DELAY_KNOB_BKGD", 320, 107},
    {"LINK_DIVIDER", 148, 107, "DELAY_LINK_DIVIDER"},
    {"LINK_DIVIDER", 448, 107, "FEEDBACK_LINK_DIVIDER"},
    // 9: the channel letters come here
    {"FILTER_BKGD", 297, 390},
    // 10: sliders and sync buttons
    {"DISABLED_BUTTONSYNC", 1451, 106},
    // 11: link buttons and knobs
    {"LFO_BACKGROUND", 1165, 385},
    {"DISABLED_LFO_BKGD", 1165, 385},
    // 13: the waveform
    {"DISABLED_BUTTON_LFO", 1165, 515},
    {"BUTTON_LFO_OFF", 1165, 515},
    // 15: the LFO shape switch
    {"DISABLED_BUTTONMODLIST", 922, 103},
    {"BUTTONMODLIST_OFF", 922, 103},
    // 17: mix and effect switches, modulation power
    {"DELAYLIST1_OFF", 18, 430},
    // 18: the output mode switch
};
// Keys of the two dividers, which are shown only while their pair is unlinked.
constexpr std::string_view kDelayDivider = "DELAY_LINK_DIVIDER";
constexpr std::string_view kFeedbackDivider = "FEEDBACK_LINK_DIVIDER";

struct LetterSpec
{
    const char* text;
    double x;
    double y;
};
// Entries 0 and 1 label the delay knobs and 2 and 3 the feedback knobs. The link updates hide the
// letters by these positions.
constexpr LetterSpec kLetters[] = {
    {"L", 30, 280}, {"R", 260, 280}, {"L", 331, 280}, {"R", 561, 280}};
// The nominal side of each letter's square and its font size; both are scaled at build time.
constexpr double kLetterSize = 40;
constexpr double kLetterFontSize = 30;

// A slider with its tag, nominal place, caption, value-display texts and tooltip. accentFill gives
// it the scheme's accent fill when it is built.
struct SliderSpec
{
    int32_t tag;
    double x;
    double y;
    const char* caption;
    const char* displayName;
    const char* suffix;
    const char* tooltip;
    bool accentFill;
};
// Resonance and notch bandwidth share one place. updateModEffect shows at most one of them.
constexpr SliderSpec kSliders[] = {
    {kModResonanceId, 1222, 305, "Resonance", "Filter Resonance", " ",
     "Sets the resonance for the filter.", true},
    {kModNotchId, 1222, 305, "Bandwidth", "Notch Bandwidth", " Hz",
     "Sets the bandwidth of the notch filter.", false},
    {kMsWidthId, 65, 350, "Width", "Mid-Side Width", " %",
     "Sets the width of the Mid-Side delayed signal.", true},
};

// An on/off button with its tag, its two-frame strip, its nominal top-left and its tooltip.
struct ButtonSpec
{
    int32_t tag;
    std::string_view bitmap;
    double x;
    double y;
    const char* tooltip;
};
// Positions whose product with the scale is truncated are marked by the caller (sync buttons).
constexpr ButtonSpec kButtons[] = {
    {kSyncLeftId, "BUTTONSYNC1", 22, 110, "Sync the left delay to your DAW's tempo."},
    {kSyncRightId, "BUTTONSYNC1", 165, 110, "Sync the right delay to your DAW's tempo."},
    {kLfoSyncId, "BUTTONSYNC", 1451, 106, "Sync the LFO rate to your DAW's tempo."},
    {kLinkDelayId, "BUTTONLINK", 113, 296, "Link / unlink the left and right delay values."},
    {kLinkFeedbackId, "BUTTONLINK", 414, 296, "Link / unlink the left and right feedback values."},
};

// A knob with its strip, nominal place, texts, arc mode, drag range and whether it starts hidden.
struct KnobSpec
{
    int32_t tag;
    std::string_view strip;
    double x;
    double y;
    const char* caption; // null: no caption
    const char* displayName;
    const char* suffix;
    const char* tooltip;
    int32_t arcMode;
    double dragRange; // 0: the kit's
    bool hidden;
};
constexpr std::string_view kKnob114 = "KNOB_114";
constexpr std::string_view kKnob110 = "KNOB_110";
constexpr std::string_view kKnob145 = "KNOB_145";
// Frames in each knob strip, matching the 101 frames of the KNOB_ entries in the skin catalogue.
constexpr int32_t kKnobFrames = 101;
// Only the two feedback knobs get this drag range; every other knob keeps the kit's.
constexpr double kFeedbackDragRange = 240;
// Several knobs share a place in pairs: each delay with its synced twin, cutoff with intensity,
// and rate with synced rate. The update methods decide which knob of each pair shows.
constexpr KnobSpec kKnobs[] = {
    {kDelayLeftId, kKnob114, 24, 160, nullptr, "Left Delay", " ms",
     "Controls the left channel delay time.", ZDGUIKnob::kArcFromStart, 0, false},
    {kDelayLeftSyncedId, kKnob114, 24, 160, nullptr, "Left Delay", " ",
     "Controls the left channel delay time.", ZDGUIKnob::kArcFromStart, 0, true},
    {kDelayRightId, kKnob114, 166, 160, nullptr, "Right Delay", " ms",
     "Controls the right channel delay time.", ZDGUIKnob::kArcFromStart, 0, false},
    {kDelayRightSyncedId, kKnob114, 166, 160, nullptr, "Right Delay", " ",
     "Controls the right channel delay time.", ZDGUIKnob::kArcFromStart, 0, true},
    {kFeedbackLeftId, kKnob114, 324, 160, nullptr, "Left Feedback", " %",
     "Controls how much signal is sent back into the left channel feedback loop.",
     ZDGUIKnob::kArcFromStart, kFeedbackDragRange, false},
    {kFeedbackRightId, kKnob114, 466, 160, nullptr, "Right Feedback", " %",
     "Controls how much signal is sent back into the right channel feedback loop.",
     ZDGUIKnob::kArcFromStart, kFeedbackDragRange, false},
    {kDiffusionId, kKnob114, 626, 111, "Diffusion", "Diffusion", " %",
     "Adds reverb diffusion on the wet signal.", ZDGUIKnob::kArcFromStart, 0, false},
    {kOverdriveId, kKnob114, 770, 111, "Overdrive", "Overdrive", " %",
     "Adds saturation / distortion to the wet signal.", ZDGUIKnob::kArcFromStart, 0, false},
    {kDuckingId, kKnob114, 697, 279, "Ducking", "Ducking", " %",
     "Controls the amount of volume reduction on the delayed signal when there is an input "
     "signal present.",
     ZDGUIKnob::kArcFromStart, 0, false},
    {kReverseId, kKnob114, 626, 429, "Reverse", "Reverse", " %", "Reverses the delayed signal.",
     ZDGUIKnob::kArcFromStart, 0, false},
    {kGateId, kKnob114, 770, 429, "Gate", "Gate Cycles", "",
     "Adds gating to the delayed signal where the value is the number of gate cycles per delay "
     "amount.",
     ZDGUIKnob::kArcFromStart, 0, false},
    {kModCutoffId, kKnob114, 1113, 153, "Cutoff", "Frequency Cutoff", " Hz",
     "Adjusts the frequency cutoff of the filter.", ZDGUIKnob::kArcFromStart, 0, false},
    {kModIntensityId, kKnob114, 1113, 153, "Intensity", "Intensity", " %",
     "Adjusts the intensity (feedback) of the phaser.", ZDGUIKnob::kArcFromStart, 0, true},
    {kModDepthId, kKnob114, 1248, 153, "Depth", "LFO Depth", " %",
     "Adjusts the depth of the modulation amount.", ZDGUIKnob::kArcFromStart, 0, false},
    {kModRateId, kKnob114, 1383, 153, "Rate", "LFO Rate", " Hz",
     "Adjusts the rate of the modulation.", ZDGUIKnob::kArcFromStart, 0, false},
    {kModSyncedRateId, kKnob114, 1383, 153, "Rate", "LFO Rate", " ",
     "Adjusts the rate of the modulation.", ZDGUIKnob::kArcFromStart, 0, false},
    {kLowCutId, kKnob114, 322, 429, "Low Cut", "Low Cut", " Hz",
     "Controls the frequency cutoff of the High Pass Filter that affects the feedback signal.",
     ZDGUIKnob::kArcFromStart, 0, false},
    {kHighCutId, kKnob114, 462, 429, "High Cut", "High Cut", " Hz",
     "Controls the frequency cutoff of the Low Pass Filter that affects the feedback signal.",
     ZDGUIKnob::kArcToEnd, 0, false},
    {kDryWetId, kKnob110, 1562, 50, "Dry / Wet", "Dry / Wet", " %",
     "Controls the dry / wet mix amount.", ZDGUIKnob::kArcFromStart, 0, false},
    {kOutputGainId, kKnob110, 1562, 183, "Output", "Output", " dB",
     "Controls the output signal gain or attenuation amount.", ZDGUIKnob::kArcFromCentre, 0, false},
    {kInputGainId, kKnob110, 1562, 316, "Input", "Input", " dB",
     "Controls the input signal gain or attenuation amount.", ZDGUIKnob::kArcFromCentre, 0, false},
    {kSleepId, kKnob110, 1562, 449, "Sleep", "Bypass Threshold", " dB",
     "Bypasses the plugin's processing when both the dry and wet signals have dropped below "
     "this threshold.",
     ZDGUIKnob::kArcFromStart, 0, false},
};

// A multi-state control. horizontal matters only when the catalogue says the control is not a
// switch.
struct SwitchSpec
{
    int32_t tag;
    std::string_view bitmap;
    bool horizontal;
    double x;
    double y;
    const char* tooltip;
};
constexpr SwitchSpec kLfoWaveSwitch = {
    kLfoWaveId, "BUTTON_LFO", true, 1174, 517, "Select the modulation LFO wave shape."};
constexpr SwitchSpec kModListSwitches[] = {
    {kModMixId, "BUTTONMODLIST1", false, 920, 114,
     "Select whether the modulation is applied before or after mixing the wet and dry signals."},
    {kModEffectId, "BUTTONMODLIST2", false, 920, 217,
     "Select the modulation type to be performed."},
    {kModPowerId, "BUTTONMODPOWER", false, 1283, 77, "Enable / disable the modulation section."},
};
constexpr SwitchSpec kOutputModeSwitch = {
    kOutputModeId, "DELAYLIST1", false, 18, 441, "Select the output mode of the delayed signal."};

constexpr double kSliderHandleOffset = 0;
// The nominal rectangle of the waveform view. Width and height are scaled like a point and used as
// its extent.
constexpr double kWaveX = 1175;
constexpr double kWaveY = 389;
constexpr double kWaveWidth = 277;
constexpr double kWaveHeight = 130;
// Opacity of the full-panel greyout when it is shown.
constexpr float kGreyoutAlpha = 0.5f;
// Opacity of the modulation knobs and sliders while the section is off. reskin tells dimmed
// sliders apart by an alpha of 0.9 or less.
constexpr float kDimmedAlpha = 0.6f;

// The modulation controls that modulation power dims and disables.
constexpr int32_t kModulationKnobs[] = {kModDepthId, kModRateId, kModSyncedRateId, kModIntensityId,
                                        kModCutoffId};
// The modulation sliders, which also get the disabled handle while the section is off.
constexpr int32_t kModulationSliders[] = {kModResonanceId, kModNotchId};

// The rectangle is a top-left point plus a size. Sizes from sizeOf are already scaled pixels, so
// only the point goes through look.scaledPoint.
Kit::CRect rectAt(const Kit::CPoint& topLeft, const SkinPixelSize& size)
{
    return {topLeft, Kit::CPoint(size.width, size.height)};
}

// Finds a knob's spec by its tag; it is only called with tags that appear in kKnobs.
const KnobSpec& knobSpecOf(int32_t tag)
{
    return *std::ranges::find(kKnobs, tag, &KnobSpec::tag);
}
} // namespace

// The strip, place and texts of a knob that grows when its pair is linked; unlinked, it has
// those it was built with.
struct DelayMainPanel::LinkedKnobSkin
{
    std::string_view strip;
    double x;
    double y;
    const char* tooltip;
    const char* displayName;

    // The knob's own strip, place and texts from kKnobs, used to undo the linked look.
    static LinkedKnobSkin unlinked(int32_t tag)
    {
        const KnobSpec& spec = knobSpecOf(tag);
        return {spec.strip, spec.x, spec.y, spec.tooltip, spec.displayName};
    }
};

// The build order is the order of the children. Images, letters, sliders, buttons, knobs, the
// waveform and the switches are interleaved as the kImages comments mark, and the greyout is added
// last.
DelayMainPanel::DelayMainPanel(const Kit::CRect& rect, Kit::IControlListener* listener,
                               const ZDGUILook& look, ControlMap& controlMap)
    : Kit::CViewContainer(rect), look(look)
{
    setTransparency(true);
    buildImages(0, 9);
    buildLetters();
    buildImages(9, 10);
    buildSliders(listener, controlMap);
    buildButtons(0, 3, listener, controlMap);
    buildImages(10, 11);
    buildButtons(3, 5, listener, controlMap);
    buildKnobs(listener, controlMap);
    buildImages(11, 13);
    buildWaveForm();
    buildImages(13, 15);
    buildSwitches(listener, controlMap);
    buildGreyout();
}

DelayMainPanel::~DelayMainPanel() = default;

void DelayMainPanel::bind(Kit::CControl* control, ControlMap& controlMap)
{
    // Keyed by the control's tag; a later control with the same tag replaces the earlier one in
    // the map.
    controlMap[control->getTag()] = control;
}

void DelayMainPanel::addImage(std::string_view skinName, double x, double y)
{
    const auto bitmap = look.bitmap(skinName);
    // A missing image is skipped without a view, so imageView later returns null for it.
    if (!bitmap)
        return;
    // Sized from the catalogue's scaled nominal size, not from the bitmap.
    auto* view = new Kit::CView(rectAt(look.scaledPoint(x, y), look.sizeOf(skinName)));
    view->setBackground(bitmap);
    view->setMouseEnabled(false);
    view->setTransparency(true);
    addView(view);
}

void DelayMainPanel::buildImages(size_t first, size_t last)
{
    for (size_t i = first; i < last; ++i)
    {
        const ImageSpec& spec = kImages[i];
        // The child count taken before addImage shows whether a view was added and which index it
        // got.
        const int32_t before = getNbViews();
        addImage(spec.name, spec.x, spec.y);
        // emplace keeps the first view under a repeated key, so of the two DELAY_KNOB_BKGD images
        // only the first is recorded.
        if (getNbViews() > before)
            images.emplace(spec.key, getView(before));
    }
}

void DelayMainPanel::buildLetters()
{
    // One font object is shared by all four letters.
    const auto font = Kit::makeOwned<Kit::CFontDesc>("Arial", look.scaled(kLetterFontSize));
    for (size_t i = 0; i < letters.size(); ++i)
    {
        const LetterSpec& spec = kLetters[i];
        const Kit::CCoord side = look.scaled(kLetterSize);
        auto* label = new Kit::CTextLabel(
            Kit::CRect(look.scaledPoint(spec.x, spec.y), Kit::CPoint(side, side)), spec.text);
        label->setFont(font);
        label->setFontColor(look.textColor());
        label->setHoriAlign(Kit::kLeftText);
        label->setTransparency(true);
        label->setMouseEnabled(false);
        addView(label);
        letters[i] = label;
    }
}

void DelayMainPanel::buildSliders(Kit::IControlListener* listener, ControlMap& controlMap)
{
    const auto groove = look.bitmap("SLIDER1");
    const auto handle = look.bitmap("SLIDERDOT");
    // Without either bitmap no slider is built, and the slider lookups return null.
    if (!groove || !handle)
        return;
    const SkinPixelSize grooveSize = look.sizeOf("SLIDER1");
    // The handle's left edge travels the groove's width less the handle's, so the handle stays
    // on the groove and its centre follows the fill.
    const Kit::CCoord travel = grooveSize.width - handle->getWidth();
    for (const SliderSpec& spec : kSliders)
    {
        auto* container = new ZDGUISliderContainer(
            rectAt(look.scaledPoint(spec.x, spec.y), grooveSize), look, listener, spec.tag,
            Kit::CPoint(kSliderHandleOffset, kSliderHandleOffset), travel, handle, groove);
        ZDGUISlider* slider = container->getSlider();
        slider->setUnitsSuffix(spec.suffix);
        slider->setDisplayName(spec.displayName);
        if (spec.accentFill)
            slider->setFillColor(look.accentColor());
        container->setTooltipText(spec.tooltip);
        container->setLabel(spec.caption);
        addView(container);
        // The container goes into sliders for visibility and skin changes, while the slider itself
        // is bound so that parameter values reach it.
        sliders.emplace(spec.tag, container);
        bind(slider, controlMap);
    }
}

void DelayMainPanel::buildButtons(size_t first, size_t last, Kit::IControlListener* listener,
                                  ControlMap& controlMap)
{
    for (size_t i = first; i < last; ++i)
    {
        const ButtonSpec& spec = kButtons[i];
        const auto bitmap = look.bitmap(spec.bitmap, 2);
        // A missing strip leaves out only that button.
        if (!bitmap)
            continue;
        // The delay sync buttons sit on whole pixels.
        const bool delaySync = spec.tag == kSyncLeftId || spec.tag == kSyncRightId;
        // The right sync button truncates both coordinates and the left one only y. At scale 1.25
        // the right one lands at (206, 137) instead of (206.25, 137.5).
        Kit::CPoint topLeft = look.scaledPoint(spec.x, spec.y);
        if (delaySync)
            topLeft = {spec.tag == kSyncRightId ? std::trunc(topLeft.x) : topLeft.x,
                       std::trunc(topLeft.y)};
        auto* button = new ZDGUIOnOffButton(rectAt(topLeft, look.sizeOf(spec.bitmap)), listener,
                                            spec.tag, bitmap);
        button->setTooltipText(spec.tooltip);
        addView(button);
        buttonsAndSwitches.emplace(spec.tag, button);
        bind(button, controlMap);
    }
}

void DelayMainPanel::buildKnobs(Kit::IControlListener* listener, ControlMap& controlMap)
{
    // Each strip is fetched once and shared by every knob that uses it. KNOB_145 is fetched only
    // by the link updates.
    std::map<std::string_view, Kit::SharedPointer<ZDGUIBitmap>> strips;
    for (const std::string_view name : {kKnob114, kKnob110})
        strips.emplace(name, look.bitmap(name, kKnobFrames));
    for (const KnobSpec& spec : kKnobs)
    {
        Kit::CBitmap* strip = strips[spec.strip];
        // A strip that failed to load leaves out all the knobs that use it.
        if (!strip)
            continue;
        const SkinPixelSize frame = look.sizeOf(spec.strip);
        auto* container =
            new ZDGUIKnobContainer(rectAt(look.scaledPoint(spec.x, spec.y), frame), look, listener,
                                   spec.tag, kKnobFrames, frame.height, strip);
        ZDGUIKnob* knob = container->getKnob();
        knob->setUnitsSuffix(spec.suffix);
        knob->setDisplayName(spec.displayName);
        knob->setArcMode(spec.arcMode);
        // A range of 0 keeps the kit's default.
        if (spec.dragRange > 0)
            knob->setDragRange(spec.dragRange);
        container->setTooltipText(spec.tooltip);
        if (spec.caption)
            container->setLabel(spec.caption, true, 0);
        // Hidden twins are still built and bound, so they follow their parameter while out of
        // sight.
        container->setVisible(!spec.hidden);
        addView(container);
        knobs.emplace(spec.tag, container);
        bind(knob, controlMap);
    }
}

void DelayMainPanel::buildWaveForm()
{
    waveForm = new ZDGUIWaveFormView(
        Kit::CRect(look.scaledPoint(kWaveX, kWaveY), look.scaledPoint(kWaveWidth, kWaveHeight)),
        look.scale());
    addView(waveForm);
    // Takes the current scheme's accent; reskin sets it again after a scheme change.
    waveForm->setWaveColor(look.accentColor());
}

void DelayMainPanel::buildSwitches(Kit::IControlListener* listener, ControlMap& controlMap)
{
    const auto add = [&](const SwitchSpec& spec)
    {
        // A film strip has a frame for each of the control's items, an on/off button two.
        const ControlDescription& described = *ControlCatalogue::byId(spec.tag);
        // The frame count comes from the control's catalogue items, so the strip and the control
        // agree on the number of states.
        const auto frames = static_cast<int32_t>(described.items.size());
        const auto bitmap = look.bitmap(spec.bitmap, frames);
        if (!bitmap)
            return;
        const SkinPixelSize frame = look.sizeOf(spec.bitmap);
        const Kit::CRect rect = rectAt(look.scaledPoint(spec.x, spec.y), frame);
        Kit::CControl* control = nullptr;
        // The catalogue's isSwitch picks an on/off button whatever the spec's horizontal flag
        // says.
        if (described.isSwitch)
        {
            auto* button = new ZDGUIOnOffButton(rect, listener, spec.tag, bitmap);
            button->setTooltipText(spec.tooltip);
            control = button;
        }
        else if (spec.horizontal)
        {
            // The item count is passed both as the number of states and as the number of frames,
            // each frame as tall as the catalogue size.
            auto* choice = new ZDGUIHorizontalSwitch(rect, listener, spec.tag, frames, frame.height,
                                                     frames, bitmap);
            choice->setTooltipText(spec.tooltip);
            control = choice;
        }
        else
        {
            auto* choice = new ZDGUIVerticalSwitch(rect, listener, spec.tag, frames, frame.height,
                                                   frames, bitmap);
            choice->setTooltipText(spec.tooltip);
            control = choice;
        }
        addView(control);
        buttonsAndSwitches.emplace(spec.tag, control);
        bind(control, controlMap);
    };
    // Images 15 to 17 and 17 to 18 are built between the switches, keeping the creation order the
    // kImages comments give.
    add(kLfoWaveSwitch);
    buildImages(15, 17);
    for (const SwitchSpec& spec : kModListSwitches)
        add(spec);
    buildImages(17, 18);
    add(kOutputModeSwitch);
}

void DelayMainPanel::buildGreyout()
{
    // Fetched at the panel's own pixel size, truncated, so it covers the whole panel.
    const auto bitmap = look.bitmapAt("GREYOUT", static_cast<int32_t>(getWidth()),
                                      static_cast<int32_t>(getHeight()));
    if (!bitmap)
        return;
    greyout = new Kit::CView(Kit::CRect(0, 0, getWidth(), getHeight()));
    greyout->setBackground(bitmap);
    greyout->setAlphaValue(kGreyoutAlpha);
    // Starts hidden; setGreyoutVisible shows it.
    greyout->setVisible(false);
    addView(greyout);
}

ZDGUIKnobContainer* DelayMainPanel::knobContainer(int32_t tag) const
{
    // Each lookup returns null for a tag or name that was never built. Each caller in this file
    // checks for null or passes the result to showView, which ignores it.
    const auto found = knobs.find(tag);
    return found != knobs.end() ? found->second : nullptr;
}

ZDGUISliderContainer* DelayMainPanel::sliderContainer(int32_t tag) const
{
    const auto found = sliders.find(tag);
    return found != sliders.end() ? found->second : nullptr;
}

Kit::CControl* DelayMainPanel::buttonOrSwitch(int32_t tag) const
{
    const auto found = buttonsAndSwitches.find(tag);
    return found != buttonsAndSwitches.end() ? found->second : nullptr;
}

Kit::CView* DelayMainPanel::imageView(std::string_view skinName) const
{
    const auto found = images.find(skinName);
    return found != images.end() ? found->second : nullptr;
}

void DelayMainPanel::showView(Kit::CView* view, bool visible)
{
    // Null views are ignored, so callers can pass lookup results straight in.
    if (view)
        view->setVisible(visible);
}

void DelayMainPanel::setKnobVisible(int32_t tag, bool visible)
{
    showView(knobContainer(tag), visible);
}

void DelayMainPanel::moveKnob(int32_t tag, double x, double y)
{
    // x and y are nominal and scaled here, like the places in kKnobs.
    if (ZDGUIKnobContainer* container = knobContainer(tag))
        container->moveTo(look.scaledPoint(x, y));
}

void DelayMainPanel::updateOutputMode(float v)
{
    const std::optional<uint32_t> mode = ControlCatalogue::itemAt(kOutputModeId, v);
    // A value with no item compares unequal to midSide, so the width slider hides.
    showView(sliderContainer(kMsWidthId), mode == static_cast<uint32_t>(OutputModeItem::midSide));
}

void DelayMainPanel::updateModEffect(float v)
{
    // Each call first restores the default layout: depth and rate at their built places, with
    // cutoff, intensity and both filter sliders hidden. It then shows what the chosen effect
    // needs.
    moveKnob(kModDepthId, 1248, 153);
    moveKnob(kModRateId, 1383, 153);
    moveKnob(kModSyncedRateId, 1383, 153);
    setKnobVisible(kModIntensityId, false);
    setKnobVisible(kModCutoffId, false);
    showView(sliderContainer(kModResonanceId), false);
    showView(sliderContainer(kModNotchId), false);
    if (Kit::CControl* effectSwitch = buttonOrSwitch(kModEffectId))
    {
        // The effect switch gets the same value so that it shows the chosen item.
        effectSwitch->setValueNormalized(v);
        effectSwitch->invalid();
    }
    const std::optional<uint32_t> item = ControlCatalogue::itemAt(kModEffectId, v);
    // With no item the default layout stays, and every effect-specific control is hidden.
    if (!item)
        return;
    switch (static_cast<ModEffectItem>(*item))
    {
    case ModEffectItem::lowPass:
    case ModEffectItem::highPass:
        setKnobVisible(kModCutoffId, true);
        showView(sliderContainer(kModResonanceId), true);
        break;
    case ModEffectItem::notch:
        setKnobVisible(kModCutoffId, true);
        showView(sliderContainer(kModNotchId), true);
        break;
    case ModEffectItem::phaser:
        setKnobVisible(kModIntensityId, true);
        break;
    case ModEffectItem::chorus:
    case ModEffectItem::volume:
        // Chorus and volume have neither cutoff nor intensity, so depth and rate move left into
        // the free space.
        moveKnob(kModDepthId, 1173, 153);
        moveKnob(kModRateId, 1323, 153);
        moveKnob(kModSyncedRateId, 1323, 153);
        break;
    }
}

void DelayMainPanel::updateLfoSync(bool on)
{
    // Visibility of the rate pair is set here and not in updateModEffect, which only moves them.
    setKnobVisible(kModRateId, !on);
    setKnobVisible(kModSyncedRateId, on);
    // Mouse handling stays with the section's power, so a synced knob of a switched-off
    // section cannot be dragged either.
    for (const int32_t tag : {kModRateId, kModSyncedRateId})
        if (ZDGUIKnobContainer* container = knobContainer(tag))
            container->setMouseEnabled(modPowerOn);
}

void DelayMainPanel::updateModPower(bool on)
{
    // Stored so that updateLfoSync can keep the rate knobs' mouse handling in step with the power
    // state.
    modPowerOn = on;
    // Switching off dims to 0.6 and switching on restores 1.0, which reskin reads back to tell
    // dimmed sliders apart.
    const float alpha = on ? 1.0f : kDimmedAlpha;
    for (const int32_t tag : kModulationKnobs)
        if (ZDGUIKnobContainer* container = knobContainer(tag))
        {
            container->setAlphaValue(alpha);
            container->setEnabled(on);
        }
    for (const int32_t tag : kModulationSliders)
        if (ZDGUISliderContainer* container = sliderContainer(tag))
        {
            container->setAlphaValue(alpha);
            container->setEnabled(on);
            // The handle swaps to its disabled skin together with the dimming.
            setSliderHandle(tag, on ? "SLIDERDOT" : "DISABLED_SLIDERDOT");
        }
    if (waveForm)
        waveForm->setDisabled(!on);
    // While the section is off, its disabled images show and the live images and switches hide, so
    // each part swaps for its greyed copy.
    for (const std::string_view name : {"DISABLED_LFO_BKGD", "DISABLED_BUTTONMODLIST",
                                        "DISABLED_BUTTON_LFO", "DISABLED_BUTTONSYNC"})
        showView(imageView(name), !on);
    for (const std::string_view name : {"LFO_BACKGROUND", "BUTTONMODLIST_OFF", "BUTTON_LFO_OFF"})
        showView(imageView(name), on);
    // kModPowerId is not in this list, so the power switch stays visible and can turn the section
    // back on.
    for (const int32_t tag : {kModEffectId, kModMixId, kLfoWaveId, kLfoSyncId})
        showView(buttonOrSwitch(tag), on);
}

void DelayMainPanel::setSliderHandle(int32_t tag, std::string_view skinName)
{
    ZDGUISliderContainer* container = sliderContainer(tag);
    // A slider built without a handle is left unchanged.
    if (!container || !container->getSlider()->getHandle())
        return;
    ZDGUISlider* slider = container->getSlider();
    // The new handle is fetched at the current handle's pixel size, so the handle's size doesn't
    // change.
    const auto handle =
        look.bitmapAt(skinName, static_cast<int32_t>(slider->getHandle()->getWidth()),
                      static_cast<int32_t>(slider->getHandle()->getHeight()));
    if (handle)
        slider->setHandle(handle);
}

void DelayMainPanel::applyLinkedSkin(int32_t tag, const LinkedKnobSkin& skin, Kit::CBitmap* strip)
{
    ZDGUIKnobContainer* container = knobContainer(tag);
    if (!container)
        return;
    // The strip changes first, with its frame height taken from the catalogue size (159 for
    // KNOB_145 at scale 1). The knob then moves to its nominal place.
    container->setKnobBitmap(strip, look.sizeOf(skin.strip).height);
    container->moveTo(look.scaledPoint(skin.x, skin.y));
    container->setTooltipText(skin.tooltip);
    container->getKnob()->setDisplayName(skin.displayName);
}

void DelayMainPanel::updateDelaySection(bool linked, bool leftSynced, bool rightSynced)
{
    // Visibility is set on every call, since sync changes arrive without any change to the link.
    showView(imageView(kDelayDivider), !linked);
    showView(buttonOrSwitch(kSyncRightId), !linked);
    showView(letters[0], !linked);
    showView(letters[1], !linked);
    // When linked, both right knobs hide whatever their sync. When unlinked, only the right knob
    // matching rightSynced shows.
    setKnobVisible(kDelayRightId, !linked && !rightSynced);
    setKnobVisible(kDelayRightSyncedId, !linked && rightSynced);
    setKnobVisible(kDelayLeftId, !leftSynced);
    setKnobVisible(kDelayLeftSyncedId, leftSynced);
    // The reskin runs only when the link state differs from delayKnobsLinked, the last state
    // applied.
    if (delayKnobsLinked == linked)
        return;
    static constexpr LinkedKnobSkin kLinked{kKnob145, 70, 122, "Controls the delay time.", "Delay"};
    // The synced knob takes the place and texts of the left delay knob it stands in for.
    const LinkedKnobSkin skin = linked ? kLinked : LinkedKnobSkin::unlinked(kDelayLeftId);
    const auto strip = look.bitmap(skin.strip, kKnobFrames);
    // If the strip fails to load, the flag stays as it was, so the next call tries again.
    if (!strip)
        return;
    // Both left knobs get the same skin, so toggling sync while linked keeps the large knob.
    applyLinkedSkin(kDelayLeftId, skin, strip);
    applyLinkedSkin(kDelayLeftSyncedId, skin, strip);
    delayKnobsLinked = linked;
}

void DelayMainPanel::updateFeedbackLink(bool linked)
{
    showView(imageView(kFeedbackDivider), !linked);
    setKnobVisible(kFeedbackRightId, !linked);
    showView(letters[2], !linked);
    showView(letters[3], !linked);
    // As with the delay pair, the knob is reskinned only when the link state changes.
    if (feedbackKnobLinked == linked)
        return;
    static constexpr LinkedKnobSkin kLinked{
        kKnob145, 370, 122, "Controls how much signal is sent back into the feedback loop.",
        "Feedback"};
    // The feedback pair has no synced twin, so only the left knob is reskinned.
    const LinkedKnobSkin skin = linked ? kLinked : LinkedKnobSkin::unlinked(kFeedbackLeftId);
    const auto strip = look.bitmap(skin.strip, kKnobFrames);
    if (!strip)
        return;
    applyLinkedSkin(kFeedbackLeftId, skin, strip);
    feedbackKnobLinked = linked;
}

void DelayMainPanel::reskinControl(Kit::CControl* control, std::string_view skinName,
                                   int32_t frames)
{
    if (!control)
        return;
    // The strip is the control's height times its frame count, so a 50-pixel control with 4 frames
    // gets a 200-pixel image.
    const auto bitmap = look.bitmapAt(skinName, static_cast<int32_t>(control->getWidth()),
                                      static_cast<int32_t>(control->getHeight()) * frames);
    if (bitmap)
        control->setBackground(bitmap);
}

void DelayMainPanel::reskinImage(std::string_view skinName)
{
    Kit::CView* view = imageView(skinName);
    if (!view)
        return;
    // Fetched again at the view's present pixel size.
    const auto bitmap = look.bitmapAt(skinName, static_cast<int32_t>(view->getWidth()),
                                      static_cast<int32_t>(view->getHeight()));
    if (bitmap)
        view->setBackground(bitmap);
}

void DelayMainPanel::reskin()
{
    struct SchemeArt
    {
        int32_t tag;
        std::string_view name;
        int32_t frames;
    };
    // Each scheme-coloured control with its frame count. reskinControl sizes the new strip from
    // the control's current size.
    static constexpr SchemeArt kSchemeArt[] = {
        {kModMixId, "BUTTONMODLIST1", 2},   {kModEffectId, "BUTTONMODLIST2", 6},
        {kModPowerId, "BUTTONMODPOWER", 2}, {kLfoSyncId, "BUTTONSYNC", 2},
        {kOutputModeId, "DELAYLIST1", 3},   {kLfoWaveId, "BUTTON_LFO", 4},
        {kLinkDelayId, "BUTTONLINK", 2},    {kLinkFeedbackId, "BUTTONLINK", 2},
        {kSyncLeftId, "BUTTONSYNC1", 2},    {kSyncRightId, "BUTTONSYNC1", 2},
    };
    for (const SchemeArt& art : kSchemeArt)
        reskinControl(buttonOrSwitch(art.tag), art.name, art.frames);
    // The static images here are the ones the catalogue lists as colourable.
    for (const std::string_view name : {"BUTTONMODLIST_OFF", "DELAYLIST1_OFF", "BUTTON_LFO_OFF"})
        reskinImage(name);
    const Kit::CColor accent = look.accentColor();
    if (waveForm)
        waveForm->setWaveColor(accent);
    for (const auto& [tag, container] : sliders)
    {
        // A dimmed modulation slider keeps its disabled handle.
        if (tag == kMsWidthId || container->getAlphaValue() > 0.9f)
            setSliderHandle(tag, "SLIDERDOT");
        // Every slider takes the accent fill here, including notch bandwidth, which was built
        // without it.
        container->getSlider()->setFillColor(accent);
    }
    // Knob rings follow the new accent too.
    for (const auto& [tag, container] : knobs)
        container->getKnob()->setRingColor(accent);
}

void DelayMainPanel::setGreyoutVisible(bool visible)
{
    showView(greyout, visible);
}

bool DelayMainPanel::isGreyoutVisible() const
{
    // False while no greyout was built.
    return greyout && greyout->isVisible();
}

void DelayMainPanel::setWaveformVisible(bool visible)
{
    showView(waveForm, visible);
}

void DelayMainPanel::setLfoPosition(double p)
{
    // Skipped while the view is hidden or fully transparent. p is a fraction of the wave, so 0.25
    // of 200 samples puts the cursor at 50.
    if (waveForm && waveForm->isVisible() && waveForm->getAlphaValue() > 0)
        waveForm->setCursor(waveForm->sampleCount() * p);
}
