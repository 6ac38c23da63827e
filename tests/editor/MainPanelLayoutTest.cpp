// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DelayControlIds.h"
#include "editor/views/ZDGUISliderContainer.h"
#include "editor/views/ZDGUIWaveFormView.h"
#include "tests/editor/PanelFixture.h"

#include <set>
#include <vector>

namespace
{
using EditorTest::PanelFixture;

// The four delay knobs that the link and the two syncs choose among.
constexpr int32_t kDelayKnobs[] = {kDelayLeftId, kDelayLeftSyncedId, kDelayRightId,
                                   kDelayRightSyncedId};
// The modulation knobs that the effect, the LFO sync and mod power show, hide, move or dim.
constexpr int32_t kModulationKnobs[] = {kModCutoffId, kModIntensityId, kModDepthId, kModRateId,
                                        kModSyncedRateId};

// Each test opens the panel at one of the scales given at the end of the file. Panel, controls,
// listener and look come from PanelFixture.
class MainPanelLayout : public PanelFixture, public ::testing::WithParamInterface<float>
{
protected:
    void SetUp() override { openPanel(GetParam()); }

    // The tags whose knob container is visible. A set lets a whole visibility state be compared in
    // one check, whatever the order of the tags.
    std::set<int32_t> visibleKnobs(std::span<const int32_t> tags) const
    {
        std::set<int32_t> visible;
        for (const int32_t tag : tags)
            if (panel->knobContainer(tag)->isVisible())
                visible.insert(tag);
        return visible;
    }

    bool sliderVisible(int32_t tag) const { return panel->sliderContainer(tag)->isVisible(); }
    // Positions are nominal, not scaled, so the same expected coordinates hold at every scale.
    Kit::CPoint knobAt(int32_t tag) const { return nominalTopLeft(*panel->knobContainer(tag)); }
    Kit::CView* boundControl(int32_t tag) const { return controls.at(tag); }
};

TEST_P(MainPanelLayout, BindsEveryParameterControlButPowerUnderItsControlId)
{
    // Every id below the limit is expected to be bound except those listed, which include power.
    std::set<int32_t> expected;
    for (int32_t id = 0; id < static_cast<int32_t>(kDelayControlIdLimit); ++id)
        expected.insert(id);
    for (const int32_t absent :
         {6, 20, 25, 26, 27, 28, 33, 35, 40, 41, 42, 43, 44, 47, 49, 50, 51, 52})
        expected.erase(absent);
    std::set<int32_t> bound;
    for (const auto& [tag, control] : controls)
    {
        EXPECT_EQ(control->getTag(), tag);
        // Every control must report to the fixture's listener and lie inside the panel, so its
        // events reach the editor.
        EXPECT_EQ(control->getListener(), &listener);
        EXPECT_TRUE(control->isChildOf(panel)) << tag;
        bound.insert(tag);
    }
    EXPECT_EQ(bound, expected);
}

struct DelayCase
{
    bool linked;
    bool leftSynced;
    bool rightSynced;
    // The delay knobs that should show; leftAt is the left knob's nominal top left, and strip is
    // the skin image it uses.
    std::set<int32_t> visible;
    Kit::CPoint leftAt;
    const char* strip;
};

TEST_P(MainPanelLayout, DelaySectionFollowsLinkAndSync)
{
    // Taken before any update so that unlinking can be checked to restore exactly the tooltip the
    // panel was built with.
    const std::string builtTooltip =
        panel->knobContainer(kDelayLeftId)->getKnob()->getTooltipText();
    const DelayCase cases[] = {
        {true, true, true, {kDelayLeftSyncedId}, {70, 122}, "KNOB_145"},
        {true, false, true, {kDelayLeftId}, {70, 122}, "KNOB_145"},
        {false, false, true, {kDelayLeftId, kDelayRightSyncedId}, {24, 160}, "KNOB_114"},
        {false, true, false, {kDelayLeftSyncedId, kDelayRightId}, {24, 160}, "KNOB_114"},
        {false, false, false, {kDelayLeftId, kDelayRightId}, {24, 160}, "KNOB_114"},
        {true, false, false, {kDelayLeftId}, {70, 122}, "KNOB_145"},
    };
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "linked " << c.linked << " left " << c.leftSynced
                                        << " right " << c.rightSynced);
        panel->updateDelaySection(c.linked, c.leftSynced, c.rightSynced);
        EXPECT_EQ(visibleKnobs(kDelayKnobs), c.visible);
        // The right sync button and the divider only make sense with two delays, so linking hides
        // both.
        EXPECT_EQ(boundControl(kSyncRightId)->isVisible(), !c.linked);
        EXPECT_EQ(panel->imageView("DELAY_LINK_DIVIDER")->isVisible(), !c.linked);
        // Both left knobs move and change image together, the hidden one too. A later sync change
        // can then just swap their visibility.
        for (const int32_t tag : {kDelayLeftId, kDelayLeftSyncedId})
        {
            EXPECT_EQ(knobAt(tag).x, c.leftAt.x);
            EXPECT_EQ(knobAt(tag).y, c.leftAt.y);
            const ZDGUIKnob* knob = panel->knobContainer(tag)->getKnob();
            // The knob's frame size must match the strip the layout names, at this scale.
            EXPECT_EQ(knob->getHeightOfOneImage(), look.sizeOf(c.strip).height);
            EXPECT_EQ(knob->getWidth(), look.sizeOf(c.strip).width);
            EXPECT_STREQ(knob->getDisplayName(), c.linked ? "Delay" : "Left Delay");
            if (!c.linked)
            {
                EXPECT_EQ(knob->getTooltipText(), builtTooltip) << "unlinked, as built";
            }
        }
        // The right knobs never move.
        EXPECT_EQ(knobAt(kDelayRightSyncedId).x, 166);
    }
}

