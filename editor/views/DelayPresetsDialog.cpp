// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DelayPresetsDialog.h"

#include "editor/kit/CDataBrowser.h"
#include "editor/kit/CTextLabel.h"
#include "editor/views/DelayEditorTags.h"
#include "editor/views/DialogText.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUITextField.h"

#include <algorithm>
#include <cmath>

namespace
{
// The preset grid is 9 rows by 5 columns. presetClicked maps a cell of this grid to a name, with
// names filled column by column.
constexpr int32_t kPresetRows = 9;
constexpr int32_t kPresetColumns = 5;
// The folder list has one row for each folder the library allows.
constexpr int32_t kFolderRows = static_cast<int32_t>(PresetLibrary::kMaxFolders);
constexpr Kit::CColor kHeaderText{170, 170, 170, 255};
constexpr Kit::CColor kHeaderBack{236, 241, 252, 25};
constexpr Kit::CColor kDescriptionText{200, 200, 200, 255};
constexpr Kit::CColor kClear{0, 0, 0, 0};

// The caller's scrollbar style is combined with auto-hidden scrollbars and no frame. The browser
// is transparent, so the dialog's background shows through.
Kit::CDataBrowser* makeBrowser(const Kit::CRect& rect, Kit::IDataBrowserDelegate* cells,
                               int32_t scrollStyle)
{
    auto* browser = new Kit::CDataBrowser(rect, cells,
                                          scrollStyle | Kit::CDataBrowser::kAutoHideScrollbars |
                                              Kit::CDataBrowser::kDontDrawFrame);
    browser->setBackgroundColor(kClear);
    browser->setTransparency(true);
    return browser;
}
} // namespace

DelayPresetsDialog::DelayPresetsDialog(const Kit::CRect& size, const ZDGUILook& look,
                                       Kit::IControlListener* listener, Kit::CBitmap* background,
                                       std::string rootPath, PresetChosen chosen)
    : Kit::CViewContainer(size), look(look), presets(std::move(rootPath)), chosen(std::move(chosen))
{
    setBackground(background);
    const double s = look.scale();
    // Column widths: folders take a = 20% of the width, presets b = 2.4a, and the description the
    // rest less 60·s of margins and gaps. At width 1400 and s = 1 that gives a = 280, b = 672 and
    // o = 388. The columns then run 15–295, 310–982 and 997–1385.
    const double a = 0.2 * size.getWidth();
    const double b = 2.4 * a;
    const double o = size.getWidth() - a - b - 60 * s;

    addView(DialogText::styled(new Kit::CTextLabel({25 * s, 15 * s, 225 * s, 65 * s}, "Presets"),
                               look, 38, DialogText::kTitleColour));
    addHeader("Directory", 15 * s, 15 * s + a);
    addHeader("Presets", 30 * s + a, 30 * s + a + b);
    addHeader("Description", 45 * s + a + b, 45 * s + a + b + o);

    const SkinPixelSize closeSize = look.sizeOf("DIALOG_BUTTON_CLOSE");
    // The close button is made only if its two frames exist. It reports kTagPresetsClose to the
    // listener.
    if (const auto frames = look.bitmap("DIALOG_BUTTON_CLOSE", 2))
    {
        const Kit::CPoint at = look.scaledPoint(1336, 11);
        addView(new ZDGUIMovieButton({at.x, at.y, at.x + closeSize.width, at.y + closeSize.height},
                                     listener, kTagPresetsClose, frames.get()));
    }
    const SkinPixelSize dividerSize = look.sizeOf("DIALOG_PRESETS_DIVIDER");
    // The dividers sit at the right edges of the folder and preset columns, in the 15·s gaps. A
    // missing bitmap only skips that divider.
    for (const double left : {15 * s + a, 30 * s + a + b})
    {
        const auto divider = look.bitmap("DIALOG_PRESETS_DIVIDER");
        if (!divider)
            continue;
        auto* view = new Kit::CViewContainer(
            {left, 70 * s, left + dividerSize.width, 70 * s + dividerSize.height});
        view->setBackground(divider.get());
        view->setMouseEnabled(false);
        addView(view);
    }

    // The folder cells are a single column a wide. Row 0 is selected before any scan, so a first
    // rescanPresets has a selection.
    folderCells = std::make_unique<DelayDataBrowserCells>(
        look, kFolderRows, 1, false, a, [this](size_t cell) { folderClicked(cell); });
    folderCells->select(0);
    folderBrowser = makeBrowser({15 * s, 120 * s, 15 * s + a, 535 * s}, folderCells.get(),
                                Kit::CDataBrowser::kVerticalScrollbar);
    addView(folderBrowser);

    // Each preset column is 0.45·b wide, so a little over two of the five columns fit. The rest is
    // reached by the horizontal scrollbar.
    presetCells =
        std::make_unique<DelayDataBrowserCells>(look, kPresetRows, kPresetColumns, true, 0.45 * b,
                                                [this](size_t cell) { presetClicked(cell); });
    presetBrowser = makeBrowser({30 * s + a, 120 * s, 30 * s + a + b, 535 * s}, presetCells.get(),
                                Kit::CDataBrowser::kHorizontalScrollbar |
                                    Kit::CDataBrowser::kOverlayScrollbars);
    addView(presetBrowser);

    // r is a whole-pixel inset on both sides of the description field.
    const double r = std::trunc(12 * s);
    descriptionField = DialogText::styled(
        new ZDGUITextField({45 * s + a + b + r, 120 * s, 45 * s + a + b + o - r, 535 * s}), look,
        24, kDescriptionText);
    descriptionField->setVerticalCenter(false);
    // The field shows "N/A" until showPresetInfo is called.
    descriptionField->setText("N/A");
    addView(descriptionField);
}

