// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/views/DelayOptionsDialog.h"

#include "editor/kit/CBitmap.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/CTextLabel.h"
#include "editor/kit/VSTGUIEditorInterface.h"
#include "editor/views/DelayEditorTags.h"
#include "editor/views/DelayOptionsRow.h"
#include "editor/views/IEditorOptions.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUIOnOffButton.h"

namespace
{
// Describes one options row: its title, the tag reported to the editor when it changes, and its
// choice texts. A row's place in kRowSpecs is also its key in selection.
struct RowSpec
{
    const char* title;
    int32_t tag;
    std::vector<std::string> choices;
};

const std::array<RowSpec, DelayOptionsDialog::kRowCount> kRowSpecs{{
    {"Default Size", kTagDefaultSize, {"75%", "100%", "125%", "150%", "175%", "200%"}},
    {"Show Tool Tips", kTagShowToolTips, {"On", "Off"}},
    {"Show LFO Animation", kTagShowLfoAnimation, {"On", "Off"}},
    {"Brightness / Gamma", kTagBrightness, {"1", "2", "3", "4", "5"}},
}};
// Index into the Default Size choices, so 1 selects "100%".
constexpr int32_t kDefaultSizeAtFirstRun = 1;
// Vertical step between rows in unscaled pixels: row k spans 79 + 55k to 131 + 55k, so row 2 runs
// from 189 to 241.
constexpr double kRowPitch = 55.0;
const Kit::CColor kBoxBackground{236, 241, 252, 25};

// Places a skin at a scaled position with the skin's own pixel size as width and height.
Kit::CRect placed(const ZDGUILook& look, double left, double top, std::string_view skinName)
{
    const SkinPixelSize size = look.sizeOf(skinName);
    const Kit::CPoint at = look.scaledPoint(left, top);
    return {at.x, at.y, at.x + size.width, at.y + size.height};
}
} // namespace

DelayOptionsDialog::DelayOptionsDialog(const Kit::CRect& rect, const ZDGUILook& look,
                                       Kit::CBitmap* background)
    : Kit::CViewContainer(rect)
{
    setBackground(background);
    // The editor opens at 100 % until the user picks a size: the dialog shows that size, so
    // the first preferences written never shrink the next editor to 75 %.
    selection[0] = kDefaultSizeAtFirstRun;
    addView(makeOptionsLabel(look,
                             {look.scaled(25), look.scaled(15), look.scaled(225), look.scaled(65)},
                             "Options", 38, Kit::kLeftText));
    // Each row keeps its own copy of its choice texts, which showRow and choiceCount read, and
    // shows its current selection at once.
    for (int32_t k = 0; k < kRowCount; ++k)
    {
        const RowSpec& spec = kRowSpecs[static_cast<size_t>(k)];
        choices[static_cast<size_t>(k)] = spec.choices;
        auto* row = new DelayOptionsRow({look.scaled(14), look.scaled(79 + kRowPitch * k),
                                         look.scaled(704), look.scaled(131 + kRowPitch * k)},
                                        look, spec.tag, spec.title, k);
        rows[static_cast<size_t>(k)] = row;
        addView(row);
        showRow(k);
    }
    // The colour box starts one row pitch below the last row's top, in the slot a further row
    // would take.
    addColourBox(look, look.scaled(79 + kRowPitch * kRowCount));
    // The close button exists only if its two-frame image can be made; otherwise the dialog has no
    // close button.
    if (const auto frames = look.bitmap("DIALOG_BUTTON_CLOSE", 2))
    {
        closeButton = new ZDGUIMovieButton(placed(look, 545, 11, "DIALOG_BUTTON_CLOSE"), this,
                                           kTagOptionsClose, frames.get());
        addView(closeButton);
    }
}

DelayOptionsDialog::~DelayOptionsDialog() = default;

void DelayOptionsDialog::addColourBox(const ZDGUILook& look, Kit::CCoord top)
{
    const Kit::CCoord left = look.scaled(14);
    auto* box =
        new Kit::CViewContainer({left, top, left + look.scaled(690), top + look.scaled(160)});
    box->setBackgroundColor(kBoxBackground);
    box->addView(makeOptionsLabel(look, {20, 0, 20 + look.scaled(250), look.scaled(52)},
                                  "Color Scheme", 24, Kit::kLeftText));
    for (int32_t i = 0; i < kSelectableSchemeCount; ++i)
        addSwatch(*box, look, i);
    addView(box);
    // Called after every swatch exists, so the first swatch starts switched on.
    selectSwatch(0);
}

