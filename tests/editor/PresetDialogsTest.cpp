// SPDX-License-Identifier: GPL-3.0-or-later
// The preset browser, the save dialog and the message box driven by clicks in a headless
// editor, on real preset files in a temporary home folder.
#include "tests/editor/EditorFixture.h"

#include "core/DelayControlIds.h"
#include "editor/kit/CDataBrowser.h"
#include "editor/views/DelayMainPanel.h"
#include "editor/views/ZDGUIMovieButton.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

namespace fs = std::filesystem;
using EditorTest::OpenEditor;

namespace
{

// Binary mode keeps the CRLF line ends, so saved files compare byte for byte.
std::string readWhole(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Creates missing parent folders so presets can be placed under root before the editor has ever
// made it.
void writeWhole(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A temporary home whose documents folder holds the presets root; the editor is opened after
// the environment points there, so the plug-in finds its presets root the way it does for a
// user.
class PresetDialogs : public ::testing::Test
{
protected:
    // mkdtemp fills in the six X characters in place, hence the writable copy in pattern; the
    // variables are set before any editor opens, and moving XDG_CONFIG_HOME as well means each
    // test also starts without a preferences file.
    PresetDialogs()
    {
        std::string pattern = (fs::temp_directory_path() / "murmex-presets-XXXXXX").string();
        home = mkdtemp(pattern.data());
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
        // The presets root the editor is expected to use under the documents folder; tests build
        // their folders here.
        root = home / "Documents/ZarnikDale/MurmexDelay/Presets";
    }
    // The editor is destroyed first, while its folders still exist, and only then is the temporary
    // home removed.
    ~PresetDialogs() override
    {
        fixture.reset();
        unsetenv("XDG_DOCUMENTS_DIR");
        fs::remove_all(home);
    }

    // Every other helper reads through fixture, so a test calls this before any of them; calling
    // it again replaces the open editor.
    StereoDelayVSTGUI& openEditor()
    {
        fixture = std::make_unique<OpenEditor>();
        return *fixture->editor;
    }
    const DelayEditorViews& views() const { return fixture->editor->getViews(); }

    // Fails on a null or hidden view, so a click never silently lands on whatever lies beneath it.
    void click(const Kit::CView* view) const
    {
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        fixture->window().click(view->localToFrame(view->getViewSize().getCenter()));
    }
    // Targets the centre of a cell in the browser's coordinates; unlike click it checks nothing,
    // so empty cells can be clicked too.
    void clickCell(Kit::CDataBrowser* browser, int32_t row, int32_t column) const
    {
        fixture->window().click(
            browser->localToFrame(browser->getCellBounds(row, column).getCenter()));
    }
    // The presets button toggles the browser, so this opens it only when it is closed.
    void openBrowser() const { click(views().presetsButton); }
    void clickPreset(int32_t row, int32_t column) const
    {
        clickCell(views().presetsDialog->getPresetBrowser(), row, column);
    }
    void clickFolder(int32_t row) const
    {
        clickCell(views().presetsDialog->getFolderBrowser(), row, 0);
    }
    // Presses the save button only when the dialog is closed, so after a refused or cancelled save
    // the open dialog is reused with the new fields.
    void saveAs(const std::string& name, const std::string& author = "A",
                const std::string& description = "D") const
    {
        if (!views().saveDialog->isVisible())
            click(views().saveButton);
        views().saveDialog->setFields(name, author, description);
        click(primaryOrSave(views().saveDialog));
    }
    // Returns null when no visible control carries the confirm tag, which click then turns into a
    // failure.
    static const Kit::CView* primaryOrSave(const DelaySavePresetDlg* dialog)
    {
        return findButton(dialog, kTagSaveConfirm);
    }
    // Looks only at direct children and takes the first visible control with the tag; a null
    // result shows the button is hidden or absent.
    static const Kit::CView* findButton(const Kit::CViewContainer* parent, int32_t tag)
    {
        for (int32_t i = 0; i < parent->getNbViews(); ++i)
            if (auto* button = dynamic_cast<const Kit::CControl*>(parent->getView(i));
                button && button->getTag() == tag && button->isVisible())
                return button;
        return nullptr;
    }
    // Reads the plug-in's value rather than the control's, in normalized form, so it compares with
    // the 0 to 1 numbers written in preset files.
    float lowCut() const
    {
        const int32_t index = fixture->editor->indexOfControlId(kLowCutId);
        return fixture->editor->normalizeControlValue(
            index, fixture->plugIn().getControlValue(index), true);
    }
    // Both the visibility and the title must match, since the same dialog serves every message.
    bool messageShows(const std::string& title) const
    {
        return views().genericDialog->isVisible() && views().genericDialog->getTitle() == title;
    }

    fs::path home;
    fs::path root;
    std::unique_ptr<OpenEditor> fixture;
};

// CRLF lines in the order the reader expects: author, description, then one parameter line;
// std::to_string writes six decimals, so 0.25 becomes "0.250000".
std::string presetText(const std::string& author, const std::string& description, float lowCut)
{
    return "Author:" + author + "\r\nDescription:" + description +
           "\r\nLow Cut:5:" + std::to_string(lowCut) + "\r\n";
}
} // namespace

TEST_F(PresetDialogs, TheBrowserListsFoldersAndFillsThePresetGridColumnByColumn)
{
    // Ten presets overfill the first column of the grid, which holds nine rows.
    for (int i = 0; i < 10; ++i)
        writeWhole(root / "Factory" / ("P" + std::to_string(i) + ".txt"), presetText("", "", 0));
    writeWhole(root / "User/Lead.txt", presetText("", "", 0));
    // A file with a different final extension and a folder named like a preset both appear in the
    // list, each with its last extension removed.
    writeWhole(root / "User/Old.txt.bak", presetText("", "", 0));
    fs::create_directories(root / "User/x.txt");
    openEditor();
    openBrowser();

    const DelayPresetsDialog& browser = *views().presetsDialog;
    ASSERT_TRUE(browser.isVisible());
    EXPECT_EQ(browser.folderNames(), (std::vector<std::string>{"Factory", "User"}));
    // The user's own folder comes first, so saving goes there until another one is picked.
    EXPECT_EQ(browser.currentFolder(), "User");
    // Lead.txt, Old.txt.bak and the folder x.txt, listed in name order without their last
    // extension.
    EXPECT_EQ(browser.presetList(), (std::vector<std::string>{"Lead", "Old.txt", "x"}));
    EXPECT_EQ(browser.getPresetCells().cellText(2, 0), "x");

    clickFolder(0);
    EXPECT_EQ(browser.currentFolder(), "Factory");
    // The grid fills downward first: P0 to P8 in column 0, P9 at the top of column 1, and the cell
    // below it empty.
    for (int32_t row = 0; row < 9; ++row)
        EXPECT_EQ(browser.getPresetCells().cellText(row, 0), "P" + std::to_string(row));
    EXPECT_EQ(browser.getPresetCells().cellText(0, 1), "P9");
    EXPECT_EQ(browser.getPresetCells().cellText(1, 1), "");

    // A folder deleted while the editor is open: the next opening lists what remains, and the
    // selection stays on the folder it named.
    clickFolder(1);
    // Factory is removed while User is selected; the next click on the presets button closes the
    // browser and openBrowser opens it again, which rereads the folders.
    fs::remove_all(root / "Factory");
    click(views().presetsButton);
    openBrowser();
    EXPECT_EQ(browser.folderNames(), std::vector<std::string>{"User"});
    EXPECT_EQ(browser.currentFolder(), "User");
    // The selection index follows User to its new row, 0.
    EXPECT_EQ(browser.getFolderCells().selection(), 0u);
    EXPECT_EQ(browser.getFolderCells().cellText(0, 0), "User");
    EXPECT_EQ(browser.getFolderCells().cellText(1, 0), "");
}

TEST_F(PresetDialogs, AClickedPresetLoadsIntoControlsHostAndDialogs)
{
    writeWhole(root / "User/Lead.txt", presetText("Ann", "Bright echo", 0.25f));
    StereoDelayVSTGUI& editor = openEditor();
    // The starting value must differ clearly from the preset's so the load is visible.
    ASSERT_GT(std::fabs(lowCut() - 0.25f), 0.05f);
    openBrowser();
    // Folder 0 is User, the only one.
    clickFolder(0);
    clickPreset(0, 0);

    EXPECT_FALSE(views().genericDialog->isVisible());
    // Low Cut moves in steps: the nearest one to a quarter.
    EXPECT_NEAR(lowCut(), 0.25f, 0.006);
    EXPECT_NEAR(fixture->control(kLowCutId)->getValueNormalized(), 0.25f, 0.006);
    EXPECT_EQ(editor.getPresetName(), "Lead");
    EXPECT_EQ(fixture->plugIn().currentPresetName, "Lead");
    // The description and the author are joined by three line feeds.
    EXPECT_EQ(views().presetsDialog->getDescriptionText(), "Bright echo\n\n\nAnn");
    // Loading also fills the save dialog, so a resave keeps the name, author and description.
    EXPECT_EQ(views().saveDialog->name(), "Lead");
    EXPECT_EQ(views().saveDialog->author(), "Ann");
    EXPECT_EQ(views().saveDialog->description(), "Bright echo");
    EXPECT_TRUE(views().presetsDialog->isVisible());

    // An empty cell changes nothing.
    clickPreset(5, 3);
    EXPECT_FALSE(views().genericDialog->isVisible());
    EXPECT_EQ(editor.getPresetName(), "Lead");
}

TEST_F(PresetDialogs, APresetThatCannotBeReadIsReportedAndChangesNothing)
{
    struct Case
    {
        std::string fileName;
        std::string text;
        std::string message;
    };
    // Listed in name order, so case i sits in row i of the first column.
    const std::vector<Case> cases{
        {"A.txt", "", "Unable to open this preset file. Missing preset author."},
        {"B.txt", "Author:x\r\nNotes: y\r\nLow Cut:5:0.9\r\n",
         "Unable to open this preset file. Missing preset description."},
        // Listed as "C.txt", which names C.txt.txt: no such file.
        {"C.txt.bak", presetText("", "", 0.9f), "Unable to open this preset file."},
    };
    for (const Case& each : cases)
        writeWhole(root / "User" / each.fileName, each.text);
    openEditor();
    const float before = lowCut();
    openBrowser();
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].fileName);
        clickPreset(static_cast<int32_t>(i), 0);
        ASSERT_TRUE(messageShows("Invalid Preset"));
        EXPECT_EQ(views().genericDialog->getMessage(), cases[i].message);
        // Exact equality: a refused file must not touch the value at all.
        EXPECT_EQ(lowCut(), before);
        // The primary button is OK here; dismissing the message leaves the browser open behind it.
        click(views().genericDialog->getPrimaryButton());
        EXPECT_FALSE(views().genericDialog->isVisible());
        // The browser is still open behind the message, so its greyout stays.
        EXPECT_TRUE(views().presetsDialog->isVisible());
        EXPECT_TRUE(views().mainPanel->isGreyoutVisible());
    }
}

