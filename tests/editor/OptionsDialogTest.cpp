// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog and the per-user preferences file, driven by clicks on a headless editor,
// with the user's folders in the test program's temporary home.
#include "EditorFixture.h"

#include "editor/kit/CTextLabel.h"
#include "editor/views/DelayMainPanel.h"
#include "editor/views/DelayOptionsDialog.h"
#include "editor/views/DelayOptionsRow.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUIOnOffButton.h"
#include "editor/views/ZDGUIWaveFormView.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using EditorTest::OpenEditor;

// Builds the path from XDG_CONFIG_HOME on every call, so it follows whatever home the test program
// set; SetUp and every test read and write this one file.
std::filesystem::path prefsFile()
{
    // Every test program runs with its per-user folders in a temporary home.
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "ZarnikDale" / "MurmexDelay" /
           "Prefs.User.txt";
}

// Reads in binary mode so the CRLF line ends the editor writes reach the comparisons unchanged.
std::string contentsOf(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates the folders first because SetUp only removes the file and a fresh temporary home may not
// hold them; the text is written byte for byte, so a test chooses LF or CRLF endings itself.
void writePrefs(const std::string& text)
{
    std::filesystem::create_directories(prefsFile().parent_path());
    std::ofstream(prefsFile(), std::ios::binary) << text;
}

class OptionsDialog : public ::testing::Test
{
protected:
    // Each test starts with no preferences file, which the first check of
    // OpeningAndClosingWriteTheFileWhichTheNextEditorReads relies on; the folders are left in
    // place.
    void SetUp() override { std::filesystem::remove(prefsFile()); }

    // On a null view the ASSERT ends only this helper, not the test; the centre is converted from
    // the view's own coordinates to the frame's before the click.
    static void clickCentre(OpenEditor& fixture, Kit::CView* view)
    {
        ASSERT_NE(view, nullptr);
        fixture.window().click(view->localToFrame(view->getViewSize().getCenter()));
    }
    // Looked up on every call because a colour scheme change rebuilds the views and replaces the
    // dialog, so a stored pointer would go stale.
    static DelayOptionsDialog* dialogOf(const OpenEditor& fixture)
    {
        return fixture.editor->getViews().optionsDialog;
    }
    static std::string shownValue(const OpenEditor& fixture, int32_t row)
    {
        return dialogOf(fixture)->getRow(row)->getValueLabel()->getText();
    }
    // Opening the dialog is also what first writes the preferences file.
    static void openOptions(OpenEditor& fixture)
    {
        clickCentre(fixture, fixture.editor->getViews().optionsButton);
        ASSERT_TRUE(dialogOf(fixture)->isVisible());
    }
};
} // namespace

TEST_F(OptionsDialog, ArrowsWrapAroundInBothDirectionsAndApplyAtOnce)
{
    OpenEditor fixture;
    openOptions(fixture);
    DelayOptionsDialog* dialog = dialogOf(fixture);
    // Row 0 goes to its lowest value and row 3 to 4, its highest, so each of the first presses
    // below crosses a wrap.
    dialog->setOptions({{0, 0}, {3, 4}});

    // Arrow true steps the value down: from 0 it wraps to 5, the last size, shown as 200% and
    // stored as 5.
    clickCentre(fixture, dialog->getRow(0)->getArrow(true));
    EXPECT_EQ(shownValue(fixture, 0), "200%");
    EXPECT_FLOAT_EQ(fixture.editor->getDefaultScale(), 1.2f) << "twice the size of 100%";
    EXPECT_EQ(dialog->getOptions().at(0), 5);

    // Arrow false steps up: from 4 it wraps to 0, shown one higher as "1", with the overlay fully
    // transparent; each step above that adds 0.02 of alpha.
    clickCentre(fixture, dialog->getRow(3)->getArrow(false));
    EXPECT_EQ(shownValue(fixture, 3), "1");
    EXPECT_FLOAT_EQ(fixture.editor->getViews().brightnessOverlay->getAlphaValue(), 0.0f);
    clickCentre(fixture, dialog->getRow(3)->getArrow(false));
    EXPECT_EQ(shownValue(fixture, 3), "2");
    EXPECT_FLOAT_EQ(fixture.editor->getViews().brightnessOverlay->getAlphaValue(), 0.02f);

    // Tooltips and LFO animation: two choices, so each press flips and hides or shows.
    clickCentre(fixture, dialog->getRow(1)->getArrow(false));
    EXPECT_EQ(shownValue(fixture, 1), "Off");
    EXPECT_FALSE(fixture.editor->getViews().tooltipLine->isVisible());
    // Row 2 at 0 shows the waveform; one step either way reaches 1, Off, and the next press brings
    // it back.
    clickCentre(fixture, dialog->getRow(2)->getArrow(true));
    EXPECT_EQ(shownValue(fixture, 2), "Off");
    EXPECT_FALSE(fixture.editor->getViews().mainPanel->getWaveFormView()->isVisible());
    clickCentre(fixture, dialog->getRow(2)->getArrow(true));
    EXPECT_TRUE(fixture.editor->getViews().mainPanel->getWaveFormView()->isVisible());
}

