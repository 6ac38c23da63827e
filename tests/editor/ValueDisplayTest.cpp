// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/display/ValueDisplay.h"
#include "core/DelayControlIds.h"
#include "core/StereoDelayPlugIn.h"
#include "editor/display/ControlValueMapping.h"
#include "editor/display/ValueText.h"
#include "editor/kit/CVSTGUITimer.h"
#include "editor/views/ZDGUIScoreboardDisplay.h"
#include "editor/views/ZDGUISlider.h"
#include "tests/editor/PanelFixture.h"

#include <vector>

namespace
{
using EditorTest::PanelFixture;

// Tests both the texts of the value display and its timing. ValueTexts opens a panel, sets a bound
// control to a plain value through ControlValueMapping, and reads the value and caption that
// ValueText::of builds; switches and buttons give no text. DisplayTiming attaches a ValueDisplay
// to a scoreboard view and drives it from a repeating 50 ms kit timer, whose Ticker forwards each
// timer message to tick. The tests advance the headless window's clock by hand and follow a value
// shown at once, held after startFadeOut, faded out, and replaced by the preset name fading back
// in.
class ValueTexts : public PanelFixture
{
protected:
    void SetUp() override { openPanel(0.6f); }

    // The display texts of a bound control set to a plain value.
    std::optional<ValueText> textAt(int32_t tag, float plain)
    {
        const ControlRecord* record = plugIn.findControlById(tag);
        Kit::CControl* control = controls.at(tag);
        // Maps the plain value to 0..1 with the record's own mapping, so the text comes from the
        // same value the panel would hold, for example Input Gain at -6.5 dB.
        control->setValueNormalized(ControlValueMapping::normalizedValue(*record, plain));
        // Gives no value for controls that have no display text, which the switch and button test
        // relies on.
        return ValueText::of(*control, *record);
    }

    StereoDelayPlugIn plugIn;
};

TEST_F(ValueTexts, ShowTheValueWithItsUnitOrNoteLabelAndTheCaption)
{
    struct Case
    {
        int32_t tag;
        float plain;
        const char* value;
        const char* caption;
    };
    // At these range ends the value reads Off, while one step inside shows the number with its
    // unit. Synced delays show a note length chosen by index, and 499.6 ms is rounded to 500 ms.
    const Case cases[] = {
        {kHighCutId, 20000, "Off", "High Cut"},
        {kHighCutId, 19999, "19999 Hz", "High Cut"},
        {kLowCutId, 10, "Off", "Low Cut"},
        {kLowCutId, 11, "11 Hz", "Low Cut"},
        {kSleepId, -120, "Off", "Bypass Threshold"},
        {kSleepId, -60, "-60 dB", "Bypass Threshold"},
        {kModRateId, 1.25f, "1.25 Hz", "LFO Rate"},
        {kFeedbackLeftId, 33.3f, "33.3 %", "Left Feedback"},
        {kInputGainId, -6.5f, "-6.5 dB", "Input"},
        {kDelayLeftId, 499.6f, "500 ms", "Left Delay"},
        {kDelayLeftSyncedId, 9, "1/8", "Left Delay"},
        {kDelayRightSyncedId, 29, "4/1T", "Right Delay"},
        {kModSyncedRateId, 12, "1/4", "LFO Rate"},
        {kGateId, 3, "3", "Gate Cycles"},
        {kModCutoffId, 1000, "1000 Hz", "Frequency Cutoff"},
        {kMsWidthId, 150, "150 %", "Mid-Side Width"},
        {kModResonanceId, 2.5f, "2.5 ", "Filter Resonance"},
        {kModNotchId, 700, "700 Hz", "Notch Bandwidth"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.tag << " at " << c.plain);
        const auto text = textAt(c.tag, c.plain);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->value, c.value);
        EXPECT_EQ(text->caption, c.caption);
    }
}

TEST_F(ValueTexts, ShowNothingForSwitchesAndButtons)
{
    for (const int32_t tag : {kOutputModeId, kModEffectId, kLinkDelayId, kSyncLeftId})
        EXPECT_FALSE(textAt(tag, 1)) << tag;
}

// The display driven by a 50 ms kit timer on the headless window's explicit clock.
class DisplayTiming : public KitTest::HeadlessFixture
{
protected:
    class Ticker : public Kit::CBaseObject
    {
    public:
        explicit Ticker(ValueDisplay& display) : display(display) {}
        Kit::CMessageResult notify(Kit::CBaseObject*, const char* message) override
        {
            // Compares the message pointer itself, so only the timer's own message constant causes
            // a tick; any other notification is acknowledged and does nothing.
            if (message == Kit::CVSTGUITimer::kMsgTimer)
                display.tick();
            return Kit::kMessageNotified;
        }

    private:
        ValueDisplay& display;
    };

    void SetUp() override
    {
        openFrame(620, 90);
        // The fixture keeps only this raw pointer to the view it hands to the frame.
        view = new ZDGUIScoreboardDisplay(Kit::CRect(0, 0, 620, 90), look);
        frame->addView(view);
        valueDisplay.attach(view);
        valueDisplay.setPresetName("Warm Tape");
        // A repeating 50 ms timer that notifies the ticker, and through it the display, each time
        // the window's clock passes another 50 ms.
        timer = Kit::makeOwned<Kit::CVSTGUITimer>(&ticker, 50, true);
        knob = Kit::makeOwned<ZDGUIKnob>(Kit::CRect(0, 0, 10, 10), nullptr, kDryWetId, 1, 10,
                                         nullptr, Kit::kWhiteCColor);
        knob->setUnitsSuffix(" %");
        knob->setDisplayName("Dry / Wet");
        // This value is what the display shows for the knob in the tests below: 25.0 %.
        knob->setValueNormalized(0.25f);
    }
    void TearDown() override
    {
        // Stops the repeating timer before the base fixture's own teardown runs.
        timer->stop();
        KitTest::HeadlessFixture::TearDown();
    }

