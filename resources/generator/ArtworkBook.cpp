// SPDX-License-Identifier: GPL-3.0-or-later
#include "ArtworkBook.h"

#include "ButtonPainter.h"
#include "LogoPainter.h"
#include "PanelPainter.h"
#include "SwitchPainter.h"
#include "TexturePainter.h"

#include <map>

namespace
{
using Painter = ArtworkBook::Painter;

// Captures `text` by value (`[=]`), so the returned painter keeps its own copy after the caller's
// string is gone; the scheme argument is ignored, so titles look the same in every scheme.
Painter title(const std::string& text)
{
    return [=](const ArtCanvas& c, const ArtScheme&) { LogoPainter::sectionTitle(c, text); };
}

// Unlike `title`, this painter passes the scheme on, so the word button's colours follow the
// scheme being painted.
Painter wordButton(const std::string& word)
{
    return [=](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::wordButton(c, s, word); };
}

// Dialog buttons ignore the scheme, so every scheme gets identical dialog buttons.
Painter dialogButton(const std::string& word)
{
    return [=](const ArtCanvas& c, const ArtScheme&) { ButtonPainter::dialogButton(c, word); };
}

// The `DialogKind` enum value is copied into the closure; the scheme is ignored.
Painter dialog(PanelPainter::DialogKind kind)
{
    return [=](const ArtCanvas& c, const ArtScheme&) { PanelPainter::dialog(c, kind); };
}

// Copies the whole label vector into the closure, so a temporary braced list such as the one for
// DELAYLIST1 stays valid for as long as the painter exists.
Painter list(const std::vector<std::string>& labels)
{
    return [=](const ArtCanvas& c, const ArtScheme& s) { SwitchPainter::list(c, s, labels); };
}

// A function-local static, so the map is built once, on the first call, and is then shared by
// every lookup; it is never modified afterwards.
const std::map<std::string, Painter>& book()
{
    // Keys are the logical image names. Several names share a painter: BUTTONPOWER and
    // BUTTONMODPOWER both use `powerButton`, and LINK_DIVIDER and DIALOG_PRESETS_DIVIDER both use
    // `verticalDivider`. The DISABLED_ entries reuse the normal painters with a `true` flag. A
    // duplicated key would be silently dropped, because std::map keeps only the first entry for
    // each key.
    static const std::map<std::string, Painter> painters = {
        {"TITLEDELAY", title("DELAY")},
        {"TITLEFEEDBACK", title("FEEDBACK")},
        {"TITLEMODULATION", title("MODULATION")},
        {"TITLEEFFECTS", title("EFFECTS")},
        {"TITLEMIX", title("MIX")},
        {"METALBKGD",
         [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::editorBackground(c); }},
        {"LOGOZARNIKDALE", [](const ArtCanvas& c, const ArtScheme&) { LogoPainter::makerMark(c); }},
        {"LOGOPRODUCT", [](const ArtCanvas& c, const ArtScheme&) { LogoPainter::productMark(c); }},
        {"LINK_DIVIDER",
         [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::verticalDivider(c); }},
        {"SLIDER1", [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::sliderGroove(c); }},
        {"DELAY_KNOB_BKGD",
         [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::knobBackdrop(c, nullptr); }},
        {"FILTER_BKGD",
         [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::knobBackdrop(c, "FILTERS"); }},
        {"LFO_BACKGROUND",
         [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::lfoScreen(c, false); }},
        {"GREYOUT", [](const ArtCanvas& c, const ArtScheme&) { TexturePainter::greyout(c); }},
        {"GREY_TEXTURE_TILE",
         [](const ArtCanvas& c, const ArtScheme&)
         {
             // One fixed grey is used for both colours of the pair, and the lambda ignores the
             // scheme, so this tile is identical in every scheme.
             const ArtColour grey = ArtColour::rgb255(150, 153, 158);
             // Unlike TEXTURE_TILE, the colours here are given explicitly instead of coming from
             // the scheme `s`, and the constant differs from TEXTURE_TILE's.
             TexturePainter::weaveTile(c, {grey, grey}, 0x6E7A11ull);
         }},
        {"DISABLED_LFO_BKGD",
         [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::lfoScreen(c, true); }},
        {"DISABLED_BUTTONMODLIST",
         [](const ArtCanvas& c, const ArtScheme&) { SwitchPainter::modulationPlate(c, true); }},
        {"DISABLED_BUTTON_LFO",
         [](const ArtCanvas& c, const ArtScheme&) { SwitchPainter::lfoPlate(c, true); }},
        {"DISABLED_BUTTONSYNC",
         [](const ArtCanvas& c, const ArtScheme&) { ButtonPainter::disabledSyncButton(c); }},
        {"DISABLED_SLIDERDOT",
         [](const ArtCanvas& c, const ArtScheme& s) { PanelPainter::sliderHandle(c, s, true); }},
        {"DIALOG_GENERIC_BKGD", dialog(PanelPainter::DialogKind::Generic)},
        {"DIALOG_OPTIONS_BKGD", dialog(PanelPainter::DialogKind::Options)},
        {"DIALOG_PRESETS_BKGD", dialog(PanelPainter::DialogKind::Presets)},
        {"DIALOG_SAVE_PRESET_BKGD", dialog(PanelPainter::DialogKind::SavePreset)},
        {"DIALOG_BUTTON_OK", dialogButton("OK")},
        {"DIALOG_BUTTON_CANCEL", dialogButton("CANCEL")},
        {"DIALOG_BUTTON_CLOSE", dialogButton("CLOSE")},
        {"DIALOG_BUTTON_SAVE", dialogButton("SAVE")},
        {"DIALOG_PRESETS_DIVIDER",
         [](const ArtCanvas& c, const ArtScheme&) { PanelPainter::verticalDivider(c); }},
        {"BUTTON_OPTION_SELECT_LEFT",
         [](const ArtCanvas& c, const ArtScheme&) { ButtonPainter::optionArrow(c, true); }},
        {"BUTTON_OPTION_SELECT_MIDDLE",
         [](const ArtCanvas& c, const ArtScheme&) { ButtonPainter::optionValueField(c); }},
        {"BUTTON_OPTION_SELECT_RIGHT",
         [](const ArtCanvas& c, const ArtScheme&) { ButtonPainter::optionArrow(c, false); }},
        {"BUTTON_SWATCH_WHOLE",
         [](const ArtCanvas& c, const ArtScheme&) { ButtonPainter::swatchFrame(c, false); }},
        {"BUTTON_SWATCH_HALF",
         [](const ArtCanvas& c, const ArtScheme&) { ButtonPainter::swatchFrame(c, true); }},

        {"TEXTURE_TILE",
         [](const ArtCanvas& c, const ArtScheme& s) { TexturePainter::weaveTile(c, s, 0x7E47u); }},
        {"OUTPUTDISPLAYCOLOR",
         [](const ArtCanvas& c, const ArtScheme& s) { PanelPainter::displayUnderglow(c, s); }},
        {"BUTTONPOWER",
         [](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::powerButton(c, s); }},
        {"BUTTONMODPOWER",
         [](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::powerButton(c, s); }},
        {"BUTTONAB", [](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::abButton(c, s); }},
        {"BUTTONSYNC",
         [](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::syncButton(c, s); }},
        {"BUTTONSYNC1",
         [](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::syncTab(c, s); }},
        {"BUTTONLINK",
         [](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::linkButton(c, s); }},
        {"BUTTON_LFO",
         [](const ArtCanvas& c, const ArtScheme& s) { SwitchPainter::lfoShapes(c, s); }},
        {"BUTTON_LFO_OFF",
         [](const ArtCanvas& c, const ArtScheme&) { SwitchPainter::lfoPlate(c, false); }},
        {"BUTTONSAVE",
         [](const ArtCanvas& c, const ArtScheme& s) { ButtonPainter::saveButton(c, s); }},
        {"BUTTONMODLIST1", list(SwitchPainter::mixLabels())},
        {"BUTTONMODLIST2", list(SwitchPainter::effectLabels())},
        {"BUTTONMODLIST_OFF",
         [](const ArtCanvas& c, const ArtScheme&) { SwitchPainter::modulationPlate(c, false); }},
        {"SLIDERDOT",
         [](const ArtCanvas& c, const ArtScheme& s) { PanelPainter::sliderHandle(c, s, false); }},
        {"DELAYLIST1", list({"NORMAL", "MID-SIDE", "PING-PONG"})},
        {"DELAYLIST1_OFF",
         [](const ArtCanvas& c, const ArtScheme&) { SwitchPainter::listPlate(c); }},
        {"OPTIONS", wordButton("OPTIONS")},
        {"PRESETS", wordButton("PRESETS")},
        {"RESIZE", wordButton("RESIZE")},
    };
    // Returns a reference to the static map, which stays valid for the rest of the program.
    return painters;
}
} // namespace

// Hands back a copy of the stored std::function, so callers cannot change the book.
ArtworkBook::Painter ArtworkBook::painterFor(const std::string& name)
{
    const auto found = book().find(name);
    // An unknown name yields an empty Painter; callers must test it before calling, because
    // invoking an empty std::function throws std::bad_function_call.
    return found == book().end() ? Painter() : found->second;
}