TEST_F(OptionsDialog, OpeningAndClosingWriteTheFileWhichTheNextEditorReads)
{
    {
        OpenEditor fixture;
        // SetUp removed the file, and creating the editor alone does not write it.
        EXPECT_FALSE(std::filesystem::exists(prefsFile())) << "no file before the dialog opens";
        openOptions(fixture);
        // One key:value line per row in CRLF form, rows 0 to 4 in order; row 0 holds 1, which is
        // 100%.
        EXPECT_EQ(contentsOf(prefsFile()), "0:1\r\n1:0\r\n2:0\r\n3:0\r\n4:0\r\n")
            << "the first file holds what a new user sees: 100 %";
        DelayOptionsDialog* dialog = dialogOf(fixture);
        // From the defaults: size 1 steps up to 2 (125%), tooltips 0 to 1 (Off), and brightness 0
        // wraps down to 4 (shown as 5).
        clickCentre(fixture, dialog->getRow(0)->getArrow(false));
        clickCentre(fixture, dialog->getRow(1)->getArrow(false));
        clickCentre(fixture, dialog->getRow(3)->getArrow(true));
        clickCentre(fixture, dialog->getCloseButton());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(contentsOf(prefsFile()), "0:2\r\n1:1\r\n2:0\r\n3:4\r\n4:0\r\n");
    }
    // Opened after the first editor is destroyed, so it learns the settings only through the file.
    OpenEditor next;
    // Scale grows in proportion to the percentage: 100% is 0.6, so 125% gives 0.75.
    EXPECT_FLOAT_EQ(next.editor->getScale(), 0.75f) << "\"125%\" opens the next editor";
    EXPECT_EQ(shownValue(next, 0), "125%");
    EXPECT_EQ(shownValue(next, 3), "5");
    EXPECT_FALSE(next.editor->getViews().tooltipLine->isVisible());
    // Brightness 4 gives 4 × 0.02 = 0.08 of alpha.
    EXPECT_FLOAT_EQ(next.editor->getViews().brightnessOverlay->getAlphaValue(), 0.08f);
}