TEST_P(MainPanelLayout, FeedbackLinkShowsOneLargeKnob)
{
    const std::string builtTooltip =
        panel->knobContainer(kFeedbackLeftId)->getKnob()->getTooltipText();
    // Linking hides the right knob and its divider. The left knob moves to (370, 122) and gets a
    // tooltip for the shared loop.
    panel->updateFeedbackLink(true);
    EXPECT_FALSE(panel->knobContainer(kFeedbackRightId)->isVisible());
    EXPECT_FALSE(panel->imageView("FEEDBACK_LINK_DIVIDER")->isVisible());
    EXPECT_EQ(knobAt(kFeedbackLeftId).x, 370);
    EXPECT_EQ(knobAt(kFeedbackLeftId).y, 122);
    EXPECT_STREQ(panel->knobContainer(kFeedbackLeftId)->getKnob()->getTooltipText(),
                 "Controls how much signal is sent back into the feedback loop.");
    // Unlinking puts back the position, the smaller strip and the tooltip the panel was built
    // with.
    panel->updateFeedbackLink(false);
    EXPECT_TRUE(panel->knobContainer(kFeedbackRightId)->isVisible());
    EXPECT_EQ(knobAt(kFeedbackLeftId).x, 324);
    EXPECT_EQ(knobAt(kFeedbackLeftId).y, 160);
    EXPECT_EQ(panel->knobContainer(kFeedbackLeftId)->getKnob()->getHeightOfOneImage(),
              look.sizeOf("KNOB_114").height);
    EXPECT_EQ(panel->knobContainer(kFeedbackLeftId)->getKnob()->getTooltipText(), builtTooltip);
}

struct EffectCase
{
    float value;
    std::set<int32_t> visibleKnobs;
    bool resonance;
    bool notch;
    double depthX;
    double rateX;
};

TEST_P(MainPanelLayout, ModEffectShowsItsControlsAndMovesDepthAndRate)
{
    // CHORUS before LPF: the rate and depth knobs must come back.
    const EffectCase cases[] = {
        {0.8f, {kModDepthId, kModRateId, kModSyncedRateId}, false, false, 1173, 1323},
        {0.0f, {kModCutoffId, kModDepthId, kModRateId, kModSyncedRateId}, true, false, 1248, 1383},
        {0.2f, {kModCutoffId, kModDepthId, kModRateId, kModSyncedRateId}, false, true, 1248, 1383},
        {0.4f, {kModCutoffId, kModDepthId, kModRateId, kModSyncedRateId}, true, false, 1248, 1383},
        {0.6f,
         {kModIntensityId, kModDepthId, kModRateId, kModSyncedRateId},
         false,
         false,
         1248,
         1383},
        {1.0f, {kModDepthId, kModRateId, kModSyncedRateId}, false, false, 1173, 1323},
        // A host's value between two effects shows the nearer one, which is the one playing.
        {0.79f, {kModDepthId, kModRateId, kModSyncedRateId}, false, false, 1173, 1323},
        {0.5f,
         {kModIntensityId, kModDepthId, kModRateId, kModSyncedRateId},
         false,
         false,
         1248,
         1383},
    };
    for (const EffectCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        panel->updateModEffect(c.value);
        EXPECT_EQ(visibleKnobs(kModulationKnobs), c.visibleKnobs);
        EXPECT_EQ(sliderVisible(kModResonanceId), c.resonance);
        EXPECT_EQ(sliderVisible(kModNotchId), c.notch);
        // Both rate knobs move together, so a later LFO sync swap needs no move.
        EXPECT_EQ(knobAt(kModDepthId).x, c.depthX);
        EXPECT_EQ(knobAt(kModRateId).x, c.rateX);
        EXPECT_EQ(knobAt(kModSyncedRateId).x, c.rateX);
        EXPECT_EQ(knobAt(kModDepthId).y, 153);
        // The selector keeps the exact value sent, for 0.79 too; only the layout is snapped.
        EXPECT_FLOAT_EQ(static_cast<Kit::CControl*>(boundControl(kModEffectId))->getValue(),
                        c.value);
    }
}

