// SPDX-License-Identifier: GPL-3.0-or-later
// The editor controller with a real plug-in object and headless windows: opening, gestures in
// both directions, A/B, zoom, dialogs, hover, the audio thread's tempo, and two editors side
// by side.
#include "tests/editor/EditorFixture.h"

#include "core/DelayControlIds.h"
#include "editor/kit/COptionMenu.h"
#include "editor/kit/CTextLabel.h"
#include "editor/views/DelayMainPanel.h"
#include "editor/views/ZDGUIKnobContainer.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUIOnOffButton.h"
#include "editor/views/ZDGUIScoreboardDisplay.h"

#include <algorithm>

namespace
{
using EditorTest::OpenEditor;
using Log = std::vector<std::string>;

// The plug-in and the host name a parameter by its position in the plug-in's control list, not by
// the control id the panel tags its knob with. Gestures, host values and getControlValue all use
// this number.
constexpr int32_t kFeedbackRightPosition = 6;

// Returns the plain value the plug-in stores at that position. It is not the 0 to 1 value a
// control shows; the A/B test converts between the two with normalizeControlValue.
float feedbackRightPercent(const OpenEditor& fixture)
{
    return fixture.plugIn().getControlValue(kFeedbackRightPosition);
}

// Link FB is on by default, which hides FB Right: switch it off the way the host would.
void unlinkFeedback(const OpenEditor& fixture)
{
    // indexOfControlId maps a control id to its list position. The setter takes an unsigned
    // position, hence the cast.
    const int32_t position = fixture.editor->indexOfControlId(kLinkFeedbackId);
    // A value of 0 turns the link off. The rebuild test below shows FB Right exactly when this
    // position is 0.
    fixture.plugIn().setNormalizedControlValue(static_cast<uint32_t>(position), 0.0f);
    // Setting the plug-in alone would leave the panel's layout as it was. Telling the editor next,
    // as the host would, makes it show FB Right so the drag below can reach it.
    fixture.editor->parameterChanged(position, 0.0);
}

// Presses at the control's centre in frame coordinates and moves straight up. The drag test
// expects an upward drag to raise the value.
void dragUp(const OpenEditor& fixture, int32_t tag, double pixels)
{
    const Kit::CPoint from = fixture.centreOf(tag);
    fixture.window().drag(from, {from.x, from.y - pixels});
}

// Notifies the editor as a click on the menu would. A size change is only scheduled here; the
// frame changes on the next tick.
void chooseZoomEntry(const OpenEditor& fixture, int32_t entry)
{
    Kit::COptionMenu* menu = fixture.editor->getViews().zoomMenu.get();
    menu->setCurrent(entry);
    fixture.editor->valueChanged(menu);
}

TEST(EditorController, OpensAtTheRememberedScaleWithEveryParameterControlBound)
{
    OpenEditor fixture;
    ASSERT_NE(fixture.editor, nullptr);
    EXPECT_EQ(fixture.editor->getFrame()->getWidth(), 1026);
    EXPECT_EQ(fixture.editor->getFrame()->getHeight(), 504);
    // Opening also asks the host frame for the editor's size, so the first request is already
    // there.
    EXPECT_EQ(fixture.resizeRequests.back(), std::make_pair(1026, 504));
    ASSERT_NE(fixture.control(kFeedbackRightId), nullptr);
    EXPECT_EQ(fixture.control(kPowerId), fixture.editor->getViews().powerButton);
    // The control map is keyed by tag, so a control bound under the wrong id shows up here.
    for (const auto& [tag, control] : fixture.editor->getControlMap())
        EXPECT_EQ(control->getTag(), tag);
    EXPECT_EQ(fixture.editor->getPresetName(), "Init");
}

TEST(EditorController, OpenWithoutAParentWindowBuildsNothing)
{
    // The editor is registered as for a real open, so the null results below come from the missing
    // parent window alone.
    registerDelayEditor();
    StereoDelayPlugIn plugIn;
    // The message is sent with its default fields, which give no parent window.
    GuiMessage message;
    message.code = kGuiMessageOpenEditor;
    EXPECT_EQ(plugIn.guiMessage(&message), nullptr);
    EXPECT_EQ(plugIn.editor, nullptr);
    // With no editor built, a value message must also be answered with null and not reach a
    // window.
    message.code = kGuiMessageValueChanged;
    EXPECT_EQ(plugIn.guiMessage(&message), nullptr);
}

// FB Right has control id 7 at list position 6: the whole gesture names position 6.
TEST(EditorController, AKnobDragIsOneGestureOnTheListPositionAndMarksThePresetOnce)
{
    OpenEditor fixture;
    unlinkFeedback(fixture);
    const float before = feedbackRightPercent(fixture);
    dragUp(fixture, kFeedbackRightId, 40);

    const Log& log = fixture.gestures;
    // At least one set must lie between the begin and the end.
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log.front(), "begin 6");
    EXPECT_EQ(log.back(), "end 6");
    // Every entry between the first and the last must be a set on the same position: one gesture,
    // not one per mouse move.
    EXPECT_TRUE(std::all_of(log.begin() + 1, log.end() - 1,
                            [](const std::string& entry) { return entry == "set 6"; }));
    EXPECT_GT(feedbackRightPercent(fixture), before);
    // The star marks the preset as edited.
    EXPECT_EQ(fixture.plugIn().currentPresetName, "Init*");