TEST_F(OptionsDialog, KeyTextsDoNotMatterOnlyTheLinePositions)
{
    // LF endings and letters for keys: each line's position picks the row, and the number after
    // the colon gives the value.
    writePrefs("a:2\nb:0\nc:1\nd:4\ne:3\n");
    OpenEditor fixture;
    EXPECT_FLOAT_EQ(fixture.editor->getScale(), 0.75f);
    EXPECT_EQ(shownValue(fixture, 0), "125%");
    EXPECT_EQ(shownValue(fixture, 1), "On");
    EXPECT_EQ(shownValue(fixture, 2), "Off");
    EXPECT_EQ(shownValue(fixture, 3), "5");
    // The fifth line's 3 sets the scheme and selects swatch 3.
    EXPECT_EQ(fixture.editor->getHelper().getColorScheme(), 3);
    EXPECT_EQ(dialogOf(fixture)->getSwatch(3)->getValue(), 1.0f);
    EXPECT_FALSE(fixture.editor->getViews().mainPanel->getWaveFormView()->isVisible());
    EXPECT_FLOAT_EQ(fixture.editor->getViews().brightnessOverlay->getAlphaValue(), 0.08f);
    // One tick runs the rebuild that the read scheme asked for; afterwards none may still be
    // queued.
    fixture.tick();
    EXPECT_FALSE(fixture.editor->isRebuildPending()) << "a read scheme rebuilds once, not forever";
}

TEST_F(OptionsDialog, AShortFileIsRewrittenFromTheDialogAndNotApplied)
{
    writePrefs("0:1\r\n1:1\r\n2:1\r\nno colon\r\n");
    OpenEditor fixture;
    EXPECT_EQ(contentsOf(prefsFile()), "0:1\r\n1:0\r\n2:0\r\n3:0\r\n4:0\r\n");
    EXPECT_TRUE(fixture.editor->getViews().tooltipLine->isVisible());
}

TEST_F(OptionsDialog, ASwatchSelectsLikeARadioButtonAndSurvivesTheRebuild)
{
    OpenEditor fixture;
    openOptions(fixture);
    // Swatch 8 selects colour scheme 2, yet the file stores the swatch index, 8.
    clickCentre(fixture, dialogOf(fixture)->getSwatch(8));
    EXPECT_EQ(fixture.editor->getHelper().getColorScheme(), 2);
    // The tick performs the rebuild, which replaces the dialog, hence the fresh lookup.
    fixture.tick();
    DelayOptionsDialog* rebuilt = dialogOf(fixture);
    EXPECT_TRUE(rebuilt->isVisible()) << "the dialog stays open across the scheme's rebuild";
    EXPECT_EQ(fixture.editor->getHelper().getColorScheme(), 2);
    for (int32_t i = 0; i < kSelectableSchemeCount; ++i)
        EXPECT_EQ(rebuilt->getSwatch(i)->getValue(), i == 8 ? 1.0f : 0.0f) << i;

    // Pressing the selected swatch again must not clear it as a toggle would, nor leave a rebuild
    // queued after the tick.
    clickCentre(fixture, rebuilt->getSwatch(8));
    EXPECT_EQ(rebuilt->getSwatch(8)->getValue(), 1.0f) << "pressing the chosen swatch keeps it";
    fixture.tick();
    EXPECT_FALSE(fixture.editor->isRebuildPending());
    EXPECT_EQ(contentsOf(prefsFile()), "0:1\r\n1:0\r\n2:0\r\n3:0\r\n4:8\r\n");
}

TEST_F(OptionsDialog, DeletingTheFileRestoresTheDefaultsExceptAZoomedInstancesSize)
{
    // Row 0 at 5 opens the first editor at 200%, scale 1.2.
    writePrefs("0:5\n1:1\n2:1\n3:4\n4:7\n");
    {
        OpenEditor fixture;
        EXPECT_FLOAT_EQ(fixture.editor->getScale(), 1.2f);
    }
    std::filesystem::remove(prefsFile());
    // An editor opened with an explicit scale keeps it even when no file exists.
    OpenEditor zoomed(0.9);
    EXPECT_FLOAT_EQ(zoomed.editor->getScale(), 0.9f);
    // With neither a file nor an explicit scale: 100%, scale 0.6, scheme 0, tooltips shown.
    OpenEditor fresh;
    EXPECT_FLOAT_EQ(fresh.editor->getScale(), 0.6f);
    EXPECT_EQ(fresh.editor->getHelper().getColorScheme(), 0);
    EXPECT_TRUE(fresh.editor->getViews().tooltipLine->isVisible());
    EXPECT_EQ(shownValue(fresh, 0), "100%");
}
