// SPDX-License-Identifier: GPL-3.0-or-later
#include "DemoEditor.h"

#include "DemoArtwork.h"

#include "editor/kit/CAnimKnob.h"
#include "editor/kit/CDataBrowser.h"
#include "editor/kit/CHorizontalSwitch.h"
#include "editor/kit/CMovieButton.h"
#include "editor/kit/CNinePartTiledBitmap.h"
#include "editor/kit/COnOffButton.h"
#include "editor/kit/CSlider.h"
#include "editor/kit/CTextEdit.h"
#include "editor/kit/CVerticalSwitch.h"

#include <cstdio>

using namespace Kit;

namespace
{

// Builds the demo's whole view tree on the frame and routes every control to one status line.
// buildViews adds a tiled background, a title and four group panels, filled by addKnobs,
// addButtonsAndSwitches, addBrowser and addTextSamples, and adds the status label last. Each
// control gets this editor as its listener and a tag from Tag, so valueChanged can describe the
// control and report writes the result into status. The mouse-observer callbacks light a movie
// button while the pointer is over it.
const CColor kText{225, 228, 232};
const CColor kDimText{150, 156, 166};
const CColor kGroupBack{255, 255, 255, 16};
const CColor kFieldBack{18, 19, 22};
const CColor kFieldFrame{80, 84, 92};

enum Tag
{
    // Tags start at 1 and count up, so the generic status text names controls by number: kTagWidth
    // is 3.
    kTagTime = 1,
    kTagFeedback,
    kTagWidth,
    kTagPower,
    kTagAction,
    kTagRouting,
    kTagShape,
    kTagName,
    kTagMenu
};

// Labels are transparent so the panel or background beneath shows through; callers that want a
// filled label turn this off afterwards.
CTextLabel* makeLabel(const CRect& rect, const std::string& text, CFontDesc* font,
                      const CColor& color, CHoriTxtAlign align = kLeftText)
{
    auto* label = new CTextLabel(rect, text);
    label->setFont(font);
    label->setFontColor(color);
    label->setHoriAlign(align);
    label->setTransparency(true);
    return label;
}

} // namespace

DemoEditor::DemoEditor()
{
    frame = new CFrame(CRect(0, 0, kWidth, kHeight), this);
    frame->registerMouseObserver(this);
    buildViews();
}

DemoEditor::~DemoEditor()
{
    frame->unregisterMouseObserver(this);
    frame->close();
}

CViewContainer* DemoEditor::addGroup(const CRect& rect, const char* title)
{
    auto* group = new CViewContainer(rect);
    group->setBackgroundColor(kGroupBack);
    // The title rect is in the group's own coordinates, 12 pixels in from its left and right
    // edges.
    group->addView(makeLabel(CRect(12, 6, rect.getWidth() - 12, 26), title,
                             makeOwned<CFontDesc>("Arial", 13, kBoldFace), kDimText));
    frame->addView(group);
    return group;
}

void DemoEditor::buildViews()
{
    auto tile = DemoArtwork::backgroundTile(32);
    auto* background = new CView(frame->getViewSize());
    background->setBackground(makeOwned<CNinePartTiledBitmap>(*tile, CNinePartTiledDescription()));
    background->setMouseEnabled(false);
    frame->addView(background);

    frame->addView(makeLabel(CRect(20, 12, 400, 44), "Murmex kit demo",
                             makeOwned<CFontDesc>("Arial", 24, kBoldFace), kText));
    addKnobs(addGroup(CRect(20, 56, 250, 262), "KNOBS AND SLIDER"));
    addButtonsAndSwitches(addGroup(CRect(260, 56, 470, 262), "BUTTONS, SWITCHES, TEXT"));
    addBrowser(addGroup(CRect(480, 56, 700, 262), "DATA BROWSER"));
    addTextSamples(addGroup(CRect(20, 272, 700, 404), "TEXT"));

    status = makeLabel(CRect(20, 414, 700, 440), "Move a control.",
                       makeOwned<CFontDesc>("Arial", 14), kDimText);
    // Unlike the other labels, the status line is opaque and drawn as a rounded field.
    status->setTransparency(false);
    status->setStyle(kRoundRectStyle);
    status->setBackColor(kFieldBack);
    status->setFrameColor(kFieldFrame);
    status->setTextInset(CPoint(10, 0));
    frame->addView(status);
}