    // A second edit must not add a second star.
    dragUp(fixture, kFeedbackRightId, 20);
    EXPECT_EQ(fixture.editor->getPresetName(), "Init*");
}

TEST(EditorController, FollowsTheHostAndIgnoresPositionsThatAreNoControl)
{
    OpenEditor fixture;
    GuiMessage message;
    message.code = kGuiMessageValueChanged;
    // The host addresses FB Right by list position 6, yet the knob that follows is found by its
    // control id.
    message.parameterIndex = kFeedbackRightPosition;
    message.value = 0.25;
    fixture.plugIn().guiMessage(&message);
    EXPECT_FLOAT_EQ(fixture.control(kFeedbackRightId)->getValueNormalized(), 0.25f);

    // These positions lie past the list, are negative, or are expected to map to no control. None
    // may move the knob or start a gesture.
    for (const int32_t position : {36, 50, -1, 100000})
    {
        message.parameterIndex = position;
        fixture.plugIn().guiMessage(&message);
    }
    EXPECT_FLOAT_EQ(fixture.control(kFeedbackRightId)->getValueNormalized(), 0.25f);
    // A value the host sends is not echoed back as an edit.
    EXPECT_TRUE(fixture.gestures.empty());
}

// A host may send any value to an on/off control; the plug-in stores the nearer state, and the
// panel shows that one.
TEST(EditorController, OnOffValuesFromTheHostShowTheStateThePlugInStores)
{
    struct Case
    {
        int32_t tag;
        // The view whose visibility shows which state the control is in.
        int32_t follower; // a knob or button the control shows or hides
        bool followerShownWhenOn;
    };
    // Each link hides its right-hand knob when on; each sync shows its synced knob, and mod power
    // shows the effect selector.
    const Case cases[] = {{kLinkFeedbackId, kFeedbackRightId, false},
                          {kLinkDelayId, kDelayRightId, false},
                          {kSyncLeftId, kDelayLeftSyncedId, true},
                          {kLfoSyncId, kModSyncedRateId, true},
                          {kModPowerId, kModEffectId, true}};
    OpenEditor fixture;
    const DelayMainPanel& panel = *fixture.editor->getViews().mainPanel;
    // The follower is a knob container when there is one, otherwise a button or switch.
    const auto shown = [&panel](int32_t tag)
    {
        const Kit::CView* knob = panel.knobContainer(tag);
        return (knob ? knob : panel.buttonOrSwitch(tag))->isVisible();
    };
    for (const Case& c : cases)
        for (const float value : {1.0f, 0.3f, 0.7f, 0.0f})
        {
            SCOPED_TRACE(testing::Message() << c.tag << " at " << value);
            const int32_t position = fixture.editor->indexOfControlId(c.tag);
            fixture.plugIn().setNormalizedControlValue(static_cast<uint32_t>(position), value);
            fixture.editor->parameterChanged(position, value);
            // The stored plain value is compared with 1 to decide which state is on.
            const bool on = fixture.plugIn().getControlValue(static_cast<uint32_t>(position)) == 1;
            EXPECT_EQ(shown(c.follower), on == c.followerShownWhenOn);
        }
}

