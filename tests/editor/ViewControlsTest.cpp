// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DelayControlIds.h"
#include "editor/kit/CFontDesc.h"
#include "editor/views/WrappedText.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUISliderContainer.h"
#include "editor/views/ZDGUITextEdit.h"
#include "editor/views/ZDGUIWaveFormView.h"
#include "tests/editor/PanelFixture.h"
#include "tests/kit/KitTestSupport.h"

#include <algorithm>

namespace
{
using EditorTest::PanelFixture;

// Exercises mouse handling and drawing of the editor's views in a headless window. PanelMouse
// opens the full panel and drives knobs, switches and sliders with drags and clicks. It checks the
// resulting normalized values and the begin, end and value events the listener records by tag.
// ViewDrawing places single views in a small frame, renders it and samples pixels or counts
// non-black ones. These check the knob ring, the slider fill stub and the LFO trail. Free-standing
// tests cover text wrapping, the text entry's focus and keys, and the movie button's notification.
class PanelMouse : public PanelFixture
{
protected:
    void SetUp() override { openPanel(0.6f); }

    Kit::CControl* control(int32_t tag) const { return controls.at(tag); }

    // Press on the control's centre, move up by pixels, release.
    void dragUp(int32_t tag, Kit::CCoord pixels)
    {
        // The drag starts at the control's centre in frame coordinates, because the window takes
        // its points in frame space.
        const Kit::CPoint from = frameCentreOf(*control(tag));
        window->drag(from, {from.x, from.y - pixels});
    }
};

TEST_F(PanelMouse, KnobDragIsOneGestureOverItsDragRange)
{
    // Both knobs start at 0, so each drag's share of its sweep is the final value.
    control(kDiffusionId)->setValueNormalized(0);
    control(kFeedbackLeftId)->setValueNormalized(0);
    dragUp(kDiffusionId, 100);
    dragUp(kFeedbackLeftId, 120);
    // 200 pixels for a full sweep, 240 on the feedback knobs.
    EXPECT_NEAR(control(kDiffusionId)->getValueNormalized(), 0.5f, 0.01f);
    EXPECT_NEAR(control(kFeedbackLeftId)->getValueNormalized(), 0.5f, 0.01f);
    // Each drag is one gesture, from its begin to its end. The diffusion gesture, tag 9, ends
    // before the feedback gesture, tag 1, begins.
    ASSERT_GE(listener.events.size(), 6u);
    EXPECT_EQ(listener.events.front(), "begin:9");
    const auto firstEnd = std::find(listener.events.begin(), listener.events.end(), "end:9");
    ASSERT_NE(firstEnd, listener.events.end());
    EXPECT_EQ(*std::next(firstEnd), "begin:1");
    EXPECT_EQ(listener.events.back(), "end:1");
    // The drag leaves the knob marked as touched.
    EXPECT_TRUE(panel->knobContainer(kDiffusionId)->getKnob()->isTouched());
}

TEST_F(PanelMouse, SwitchesButtonsAndSlidersReportTheirTags)
{
    const Kit::CView* outputMode = control(kOutputModeId);
    const Kit::CRect& box = outputMode->getViewSize();
    // The third of three positions, top to bottom.
    window->click(outputMode->localToFrame({box.getCenter().x, box.bottom - 2}));
    EXPECT_FLOAT_EQ(control(kOutputModeId)->getValueNormalized(), 1.0f);

    // Starting at 1 means a single click must toggle the switch back to 0.
    control(kLinkDelayId)->setValue(1);
    window->click(frameCentreOf(*control(kLinkDelayId)));
    EXPECT_EQ(control(kLinkDelayId)->getValue(), 0);

    // Puts the output mode at 0.5, the MIDSIDE position in the text entry cases, before clicking
    // the mid-side width slider.
    panel->updateOutputMode(0.5f);
    control(kMsWidthId)->setValueNormalized(0);
    const Kit::CView* width = control(kMsWidthId);
    // A click near the slider's right end sets the value close to the top at once, rather than
    // moving it from 0 by a drag.
    window->click(
        width->localToFrame({width->getViewSize().right - 2, width->getViewSize().top + 10}));
    EXPECT_GT(control(kMsWidthId)->getValueNormalized(), 0.9f);

    // Each tag's value event must appear somewhere in the log; their order is not checked.
    for (const char* expected : {"value:3", "value:45", "value:23"})
        EXPECT_NE(std::find(listener.events.begin(), listener.events.end(), expected),
                  listener.events.end())
            << expected;
}

TEST_F(PanelMouse, SwitchedOffModulationTakesNoDrag)
{
    // With modulation power off, the depth knob ignores the drag completely: its value is
    // unchanged and no events are recorded, not even a begin or an end.
    panel->updateModPower(false);
    control(kModDepthId)->setValueNormalized(0.3f);
    dragUp(kModDepthId, 100);
    EXPECT_FLOAT_EQ(control(kModDepthId)->getValueNormalized(), 0.3f);
    EXPECT_TRUE(listener.events.empty());
}

class ViewDrawing : public KitTest::HeadlessFixture
{
protected:
    bool redAt(int32_t x, int32_t y)
    {
        // Renders before every sample, so the pixel shows the latest state; any colour within 60
        // of red counts as red.
        window->render();
        return KitTest::near(window->getImage()->getPixel(x, y), Kit::kRedCColor, 60);
    }
};

TEST_F(ViewDrawing, KnobRingFollowsItsModeAndValue)
{
    openFrame(100, 100);
    // A knob without artwork, 100 pixels high, so one design unit is one pixel.
    auto* knob =
        new ZDGUIKnob(Kit::CRect(0, 0, 100, 100), &listener, 0, 1, 100, nullptr, Kit::kRedCColor);
    // The samples are taken near the arc's start at the lower left, just right of the top, and
    // near the arc's end at the lower right.
    frame->addView(knob);
    const auto check = [&](int32_t mode, float value, bool startDot, bool arcAtTop, bool endDot)
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode << " value " << value);
        knob->setArcMode(mode);
        knob->setValueNormalized(value);
        EXPECT_EQ(redAt(31, 91), startDot);
        EXPECT_EQ(redAt(53, 8), arcAtTop); // a little right of the top
        EXPECT_EQ(redAt(83, 91), endDot);
    };
    // Drawing from the start, a tiny value draws nothing, 0.02 shows the start dot, 0.97 reaches
    // past the top, and 0.998 adds the end dot.
    check(ZDGUIKnob::kArcFromStart, 0.002f, false, false, false);
    check(ZDGUIKnob::kArcFromStart, 0.02f, true, false, false);
    check(ZDGUIKnob::kArcFromStart, 0.97f, true, true, false);
    check(ZDGUIKnob::kArcFromStart, 0.998f, true, true, true);
    // Drawing to the end mirrors this from the other side: 0.001 fills the whole ring, and 0.999
    // leaves it empty.
    check(ZDGUIKnob::kArcToEnd, 0.3f, false, true, true);
    check(ZDGUIKnob::kArcToEnd, 0.98f, false, false, true);
    check(ZDGUIKnob::kArcToEnd, 0.999f, false, false, false);
    check(ZDGUIKnob::kArcToEnd, 0.001f, true, true, true);
    // Drawing from the centre, the middle value draws nothing, and 0.6 draws to the right of the
    // top.
    check(ZDGUIKnob::kArcFromCentre, 0.5f, false, false, false);
    check(ZDGUIKnob::kArcFromCentre, 0.6f, false, true, false);
    // With the ring disabled nothing is drawn, even at a value that showed every sample point
    // before.
    knob->setRingEnabled(false);
    check(ZDGUIKnob::kArcFromStart, 0.998f, false, false, false);
}

