// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CViewContainer.h"
#include "editor/kit/IControlListener.h"
#include "editor/skin/ColourSchemes.h"
#include "editor/views/ZDGUILook.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class DelayOptionsRow;
class ZDGUIMovieButton;
class ZDGUIOnOffButton;
namespace Kit
{
class CBitmap;
}

// The editor's user preferences: four rows stepped by arrows ("Default Size", "Show Tool
// Tips", "Show LFO Animation", "Brightness / Gamma") and twelve colour swatches that act as
// radio buttons. Every change goes at once to the editor of the dialog's frame.
class DelayOptionsDialog : public Kit::CViewContainer, public Kit::IControlListener
{
public:
    static constexpr int32_t kRowCount = 4;
    // getOptions/setOptions key of the chosen swatch; keys 0..3 are the rows.
    static constexpr int32_t kSwatchKey = 4;

    DelayOptionsDialog(const Kit::CRect& rect, const ZDGUILook& look, Kit::CBitmap* background);
    ~DelayOptionsDialog() override;

    void valueChanged(Kit::CControl* control) override;
    // An arrow press: the row's value steps by one, wrapping around at both ends, and is
    // applied at once.
    void stepOption(int32_t row, bool backwards);

    std::map<int32_t, int32_t> getOptions() const;
    // Shows the given choices without applying them; keys or indexes that the dialog cannot
    // show are ignored.
    void setOptions(const std::map<int32_t, int32_t>& options);

    DelayOptionsRow* getRow(int32_t row) const { return rows[static_cast<size_t>(row)]; }
    ZDGUIOnOffButton* getSwatch(int32_t i) const { return swatches[static_cast<size_t>(i)]; }
    ZDGUIMovieButton* getCloseButton() const { return closeButton; }

private:
    void addColourBox(const ZDGUILook& look, Kit::CCoord top);
    void addSwatch(Kit::CViewContainer& box, const ZDGUILook& look, int32_t i);
    void selectSwatch(int32_t i);
    void showRow(int32_t row);
    void applyOption(int32_t tag, float value);
    int32_t choiceCount(int32_t row) const;

    std::array<ZDGUIOnOffButton*, kSelectableSchemeCount> swatches{};
    std::array<std::vector<std::string>, kRowCount> choices;
    std::array<int32_t, kRowCount + 1> selection{};
    std::array<DelayOptionsRow*, kRowCount> rows{};
    ZDGUIMovieButton* closeButton = nullptr;
};