TEST(EditorController, ABComparesTwoSettingsAndTheFirstSwitchKeepsTheSound)
{
    OpenEditor fixture;
    unlinkFeedback(fixture);
    auto* ab = fixture.editor->getViews().abButton;
    ASSERT_NE(ab, nullptr);
    const float settingA = feedbackRightPercent(fixture);

    // A and B are equal just after the first switch, so it cannot change the sound.
    fixture.press(ab); // to B: B starts as a copy of A
    EXPECT_EQ(feedbackRightPercent(fixture), settingA);
    EXPECT_EQ(fixture.editor->getSnapshotA(), fixture.editor->getSnapshotB());

    // Only B is edited; A keeps its value.
    dragUp(fixture, kFeedbackRightId, 60);
    const float settingB = feedbackRightPercent(fixture);
    ASSERT_NE(settingB, settingA);

    fixture.press(ab); // back to A
    EXPECT_EQ(feedbackRightPercent(fixture), settingA);
    // Switching back must move the knob as well as the plug-in's value.
    EXPECT_FLOAT_EQ(fixture.control(kFeedbackRightId)->getValueNormalized(),
                    fixture.editor->normalizeControlValue(kFeedbackRightPosition, settingA, true));
    fixture.press(ab); // B again, with its own change
    EXPECT_EQ(feedbackRightPercent(fixture), settingB);
}

TEST(EditorController, CommandButtonsNeitherMarkThePresetNorReachTheHost)
{
    OpenEditor fixture;
    const auto& views = fixture.editor->getViews();
    fixture.press(views.presetsButton);
    EXPECT_TRUE(views.presetsDialog->isVisible());
    // Opening the options dialog closes the presets dialog.
    fixture.press(views.optionsButton); // one dialog at a time
    EXPECT_FALSE(views.presetsDialog->isVisible());
    EXPECT_TRUE(views.optionsDialog->isVisible());
    // A second press on the same button closes its dialog again.
    fixture.press(views.optionsButton);
    EXPECT_FALSE(views.optionsDialog->isVisible());
    fixture.press(views.saveButton);
    EXPECT_TRUE(views.saveDialog->isVisible());
    fixture.press(views.abButton);
    fixture.press(views.productLogo);
    fixture.press(views.resizeButton);
    // The resize button pops up the zoom menu rather than changing the size itself.
    EXPECT_TRUE(views.zoomMenu->isPoppedUp());
    EXPECT_EQ(fixture.editor->getPresetName(), "Init");
    // No command button may open a host gesture.
    EXPECT_TRUE(std::none_of(fixture.gestures.begin(), fixture.gestures.end(),
                             [](const std::string& entry) { return entry.starts_with("begin"); }));
}

// A host records every value it is sent as an edit: opening or rebuilding the window sends none,
// and the rebuilt panel shows the layout the plug-in's values call for.
TEST(EditorController, OpeningAndRebuildingSendNothingAndShowThePlugInsLayout)
{
    OpenEditor fixture;
    // Counts the values the editor has sent to the host. Each one is logged as a "set" entry.
    const auto sentValues = [&fixture]
    {
        return std::count_if(fixture.gestures.begin(), fixture.gestures.end(),
                             [](const std::string& entry) { return entry.starts_with("set"); });
    };
    const auto shown = [&fixture](int32_t tag)
    { return fixture.editor->getViews().mainPanel->knobContainer(tag)->isVisible(); };
    EXPECT_EQ(sentValues(), 0);

    // Each rebuild flips both settings, so the panel cannot pass by keeping its old layout. The
    // first rebuild goes to 200 % with the link off and modulation on; the second goes back to 100
    // % with the link on and modulation off.
    const struct
    {
        int32_t zoomEntry;
        int32_t linkFeedbackPosition;
        int32_t modPowerPosition;
    } rebuilds[] = {{7, 0, 1}, {3, 1, 0}};
    for (const auto& rebuild : rebuilds)
    {
        SCOPED_TRACE(rebuild.zoomEntry);
        for (const auto& [tag, value] : {std::pair{kLinkFeedbackId, rebuild.linkFeedbackPosition},
                                         std::pair{kModPowerId, rebuild.modPowerPosition}})
        {
            const int32_t position = fixture.editor->indexOfControlId(tag);
            // Only the plug-in is changed here, and the editor is not told. The rebuilt panel can
            // only get the layout right by reading the plug-in's values.
            fixture.plugIn().setNormalizedControlValue(static_cast<uint32_t>(position),
                                                       static_cast<float>(value));
        }
        chooseZoomEntry(fixture, rebuild.zoomEntry);
        // The rebuild chosen from the menu happens on this tick.
        fixture.tick();
        EXPECT_EQ(sentValues(), 0);
        EXPECT_EQ(shown(kFeedbackRightId), rebuild.linkFeedbackPosition == 0);
        const Kit::CView* depth = fixture.editor->getViews().mainPanel->knobContainer(kModDepthId);
        // Modulation off dims the depth knob below full opacity; on gives exactly 1.
        EXPECT_EQ(depth->getAlphaValue() == 1.0f, rebuild.modPowerPosition == 1);
    }
}