TEST_F(PresetDialogs, AFreshInstallSavesIntoANewUserFolderAndAsksBeforeOverwriting)
{
    openEditor();
    // No presets folder exists yet; saving must create root and its User folder.
    ASSERT_FALSE(fs::exists(root));
    saveAs("My Sound", "Ann", "Warm");
    const fs::path saved = root / "User/My Sound.txt";
    ASSERT_TRUE(fs::exists(saved));
    const std::string first = readWhole(saved);
    EXPECT_TRUE(first.starts_with("Author:Ann\r\nDescription:Warm\r\n"));
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 2 + 36);
    // A successful save closes the dialog and takes the saved name as the current preset.
    EXPECT_FALSE(views().saveDialog->isVisible());
    EXPECT_EQ(fixture->editor->getPresetName(), "My Sound");

    // The same name again: Cancel in the question leaves the file and the dialog as they were.
    saveAs("My Sound", "Bob", "Cold");
    ASSERT_TRUE(messageShows("Overwrite Preset?"));
    click(views().genericDialog->getSecondaryButton());
    EXPECT_FALSE(views().genericDialog->isVisible());
    EXPECT_TRUE(views().saveDialog->isVisible());
    EXPECT_EQ(views().saveDialog->author(), "Bob");
    EXPECT_EQ(readWhole(saved), first);

    // The dialog still holds Bob and Cold, so saving again asks again; this time the primary
    // button confirms and the new header replaces the old one.
    click(primaryOrSave(views().saveDialog));
    ASSERT_TRUE(messageShows("Overwrite Preset?"));
    click(views().genericDialog->getPrimaryButton());
    EXPECT_FALSE(views().genericDialog->isVisible());
    EXPECT_FALSE(views().saveDialog->isVisible());
    EXPECT_TRUE(readWhole(saved).starts_with("Author:Bob\r\nDescription:Cold\r\n"));
    // No temporary file is left beside the preset.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "User"), fs::directory_iterator()), 1);
}