TEST_F(ViewDrawing, SliderAtZeroStillShowsAFillStub)
{
    openFrame(200, 40);
    auto* slider =
        new ZDGUISlider(Kit::CRect(0, 0, 200, 40), 1.0f, &listener, 0, {}, 160, nullptr, nullptr);
    slider->setFillColor(Kit::kRedCColor);
    frame->addView(slider);
    slider->setValueNormalized(0);
    // At zero a short stub is still drawn near the left end, but it does not reach x = 17; turning
    // the fill off removes it.
    EXPECT_TRUE(redAt(10, 19));
    EXPECT_FALSE(redAt(17, 19));
    slider->setFillEnabled(false);
    EXPECT_FALSE(redAt(10, 19));
}

TEST_F(ViewDrawing, LfoTrailNearTheCycleStartDoesNotCrossTheView)
{
    openFrame(201, 100);
    auto* wave = new ZDGUIWaveFormView(Kit::CRect(0, 0, 201, 100), 1.0f);
    frame->addView(wave);
    wave->setWaveColor(Kit::kRedCColor);
    // A rising ramp: the end of the cycle at the top right, its start at the bottom left.
    const auto samples = wave->samples();
    // The ramp runs from -1 at the first sample to +1 at the last.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = -1.0 + 2.0 * static_cast<double>(i) / static_cast<double>(samples.size() - 1);
    // A cursor near the cycle start is the case where a trail could wrap from the cycle's end back
    // to its start.
    wave->setCursor(10);
    window->render();
    const Kit::CBitmap& image = *window->getImage();
    // Both ends of the ramp must be drawn: the lower left and the upper right corners.
    EXPECT_GT(KitTest::countPixelsDiffering(image, {0, 60, 30, 100}, Kit::kBlackCColor, 40), 20);
    EXPECT_GT(KitTest::countPixelsDiffering(image, {160, 0, 201, 40}, Kit::kBlackCColor, 40), 20);
    // The full cycle (all zero: a flat line) runs through the middle; a trail line from the
    // end of the cycle back to its start would cross the bands above and below it.
    EXPECT_EQ(KitTest::countPixelsDiffering(image, {60, 30, 140, 45}, Kit::kBlackCColor, 40), 0);
    // The band below the middle line must also stay empty.
    EXPECT_EQ(KitTest::countPixelsDiffering(image, {60, 58, 140, 70}, Kit::kBlackCColor, 40), 0);
    // A disabled view draws nothing anywhere in the frame.
    wave->setDisabled(true);
    window->render();
    EXPECT_EQ(
        KitTest::countPixelsDiffering(*window->getImage(), {0, 0, 201, 100}, Kit::kBlackCColor, 40),
        0);
}