TEST(EditorController, ZoomRebuildsOnTheNextTickAndTheNextEditorOpensAtThatSize)
{
    OpenEditor fixture;
    // Neither the menu's title entry nor the size already open schedules a rebuild.
    chooseZoomEntry(fixture, 0); // "Resize"
    chooseZoomEntry(fixture, 3); // "100%", the current size
    EXPECT_FALSE(fixture.editor->isRebuildPending());

    chooseZoomEntry(fixture, 7); // "200%"
    EXPECT_TRUE(fixture.editor->isRebuildPending());
    // Until the next tick the frame keeps its old width.
    EXPECT_EQ(fixture.editor->getFrame()->getWidth(), 1026);
    fixture.tick();
    EXPECT_FALSE(fixture.editor->isRebuildPending());
    EXPECT_EQ(fixture.editor->getFrame()->getWidth(), 2052);
    EXPECT_EQ(fixture.editor->getFrame()->getHeight(), 1008);
    EXPECT_EQ(fixture.resizeRequests.back(), std::make_pair(2052, 1008));
    ASSERT_NE(fixture.control(kFeedbackRightId), nullptr);

    // After closing, the plug-in still reports the last zoom. The next editor and a host's size
    // query both get 2052 wide.
    fixture.close();
    GuiMessage query;
    query.code = kGuiMessageQuerySize;
    fixture.plugIn().guiMessage(&query);
    EXPECT_EQ(query.right, 2052);
    ASSERT_NE(fixture.open(), nullptr);
    EXPECT_EQ(fixture.editor->getFrame()->getWidth(), 2052);
}

// Every size is what its label says relative to "100%", and the menu ticks the open size.
TEST(EditorController, EachZoomEntryOpensAtTheSizeItsLabelNames)
{
    const struct
    {
        int32_t entry;
        const char* label;
        int32_t width;
        int32_t height;
    } cases[] = {{2, "75%", 769, 378},   {3, "100%", 1026, 504}, {4, "125%", 1282, 630},
                 {5, "150%", 1539, 756}, {6, "175%", 1795, 882}, {7, "200%", 2052, 1008}};
    OpenEditor fixture;
    for (const auto& c : cases)
    {
        // One fixture walks through every entry. Each size is reached from the previous one, not
        // only from 100 %.
        chooseZoomEntry(fixture, c.entry);
        fixture.tick();
        EXPECT_EQ(fixture.editor->getFrame()->getWidth(), c.width) << c.label;
        EXPECT_EQ(fixture.editor->getFrame()->getHeight(), c.height) << c.label;
        const Kit::COptionMenu& menu = *fixture.editor->getViews().zoomMenu;
        // The menu's current entry must carry the label of the size now open.
        EXPECT_EQ(menu.getEntryTitle(menu.getCurrentIndex()), c.label);
    }
}

// A value the host changed (automation, a restored session, values sent after an open) has
// no mouse leaving its control: it fades back to the preset name like a left one.
TEST(EditorController, AValueTheHostChangedFadesBackToThePresetName)
{
    OpenEditor fixture;
    fixture.tick(); // the hold after opening ends
    const auto& display = *fixture.editor->getViews().display;
    const std::string presetName = display.getMainText();
    // Called straight on the editor, as a host's value is. There is no mouse enter or leave for
    // the display to react to.
    fixture.editor->parameterChanged(kFeedbackRightPosition, 0.25);
    // The display names the changed parameter at once.
    EXPECT_EQ(display.getTopText(), "Right Feedback");
    // Sixty ticks is taken as long enough for the fade to end; the test does not pin its exact
    // length.
    for (int tick = 0; tick < 60; ++tick)
        fixture.tick();
    EXPECT_EQ(display.getMainText(), presetName);
    EXPECT_EQ(display.getTopText(), "");
}