void DemoEditor::addKnobs(CViewContainer* panel)
{
    // One strip of 61 frames of 72-pixel cells serves both knobs, matching the 61 and 72 passed to
    // CAnimKnob.
    auto strip = DemoArtwork::knobStrip(72, 61);
    auto captionFont = makeOwned<CFontDesc>("Arial", 13);
    const struct
    {
        CCoord left;
        int32_t tag;
        const char* caption;
        CCoord dragRange;
    } knobs[] = {{24, kTagTime, "Time", 200}, {134, kTagFeedback, "Feedback", 240}};
    for (const auto& knobSpec : knobs)
    {
        auto* knob = new CAnimKnob(CRect(knobSpec.left, 34, knobSpec.left + 72, 106), this,
                                   knobSpec.tag, 61, 72, strip);
        knob->setDragRange(knobSpec.dragRange);
        knob->setValueNormalized(knobSpec.tag == kTagTime ? 0.35f : 0.7f);
        panel->addView(knob);
        // The caption extends 4 pixels beyond each side of its 72-wide knob.
        auto* caption = makeLabel(CRect(knobSpec.left - 4, 110, knobSpec.left + 76, 132),
                                  knobSpec.caption, captionFont, kText, kCenterText);
        caption->setTransparency(false);
        caption->setStyle(kRoundRectStyle);
        caption->setRoundRectRadius(11);
        caption->setBackColor(CColor(0, 0, 0, 70));
        caption->setFrameWidth(0);
        panel->addView(caption);
    }
    auto* slider =
        new CSlider(CRect(20, 150, 210, 174), this, kTagWidth, CPoint(0, 0), 174,
                    DemoArtwork::sliderHandle(16, 24), DemoArtwork::sliderGroove(190, 24));
    slider->setValueNormalized(0.5f);
    panel->addView(slider);
    panel->addView(
        makeLabel(CRect(20, 176, 210, 196), "Width", captionFont, kDimText, kCenterText));
}

void DemoEditor::addButtonsAndSwitches(CViewContainer* panel)
{
    panel->addView(new COnOffButton(CRect(14, 34, 84, 62), this, kTagPower,
                                    DemoArtwork::buttonStrip(70, 28, {"OFF", "ON"})));
    auto* movie = new CMovieButton(CRect(94, 34, 164, 62), this, kTagAction,
                                   DemoArtwork::buttonStrip(70, 28, {"ACTION", "ACTION"}));
    panel->addView(movie);
    panel->addView(
        new CHorizontalSwitch(CRect(14, 72, 164, 100), this, kTagRouting, 3, 28, 3,
                              DemoArtwork::switchStrip(150, 28, {"NORM", "M/S", "PING"}, true)));
    panel->addView(new CVerticalSwitch(CRect(174, 34, 200, 100), this, kTagShape, 3, 66, 3,
                                       DemoArtwork::switchStrip(26, 66, {"~", "^", "#"}, false)));

    auto fieldFont = makeOwned<CFontDesc>("Arial", 14);
    auto* edit = new CTextEdit(CRect(14, 112, 200, 140), this, kTagName, "Preset name");
    edit->setFont(fieldFont);
    edit->setFontColor(kText);
    edit->setBackColor(kFieldBack);
    edit->setFrameColor(kFieldFrame);
    edit->setHoriAlign(kLeftText);
    edit->setTextInset(CPoint(8, 0));
    panel->addView(edit);

    menu = new COptionMenu(CRect(14, 150, 200, 178), this, kTagMenu);
    // A "-" entry becomes a separator, so the indices are Resize 0, separator 1, 75% 2 and 100% 3,
    // and setCurrent(3) selects 100%.
    for (const char* entry : {"Resize", "-", "75%", "100%", "125%", "150%", "175%", "200%"})
        std::string(entry) == "-" ? menu->addSeparator() : menu->addEntry(entry);
    menu->setCurrent(3);
    menu->setFont(fieldFont);
    menu->setFontColor(kText);
    menu->setBackColor(CColor(58, 62, 70));
    menu->setFrameColor(kFieldFrame);
    menu->setStyle(kRoundRectStyle);
    panel->addView(menu);
}