TEST_F(PresetDialogs, AFailedWriteKeepsTheOldPresetAndSaysCannotSave)
{
    // An existing preset makes the save ask first, so the write happens only on the question's
    // confirm click.
    writeWhole(root / "User/Keep.txt", presetText("Old", "Good", 0.5f));
    const std::string old = readWhole(root / "User/Keep.txt");
    openEditor();
    saveAs("Keep");
    ASSERT_TRUE(messageShows("Overwrite Preset?"));

    // A file size limit makes the write fail halfway, even for root.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit tiny = previous;
    tiny.rlim_cur = 16;
    setrlimit(RLIMIT_FSIZE, &tiny);
    click(views().genericDialog->getPrimaryButton());
    // The limit and handler are restored right after the click, so the reads below and the
    // teardown are not limited.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(messageShows("Cannot Save"));
    EXPECT_EQ(views().genericDialog->getMessage(),
              "Unable to save this preset file. Please check folder permissions.");
    // Only the new OK shows: the question's two buttons are hidden.
    EXPECT_EQ(views().genericDialog->getSecondaryButton(), nullptr);
    // The overwrite confirm button is gone from the message as well.
    EXPECT_EQ(findButton(views().genericDialog, kTagOverwriteConfirm), nullptr);
    // The old file is untouched, and nothing else, such as a partial file, is left in the folder.
    EXPECT_EQ(readWhole(root / "User/Keep.txt"), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "User"), fs::directory_iterator()), 1);
    // The save dialog stays open so the user can try again.
    EXPECT_TRUE(views().saveDialog->isVisible());
}