TEST_P(MainPanelLayout, LfoSyncSwapsTheRateKnobs)
{
    panel->updateLfoSync(true);
    // Exactly one of the two rate knobs shows at a time.
    EXPECT_EQ(visibleKnobs(std::array<int32_t, 2>{kModRateId, kModSyncedRateId}),
              std::set<int32_t>{kModSyncedRateId});
    panel->updateLfoSync(false);
    EXPECT_EQ(visibleKnobs(std::array<int32_t, 2>{kModRateId, kModSyncedRateId}),
              std::set<int32_t>{kModRateId});
}

TEST_P(MainPanelLayout, OutputModeShowsTheWidthOnlyForMidSide)
{
    // Between two modes, the nearer one is playing.
    for (const auto& [value, visible] : {std::pair{0.0f, false},
                                         {0.5f, true},
                                         {1.0f, false},
                                         {0.3f, true},
                                         {0.74f, true},
                                         {0.76f, false}})
    {
        panel->updateOutputMode(value);
        EXPECT_EQ(sliderVisible(kMsWidthId), visible) << value;
    }
}

TEST_P(MainPanelLayout, ModPowerOffDimsDisablesAndSwapsImages)
{
    // Off dims every modulation knob and slider to 0.6 and takes away the mouse, the rings and the
    // fills. The disabled images replace the normal ones, and the selectors are hidden.
    panel->updateModPower(false);
    for (const int32_t tag : kModulationKnobs)
    {
        const ZDGUIKnobContainer* container = panel->knobContainer(tag);
        EXPECT_FLOAT_EQ(container->getAlphaValue(), 0.6f) << tag;
        EXPECT_FALSE(container->getMouseEnabled()) << tag;
        EXPECT_FALSE(container->getKnob()->isRingEnabled()) << tag;
    }
    for (const int32_t tag : {kModResonanceId, kModNotchId})
    {
        EXPECT_FLOAT_EQ(panel->sliderContainer(tag)->getAlphaValue(), 0.6f);
        EXPECT_FALSE(panel->sliderContainer(tag)->getSlider()->isFillEnabled());
    }
    EXPECT_TRUE(panel->getWaveFormView()->isDisabled());
    for (const char* name : {"DISABLED_LFO_BKGD", "DISABLED_BUTTONMODLIST", "DISABLED_BUTTON_LFO",
                             "DISABLED_BUTTONSYNC"})
        EXPECT_TRUE(panel->imageView(name)->isVisible()) << name;
    for (const char* name : {"LFO_BACKGROUND", "BUTTONMODLIST_OFF", "BUTTON_LFO_OFF"})
        EXPECT_FALSE(panel->imageView(name)->isVisible()) << name;
    for (const int32_t tag : {kModEffectId, kModMixId, kLfoWaveId, kLfoSyncId})
        EXPECT_FALSE(boundControl(tag)->isVisible()) << tag;
    // A synced-rate change while off keeps the knobs out of reach.
    panel->updateLfoSync(true);
    EXPECT_FALSE(panel->knobContainer(kModSyncedRateId)->getMouseEnabled());

    // Power on must undo each of these, the knob made synced while off included.
    panel->updateModPower(true);
    for (const int32_t tag : kModulationKnobs)
        EXPECT_TRUE(panel->knobContainer(tag)->getMouseEnabled()) << tag;
    EXPECT_TRUE(panel->imageView("LFO_BACKGROUND")->isVisible());
    EXPECT_FALSE(panel->imageView("DISABLED_LFO_BKGD")->isVisible());
    EXPECT_TRUE(boundControl(kModEffectId)->isVisible());
    EXPECT_FALSE(panel->getWaveFormView()->isDisabled());
}

// 75 %, 100 % and 200 %.
INSTANTIATE_TEST_SUITE_P(Scales, MainPanelLayout, ::testing::Values(0.45f, 0.6f, 1.2f));