void DelayOptionsDialog::addSwatch(Kit::CViewContainer& box, const ZDGUILook& look, int32_t i)
{
    // The first kColourSchemeCount indices are whole swatches on the top line at y 13. The rest
    // are half swatches at y 69 that reuse the same columns through i % kColourSchemeCount. For
    // index kColourSchemeCount + 1, x is 313 + 47 = 360.
    const bool whole = i < kColourSchemeCount;
    const char* const skinName = whole ? "BUTTON_SWATCH_WHOLE" : "BUTTON_SWATCH_HALF";
    const double x = 313 + 47 * (i % kColourSchemeCount);
    const double y = whole ? 13 : 69;
    const double chipInset = whole ? 4 : 5;
    const Kit::CPoint chipAt = look.scaledPoint(x + chipInset, y + chipInset);
    auto* chip =
        new Kit::CViewContainer({chipAt.x, chipAt.y, chipAt.x + look.scaled(whole ? 30 : 26),
                                 chipAt.y + look.scaled(whole ? 30 : 28)});
    chip->setBackgroundColor(
        look.colors().getColorByIndex(i % kColourSchemeCount + kColourSchemeCount));
    // The chip only shows the scheme colour and takes no mouse input.
    chip->setMouseEnabled(false);
    box.addView(chip);

    // Both kinds of swatch button have the size of the whole one.
    const SkinPixelSize size = look.sizeOf("BUTTON_SWATCH_WHOLE");
    // The frame strip holds the off and on states stacked, hence twice the height. If it cannot be
    // made, the swatch keeps its chip but gets no button, and its slot in swatches stays null.
    const auto frames = look.bitmapAt(skinName, size.width, size.height * 2);
    if (!frames)
        return;
    auto* button =
        new ZDGUIOnOffButton(placed(look, x, y, "BUTTON_SWATCH_WHOLE"), this, i, frames.get());
    swatches[static_cast<size_t>(i)] = button;
    box.addView(button);
}

void DelayOptionsDialog::valueChanged(Kit::CControl* control)
{
    // A swatch click first moves the on state to that swatch. Every control's tag then goes to the
    // editor with value 0.
    if (auto* swatch = dynamic_cast<ZDGUIOnOffButton*>(control))
        selectSwatch(swatch->getTag());
    applyOption(control->getTag(), 0.0f);
}

void DelayOptionsDialog::selectSwatch(int32_t i)
{
    // Gives the swatches radio behaviour: only the swatch whose tag equals i shows as on.
    for (ZDGUIOnOffButton* swatch : swatches)
        if (swatch)
        {
            swatch->setValue(swatch->getTag() == i ? 1.0f : 0.0f);
            swatch->invalid();
        }
    selection[kSwatchKey] = i;
}

int32_t DelayOptionsDialog::choiceCount(int32_t row) const
{
    return static_cast<int32_t>(choices[static_cast<size_t>(row)].size());
}

// Wraps the selection in both directions. With 6 choices, stepping back from 0 gives -1 + 6 = 5,
// and stepping forward from 5 gives 6 % 6 = 0. The new index goes to the editor as a float under
// the row's tag.
void DelayOptionsDialog::stepOption(int32_t row, bool backwards)
{
    if (row < 0 || row >= kRowCount)
        return;
    const int32_t count = choiceCount(row);
    int32_t i = selection[static_cast<size_t>(row)] + (backwards ? -1 : 1);
    if (i < 0)
        i += count;
    i %= count;
    selection[static_cast<size_t>(row)] = i;
    showRow(row);
    applyOption(rows[static_cast<size_t>(row)]->getTag(), static_cast<float>(i));
}

void DelayOptionsDialog::showRow(int32_t row)
{
    const auto r = static_cast<size_t>(row);
    rows[r]->showValue(choices[r][static_cast<size_t>(selection[r])]);
}

void DelayOptionsDialog::applyOption(int32_t tag, float value)
{
    Kit::CFrame* frame = getFrame();
    // Without a frame, or if the frame's editor is not an IEditorOptions, the change is only shown
    // and not applied.
    auto* editor = frame ? dynamic_cast<IEditorOptions*>(frame->getEditor()) : nullptr;
    if (editor)
        editor->applyOption(tag, value);
}

std::map<int32_t, int32_t> DelayOptionsDialog::getOptions() const
{
    std::map<int32_t, int32_t> options;
    // Reports every key from 0 through kSwatchKey, whether or not it was ever set.
    for (int32_t key = 0; key <= kSwatchKey; ++key)
        options[key] = selection[static_cast<size_t>(key)];
    return options;
}

void DelayOptionsDialog::setOptions(const std::map<int32_t, int32_t>& options)
{
    for (const auto& [key, value] : options)
    {
        // Values out of range and keys that are neither a row nor kSwatchKey are ignored, so those
        // selections keep their earlier values.
        const bool showable = key == kSwatchKey ? value >= 0 && value < kSelectableSchemeCount
                                                : key >= 0 && key < kRowCount && value >= 0 &&
                                                      value < choiceCount(key);
        if (showable)
            selection[static_cast<size_t>(key)] = value;
    }
    // Redraws every row and the swatch set, including those setOptions left unchanged.
    for (int32_t row = 0; row < kRowCount; ++row)
        showRow(row);
    selectSwatch(selection[kSwatchKey]);
}