TEST(EditorController, ClosingDuringADragEndsTheGesture)
{
    OpenEditor fixture;
    unlinkFeedback(fixture);
    const Kit::CPoint from = fixture.centreOf(kFeedbackRightId);
    // The left button is held and the mouse moved, but never released, so the gesture is still
    // open.
    fixture.window().mouseDown(from);
    fixture.window().mouseMove({from.x, from.y - 10}, Kit::kLButton);
    ASSERT_FALSE(fixture.gestures.empty());
    EXPECT_EQ(fixture.gestures.front(), "begin 6");
    // Closing must end the open gesture for the host.
    fixture.close();
    EXPECT_EQ(fixture.gestures.back(), "end 6");
    // Exactly one end: closing must not send a second one after the drag's own.
    EXPECT_EQ(std::count(fixture.gestures.begin(), fixture.gestures.end(), "end 6"), 1);
}

TEST(EditorController, HoverShowsTooltipsAndTheMovieButtonsSecondFrame)
{
    OpenEditor fixture;
    const auto& views = fixture.editor->getViews();
    ZDGUIMovieButton* save = views.saveButton;
    // Hover is tested with a mouse move alone, no button pressed, at the button's centre in frame
    // coordinates.
    fixture.window().mouseMove(save->localToFrame(save->getViewSize().getCenter()));
    EXPECT_EQ(views.tooltipLine->getText(), "Save the current settings as a preset.");
    EXPECT_EQ(save->getValue(), 1.0f);
    // A point near the left edge, away from the button. The tooltip clears and the button returns
    // to its first frame.
    fixture.window().mouseMove({2, 400});
    EXPECT_EQ(views.tooltipLine->getText(), "");
    EXPECT_EQ(save->getValue(), 0.0f);
}

TEST(EditorController, AHostTempoAcceptedOnTheAudioThreadShowsOnTheNextTick)
{
    OpenEditor fixture;
    fixture.tick(); // the hold after opening ends
    HostTimeInfo time;
    time.tempo = 133.0;
    HostMessage message;
    message.timeInfo = &time;
    // The time info is only handed over here. The tempo is read when the next block is processed.
    fixture.plugIn().hostMessage(kHostMessageTimeInfo, &message);
    std::vector<float> left(64), right(64);
    float* channels[] = {left.data(), right.data()};
    fixture.plugIn().processBuffers(channels, channels, 2, 64); // the tempo is taken per block
    fixture.tick();
    // The display shows the tempo with two decimals.
    EXPECT_EQ(fixture.editor->getViews().display->getMainText(), "133.00");
    EXPECT_EQ(fixture.editor->getViews().display->getTopText(), "Tempo");
}

TEST(EditorController, EditorsOfOneSizeShareTheDecodedSkinImages)
{
    OpenEditor first;
    OpenEditor second;
    const Kit::CView* firstBackground = first.editor->getViews().background;
    const Kit::CView* secondBackground = second.editor->getViews().background;
    ASSERT_TRUE(firstBackground && secondBackground);
    // Each editor has its own bitmap object, but both wrap one decoded platform bitmap of that
    // size.
    EXPECT_NE(firstBackground->getBackground(), secondBackground->getBackground());
    EXPECT_EQ(firstBackground->getBackground()->getPlatformBitmap(),
              secondBackground->getBackground()->getPlatformBitmap());
}

// Each open editor keeps its own scale and colour scheme.
TEST(EditorController, TwoEditorsInOneProcessKeepTheirOwnSizeAndColours)
{
    OpenEditor first;
    OpenEditor second;
    chooseZoomEntry(first, 7);
    // Only the first editor gets a new zoom and this option. Its colour scheme is expected to
    // become 3.
    first.editor->applyOption(3, 0.0f);
    // Each timer call runs that editor's pending rebuild, if any. The second editor has none, so
    // it must stay at 100 %.
    first.editor->onTimer();
    second.editor->onTimer();

    EXPECT_EQ(first.editor->getFrame()->getWidth(), 2052);
    EXPECT_EQ(first.editor->getHelper().getColorScheme(), 3);
    EXPECT_EQ(second.editor->getFrame()->getWidth(), 1026);
    EXPECT_EQ(second.editor->getScale(), 0.6f);
    EXPECT_EQ(second.editor->getHelper().getColorScheme(), 0);
    EXPECT_NE(first.editor->getViews().display->getMainLabel()->getFontColor(),
              second.editor->getViews().display->getMainLabel()->getFontColor());
}
} // namespace