    // The main line's alpha after each of count ticks of 50 ms.
    std::vector<int> alphasOverTicks(int count)
    {
        std::vector<int> alphas;
        for (int i = 0; i < count; ++i)
        {
            // Each 50 ms step fires the timer once, so each recorded alpha comes from exactly one
            // tick.
            window->advanceTimeMs(50);
            alphas.push_back(view->getMainAlpha());
            // The caption line fades together with the main line on every tick.
            EXPECT_EQ(view->getTopAlpha(), view->getMainAlpha());
        }
        return alphas;
    }

    DelayHelper helper;
    ZDGUILook look{0.6f, helper, helper};
    StereoDelayPlugIn plugIn;
    ValueDisplay valueDisplay;
    Ticker ticker{valueDisplay};
    ZDGUIScoreboardDisplay* view = nullptr;
    Kit::SharedPointer<Kit::CVSTGUITimer> timer;
    Kit::SharedPointer<ZDGUIKnob> knob;
};

TEST_F(DisplayTiming, HoverShowsAtOnceThenLingersFadesOutAndThePresetFadesIn)
{
    valueDisplay.showControlValue(knob, plugIn.findControlById(kDryWetId));
    EXPECT_EQ(view->getMainText(), "25.0 %");
    EXPECT_EQ(view->getTopText(), "Dry / Wet");
    EXPECT_EQ(view->getMainAlpha(), 255);
    // Without startFadeOut a hovered value stays at full alpha.
    EXPECT_EQ(alphasOverTicks(3), (std::vector<int>{255, 255, 255}));

    valueDisplay.startFadeOut();
    // After startFadeOut the value lingers for 50 ticks, 2.5 s, at full alpha with its text
    // unchanged.
    const std::vector<int> lingering = alphasOverTicks(50);
    EXPECT_EQ(lingering, std::vector<int>(50, 255));
    EXPECT_EQ(view->getMainText(), "25.0 %");
    // The fade drops 30 on the first tick, from 255 to 225, then 25 per tick to 0; by then the
    // preset name has replaced the value and the caption is empty.
    EXPECT_EQ(alphasOverTicks(10), (std::vector<int>{225, 200, 175, 150, 125, 100, 75, 50, 25, 0}));
    EXPECT_EQ(view->getMainText(), "Warm Tape");
    EXPECT_EQ(view->getTopText(), "");
    // The preset name fades in from 50 in steps of 25 and stays at 255 once it reaches the top.
    EXPECT_EQ(alphasOverTicks(10),
              (std::vector<int>{50, 75, 100, 125, 150, 175, 200, 225, 255, 255}));
}

TEST_F(DisplayTiming, AfterAnOpenTheBurstOfUpdatesShowsNoValueUntilTheNextTick)
{
    // While holding after an open, a value update changes nothing on screen, so the burst of
    // updates at open time is not shown; a single tick ends the hold.
    valueDisplay.holdAndShowPreset();
    valueDisplay.showControlValue(knob, plugIn.findControlById(kDryWetId));
    EXPECT_EQ(view->getMainText(), "Warm Tape");
    window->advanceTimeMs(50);
    EXPECT_FALSE(valueDisplay.isHolding());
    EXPECT_EQ(view->getMainText(), "Warm Tape");
    EXPECT_EQ(view->getMainAlpha(), 255);
    valueDisplay.showControlValue(knob, plugIn.findControlById(kDryWetId));
    EXPECT_EQ(view->getMainText(), "25.0 %");
}

TEST_F(DisplayTiming, TempoShowsAtOnceAndFadesLikeALeftValue)
{
    valueDisplay.showTempo(128.5);
    EXPECT_EQ(view->getMainText(), "128.50");
    EXPECT_EQ(view->getTopText(), "Tempo");
    // No startFadeOut is called: the tempo starts lingering at once, so the tick after the 50th
    // begins the fade at 225.
    alphasOverTicks(50);
    EXPECT_EQ(view->getMainAlpha(), 255);
    EXPECT_EQ(alphasOverTicks(1), std::vector<int>{225});
}

TEST_F(DisplayTiming, AModifiedPresetNameShowsWhenTheDisplayReturnsToIt)
{
    valueDisplay.showControlValue(knob, plugIn.findControlById(kDryWetId));
    // A quiet rename stores the new name without replacing the value now shown; it appears only
    // when the display returns to the preset.
    valueDisplay.setPresetNameQuietly("Warm Tape*");
    EXPECT_EQ(view->getMainText(), "25.0 %");
    valueDisplay.startFadeOut();
    // 60 ticks cover the 50-tick linger and the 10-tick fade-out.
    alphasOverTicks(60);
    EXPECT_EQ(view->getMainText(), "Warm Tape*");
}

TEST_F(DisplayTiming, UnknownControlsAndRecordsLeaveTheDisplayAlone)
{
    valueDisplay.showControlValue(nullptr, plugIn.findControlById(kDryWetId));
    valueDisplay.showControlValue(knob, nullptr);
    // A plain CControl, like the null control and the null record before it, leaves the preset
    // name showing.
    auto button = Kit::makeOwned<Kit::CControl>(Kit::CRect(0, 0, 5, 5), nullptr, kLinkDelayId);
    valueDisplay.showControlValue(button, plugIn.findControlById(kLinkDelayId));
    EXPECT_EQ(view->getMainText(), "Warm Tape");
}
} // namespace