// Compares pixels of the panel's slider handles with pixels of the skin images themselves.
class MainPanel : public PanelFixture
{
protected:
    // The colour of the handle's middle pixel.
    Kit::CColor handleColour(int32_t tag) const
    {
        // The middle pixel tells the normal handle from the disabled one without comparing whole
        // bitmaps.
        const Kit::CBitmap* handle = panel->sliderContainer(tag)->getSlider()->getHandle();
        return handle->getPixel(static_cast<int32_t>(handle->getWidth() / 2),
                                static_cast<int32_t>(handle->getHeight() / 2));
    }
    Kit::CColor skinColour(const char* name) const
    {
        // Reads the skin image straight from the look, as the expected colour for a handle.
        const auto bitmap = look.bitmap(name);
        return bitmap->getPixel(static_cast<int32_t>(bitmap->getWidth() / 2),
                                static_cast<int32_t>(bitmap->getHeight() / 2));
    }
};

TEST_F(MainPanel, ReskinWhileModulationIsOffKeepsTheDisabledHandles)
{
    openPanel(0.6f);
    // Power goes off before the reskin, so the reskin must not bring back the normal handles.
    panel->updateModPower(false);
    helper.setColorScheme(3);
    panel->reskin();
    const Kit::CColor disabled = skinColour("DISABLED_SLIDERDOT");
    const Kit::CColor orange = skinColour("SLIDERDOT");
    // The check below means nothing if the two images share a middle colour.
    ASSERT_NE(disabled, orange);
    EXPECT_EQ(handleColour(kModResonanceId), disabled);
    EXPECT_EQ(handleColour(kModNotchId), disabled);
    // The width slider is not part of modulation, so it gets the normal handle and the new colour.
    EXPECT_EQ(handleColour(kMsWidthId), orange);
    EXPECT_EQ(panel->sliderContainer(kMsWidthId)->getSlider()->getFillColor(),
              helper.getColor(false));
    EXPECT_EQ(panel->getWaveFormView()->getWaveColor(), helper.getColor(false));
    // Turning power on after the reskin brings the normal handle back.
    panel->updateModPower(true);
    EXPECT_EQ(handleColour(kModResonanceId), orange);
}

TEST_F(MainPanel, TwoEditorsKeepTheirOwnScaleAndColours)
{
    openPanel(0.6f);
    DelayHelper otherHelper;
    otherHelper.setColorScheme(3);
    // A second panel at scale 1.0 with its own helper and look, bound to a separate control map.
    const ZDGUILook otherLook(1.0f, otherHelper, otherHelper);
    ControlMap otherControls;
    const auto other = Kit::makeOwned<DelayMainPanel>(Kit::CRect(0, 0, 1710, 600), &listener,
                                                      otherLook, otherControls);
    // The second helper changes after its panel was built; the reskin must pick up scheme 4 for
    // that panel only.
    otherHelper.setColorScheme(4);
    other->reskin();
    const ZDGUIKnob* mine = panel->knobContainer(kDiffusionId)->getKnob();
    const ZDGUIKnob* theirs = other->knobContainer(kDiffusionId)->getKnob();
    EXPECT_EQ(theirs->getRingColor(), otherHelper.getColor(false));
    EXPECT_EQ(mine->getRingColor(), helper.getColor(false));
    EXPECT_NE(mine->getRingColor(), theirs->getRingColor());
    // Each panel sizes its knobs by its own scale, 0.6 against 1.0.
    EXPECT_EQ(mine->getWidth(), SkinRegistry::scaledSizeFor("KNOB_114", 0.6f).width);
    EXPECT_EQ(theirs->getWidth(), SkinRegistry::scaledSizeFor("KNOB_114", 1.0f).width);
    EXPECT_EQ(panel->getWaveFormView()->getWaveColor(), helper.getColor(false));
}

TEST_F(MainPanel, StartsWithTheSyncedKnobsAndTheIntensityHiddenAndTheGreyoutOff)
{
    openPanel(0.6f);
    for (const int32_t tag : {kDelayLeftSyncedId, kDelayRightSyncedId, kModIntensityId})
        EXPECT_FALSE(panel->knobContainer(tag)->isVisible()) << tag;
    // Resonance and bandwidth lie on top of each other until the effect is known.
    EXPECT_TRUE(panel->sliderContainer(kModResonanceId)->isVisible());
    EXPECT_TRUE(panel->sliderContainer(kModNotchId)->isVisible());
    // The greyout is shown over the panel, then a knob under it is clicked.
    panel->setGreyoutVisible(true);
    window->click(frameCentreOf(*panel->knobContainer(kDiffusionId)));
    EXPECT_TRUE(listener.events.empty()) << "the greyout must keep clicks from the controls";
}
} // namespace