DelayPresetsDialog::~DelayPresetsDialog()
{
    // The browsers draw from the cells until they go: remove them before the cells.
    removeAll();
}

void DelayPresetsDialog::addHeader(const char* text, double left, double right)
{
    const double s = look.scale();
    auto* header = DialogText::styled(new Kit::CTextLabel({left, 73 * s, right, 113 * s}, text),
                                      look, 28, kHeaderText);
    // The header text starts 15·s in from its grey band.
    header->setTextInset({15 * s, 0});
    header->setBackColor(kHeaderBack);
    header->setTransparency(false);
    addView(header);
}

// Order matters: the folder row must be selected before rescanPresets, which reads that selection
// to pick the folder.
void DelayPresetsDialog::rescanFolders()
{
    folders = presets.folders();
    folderCells->fill(folders);
    folderCells->select(rowToSelect());
    folderBrowser->recalculateLayout(true);
    rescanPresets();
}

size_t DelayPresetsDialog::rowToSelect() const
{
    // The selection follows the folder's name, so a folder deleted above it does not move
    // the next save elsewhere; the first time, the user's own folder.
    for (const std::string_view wanted :
         {std::string_view(currentFolderName), PresetLibrary::kUserFolder})
        if (const auto found = std::ranges::find(folders, wanted); found != folders.end())
            return static_cast<size_t>(found - folders.begin());
    // If neither the current folder nor the user folder exists, the first row is selected.
    return 0;
}

void DelayPresetsDialog::rescanPresets()
{
    // A row past the end of the list, as when there are no folders, falls back to the user folder
    // below.
    const size_t row = folderCells->selection();
    // Without a folder in the selected row, presets go to the "User" folder, which saving
    // creates: the root itself never holds presets.
    currentFolderName =
        row < folders.size() ? folders[row] : std::string(PresetLibrary::kUserFolder);
    presetNames = presets.presets(currentFolderName);
    presetCells->fill(presetNames);
    // A new folder's presets start with none highlighted.
    presetCells->clearSelection();
    presetBrowser->recalculateLayout(true);
    invalid();
}

void DelayPresetsDialog::showPresetInfo(const std::string& author, const std::string& description)
{
    // The author goes under the description, after two blank lines.
    descriptionField->setText(description + "\n\n\n" + author);
    invalid();
}

const std::string& DelayPresetsDialog::getDescriptionText() const
{
    return descriptionField->getText();
}

void DelayPresetsDialog::presetClicked(size_t cell)
{
    // Cells count row by row across 5 columns, while names run down 9 rows per column. Cell 7 is
    // row 1, column 2, so it maps to name 2·9+1 = 19. Empty cells past the last name and an empty
    // callback do nothing.
    const size_t row = cell / kPresetColumns;
    const size_t column = cell % kPresetColumns;
    const size_t index = column * kPresetRows + row;
    if (index < presetNames.size() && chosen)
        chosen(presetNames[index]);
    // The dialog is redrawn even when the click hit no preset.
    invalid();
}

// The cell index is not needed: the cells already hold the new selection, and rescanPresets reads
// it.
void DelayPresetsDialog::folderClicked(size_t)
{
    rescanPresets();
}