TEST_F(PresetDialogs, AFolderThatDisappearedIsNotCreatedAgain)
{
    fs::create_directories(root / "Mine");
    fs::create_directories(root / "User");
    openEditor();
    openBrowser();
    // Mine sorts before User, so row 0 selects it as the save target.
    clickFolder(0);
    ASSERT_EQ(views().presetsDialog->currentFolder(), "Mine");
    // Removed after it was selected; the save then reports Cannot Save instead of recreating the
    // folder.
    fs::remove_all(root / "Mine");
    saveAs("Lost");
    EXPECT_TRUE(messageShows("Cannot Save"));
    EXPECT_FALSE(fs::exists(root / "Mine"));
}

TEST_F(PresetDialogs, NamesThatWouldLeaveTheFolderAreRefusedAndNothingIsWritten)
{
    fs::create_directories(root / "User");
    openEditor();
    // Empty and dot names, separators of either kind, a tab, an embedded NUL (the explicit length
    // keeps it and the x) and a 252-character name are each refused.
    const std::vector<std::string> names{"",
                                         ".",
                                         "..",
                                         "../Escape",
                                         "a/b",
                                         "a\\b",
                                         "tab\there",
                                         std::string("nul\0x", 5),
                                         std::string(252, 'n')};
    for (const std::string& name : names)
    {
        SCOPED_TRACE(name);
        // After each refusal the save dialog stays open, so saveAs reuses it.
        saveAs(name);
        ASSERT_TRUE(messageShows("Invalid Preset Name"));
        EXPECT_FALSE(views().genericDialog->getMessage().empty());
        click(views().genericDialog->getPrimaryButton());
    }
    // Nothing was written inside User, beside it in root, or one level higher next to the presets
    // root.
    EXPECT_TRUE(fs::is_empty(root / "User"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
    EXPECT_EQ(std::distance(fs::directory_iterator(root.parent_path()), fs::directory_iterator()),
              1);
}

TEST_F(PresetDialogs, TheLogoShowsTheAboutMessageWhichItsOkDismisses)
{
    openEditor();
    // The product logo opens the about message over a greyout, and its OK removes both.
    click(views().productLogo);
    ASSERT_TRUE(messageShows("Murmex Delay"));
    EXPECT_EQ(views().genericDialog->getMessage(), "Murmex Delay version 1.1.0");
    EXPECT_TRUE(views().mainPanel->isGreyoutVisible());
    click(views().genericDialog->getPrimaryButton());
    EXPECT_FALSE(views().genericDialog->isVisible());
    EXPECT_FALSE(views().mainPanel->isGreyoutVisible());
}