TEST(WrappedTextLines, BreakAtSpacesAndNeverInsideAWord)
{
    const auto font = Kit::makeOwned<Kit::CFontDesc>("Arial", 20);
    const Kit::CCoord word = font->getStringWidth("preset");
    // A width of 2.5 words fits two words and their spaces but not a third word, so the third
    // moves to a new line, and each broken line keeps its trailing space.
    EXPECT_EQ(WrappedText::wrap("preset preset preset", *font, word * 2.5, false),
              "preset preset \npreset");
    // A first word too wide for the field leaves an empty first line and stays whole.
    EXPECT_EQ(WrappedText::wrap("unbreakableword next", *font, word, false),
              "\nunbreakableword \nnext");
    // A lone word that is too wide still gets the empty first line.
    EXPECT_EQ(WrappedText::wrap("unbreakableword", *font, word, false), "\nunbreakableword");
    EXPECT_EQ(WrappedText::wrap("short", *font, word * 3, false), "short");
    // Line breaks already in the text start a new measurement when kept.
    EXPECT_EQ(WrappedText::wrap("preset preset\npreset preset", *font, word * 2.5, true),
              "preset preset\npreset preset");
}

TEST_F(ViewDrawing, TextEntryTakesFocusOnAnyClickAndClaimsEveryKey)
{
    openFrame(200, 30);
    auto* entry = new ZDGUITextEdit(Kit::CRect(0, 0, 200, 30));
    entry->setFont(Kit::makeOwned<Kit::CFontDesc>("Arial", 14));
    frame->addView(entry);
    // A right click also starts editing.
    window->click({50, 15}, Kit::kRButton);
    EXPECT_TRUE(entry->isEditing());
    Kit::CKeyCode letter{U'x', Kit::VKEY_NONE, 0};
    // The letter is returned as handled and enters the text; the arrow returns 0 and leaves the
    // text as "x".
    EXPECT_EQ(entry->onKeyDown(letter), 'x');
    Kit::CKeyCode arrow{0, Kit::VKEY_UP, 0};
    EXPECT_EQ(entry->onKeyDown(arrow), 0);
    EXPECT_EQ(entry->getEditedText(), "x");
}

TEST_F(ViewDrawing, MovieButtonNotifiesOnPressWithItsValueUnchanged)
{
    openFrame(50, 50);
    auto* button = new ZDGUIMovieButton(Kit::CRect(0, 0, 50, 50), &listener, 1114, nullptr);
    frame->addView(button);
    // The press sends one value event carrying the button's tag, while the button's own value
    // stays 0.
    window->click({25, 25});
    EXPECT_EQ(listener.events, std::vector<std::string>{"value:1114"});
    EXPECT_EQ(button->getValue(), 0);
}
} // namespace