void DemoEditor::addBrowser(CViewContainer* panel)
{
    std::vector<std::string> names;
    const char* groups[] = {"Ambient", "Dub", "Slapback", "Tape", "Ping-pong", "Shimmer"};
    for (int i = 0; i < 24; ++i)
    {
        char name[48];
        // Names cycle through the six groups and are numbered by pass: i = 7 gives "Dub 02", so
        // each group gets 01 to 04.
        std::snprintf(name, sizeof name, "%s %02d", groups[i % 6], i / 6 + 1);
        names.emplace_back(name);
    }
    // The editor holds the delegate and the browser gets only its pointer; as a member, the
    // delegate is destroyed after the destructor body has closed the frame. The callback writes to
    // status, which buildViews creates only after this group.
    browserDelegate = std::make_unique<DemoBrowserDelegate>(
        names, 190, [this](const std::string& name) { report("Selected preset " + name); });
    auto* browser =
        new CDataBrowser(CRect(12, 32, 208, 196), browserDelegate.get(),
                         CDataBrowser::kVerticalScrollbar | CDataBrowser::kAutoHideScrollbars |
                             CDataBrowser::kOverlayScrollbars,
                         10);
    browser->setBackgroundColor(CColor(0, 0, 0, 60));
    browser->setFrameColor(kFieldFrame);
    panel->addView(browser);
}

void DemoEditor::addTextSamples(CViewContainer* panel)
{
    const struct
    {
        const char* family;
        CCoord size;
        int32_t style;
        const char* text;
    } samples[] = {
        {"Arial", 24, kBoldFace, "Arial 24 bold: Delay Left 350 ms"},
        {"Arial", 14, kNormalFace, "Arial 14: the quick brown fox jumps over the lazy dog"},
        {"Liberation Serif", 18, kItalicFace, "Liberation Serif 18 italic: feedback 64 %"},
        {"DejaVu Sans Mono", 13, kNormalFace, "DejaVu Sans Mono 13: 0123456789 -12.5 dB"},
    };
    // Each label is its font size plus 6 high, and the next one starts the size plus 10 below: the
    // tops are 28, 62, 86 and 114.
    CCoord top = 28;
    for (const auto& sample : samples)
    {
        auto* label =
            makeLabel(CRect(14, top, 666, top + sample.size + 6), sample.text,
                      makeOwned<CFontDesc>(sample.family, sample.size, sample.style), kText);
        // Only the bold sample, the first one, gets a black shadow and the accent colour.
        if (sample.style & kBoldFace)
        {
            label->setStyle(kShadowText);
            label->setShadowColor(kBlackCColor);
            label->setFontColor(CColor(13, 164, 245));
        }
        panel->addView(label);
        top += sample.size + 10;
    }
}

void DemoEditor::openMenu()
{
    // The menu pops up from its own bottom-left corner, converted to frame coordinates.
    menu->popup(frame,
                menu->localToFrame(CPoint(menu->getViewSize().left, menu->getViewSize().bottom)));
}

void DemoEditor::report(const std::string& text)
{
    status->setText(text);
}

void DemoEditor::valueChanged(CControl* control)
{
    std::string text;
    // A text edit reports its committed text and the menu reports its chosen title. Any other
    // control shows its tag and value, such as "Control 3: value 0.500" for the Width slider at
    // its midpoint.
    if (auto* edit = dynamic_cast<CTextEdit*>(control))
        text = "Text committed: \"" + edit->getText() + "\"";
    else if (control == menu)
        text = "Menu chose \"" + menu->getEntryTitle(menu->getCurrentIndex()) + "\"";
    else
    {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "Control %d: value %.3f", control->getTag(),
                      control->getValue());
        text = buffer;
    }
    report(text);
}

void DemoEditor::onMouseEntered(CView* view, CFrame*)
{
    // Value 1 shows the lit second frame while the mouse is over the button; invalid makes the
    // change repaint.
    if (auto* movie = dynamic_cast<CMovieButton*>(view))
    {
        movie->setValue(1);
        movie->invalid();
    }
}

void DemoEditor::onMouseExited(CView* view, CFrame*)
{
    if (auto* movie = dynamic_cast<CMovieButton*>(view))
    {
        movie->setValue(0);
        movie->invalid();
    }
}
