// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessFixture.h"
#include "KitTestSupport.h"

#include "editor/kit/COptionMenu.h"
#include "editor/kit/COptionMenuPopup.h"
#include "editor/kit/CTextEdit.h"

using namespace Kit;
using KitTest::countPixelsDiffering;

namespace
{

// Only the virtual key and modifier are set, so the character keeps its default; a modifier of 0
// means no modifier key is held.
CKeyCode virtualKey(VirtualKey virt, int32_t modifier = 0)
{
    CKeyCode key;
    key.virt = virt;
    key.modifier = modifier;
    return key;
}

// A control chord on a character key, used to check that ctrl+a selects all while other control
// letters insert nothing.
CKeyCode controlKey(char32_t character)
{
    CKeyCode key;
    key.character = character;
    key.modifier = MODIFIER_CONTROL;
    return key;
}

// Keys pressed in an edited field, then text typed, and the edited text expected after.
struct KeyCase
{
    // Label streamed into each failed expectation, so a failure names its case.
    const char* name;
    // Pressed in order, before the typed text.
    std::vector<CKeyCode> keys;
    const char* typed;
    // Compared with getEditedText, i.e. the uncommitted edit buffer.
    std::string expected;
};

class TextAndMenu : public KitTest::HeadlessFixture
{
protected:
    // Each test starts on a fresh 300 by 200 frame.
    void SetUp() override { openFrame(300, 200); }

    // A left-aligned field holding text, entered with a click on it.
    CTextEdit* enterField(const char* text, int32_t tag)
    {
        // The click point (100, 25) lies inside this rectangle (10..200, 10..40), so the field is
        // already editing when it is returned.
        auto* edit = new CTextEdit(CRect(10, 10, 200, 40), &listener, tag, text);
        edit->setHoriAlign(kLeftText);
        frame->addView(edit);
        window->click(CPoint(100, 25));
        return edit;
    }
    // Keys go first and the text after it; an empty typed string types nothing.
    void press(const KeyCase& keyCase)
    {
        for (CKeyCode key : keyCase.keys)
            window->keyDown(key);
        window->typeText(keyCase.typed);
    }
};

} // namespace

TEST_F(TextAndMenu, TextEditKeyboardEditing)
{
    // Every case starts with the caret at offset 3, after "abc"; for example "home right insert"
    // moves the caret to 0, then 1, and inserting "-" there gives "a-bc", while "multibyte"
    // appends the two UTF-8 bytes of an accented e.
    const KeyCase cases[] = {
        {"append", {}, "xy", "abcxy"},
        {"backspace", {virtualKey(VKEY_BACK)}, "", "ab"},
        {"home then delete", {virtualKey(VKEY_HOME), virtualKey(VKEY_DELETE)}, "", "bc"},
        {"left and insert", {virtualKey(VKEY_LEFT)}, "Z", "abZc"},
        {"home right insert", {virtualKey(VKEY_HOME), virtualKey(VKEY_RIGHT)}, "-", "a-bc"},
        {"end after home", {virtualKey(VKEY_HOME), virtualKey(VKEY_END)}, "!", "abc!"},
        {"multibyte", {}, "\xC3\xA9", "abc\xC3\xA9"},
    };
    // Each case builds its own field and removes it at the end, so no case sees another's caret,
    // selection or events.
    for (const auto& c : cases)
    {
        CTextEdit* edit = enterField("abc", 12);
        ASSERT_TRUE(edit->isEditing()) << c.name;
        window->keyDown(virtualKey(VKEY_END)); // from the whole text selected to its end
        // The offset counts bytes, and "abc" is 3 bytes long.
        EXPECT_EQ(edit->getCaretOffset(), 3u) << c.name;
        press(c);
        EXPECT_EQ(edit->getEditedText(), c.expected) << c.name;
        EXPECT_EQ(edit->getText(), "abc") << c.name; // nothing committed yet
        // The events are cleared after the keys, yet the expected list still starts with begin:12,
        // so the test requires the whole begin/value/end triple to arrive with the Return commit.
        listener.events.clear();
        window->keyDown(virtualKey(VKEY_RETURN));
        EXPECT_FALSE(edit->isEditing());
        EXPECT_EQ(edit->getText(), c.expected) << c.name;
        EXPECT_EQ(listener.events, (std::vector<std::string>{"begin:12", "value:12", "end:12"}));
        // A commit also gives up the frame's focus.
        EXPECT_EQ(frame->getFocusView(), nullptr);
        frame->removeView(edit);
    }
}

TEST_F(TextAndMenu, TextEditBackspaceRemovesAWholeCharacter)
{
    // The text is "n" followed by a two-byte UTF-8 character, 3 bytes in all.
    auto* edit = new CTextEdit(CRect(10, 10, 200, 40), &listener, 1, "n\xC3\xA9");
    frame->addView(edit);
    // A click near the field's right end begins editing.
    window->click(CPoint(190, 25));
    window->keyDown(virtualKey(VKEY_END));
    window->keyDown(virtualKey(VKEY_BACK));
    // Backspace must take both bytes of the last character; leaving "n\xC3" would fail here.
    EXPECT_EQ(edit->getEditedText(), "n");
}

// The save dialog's fields start with placeholder words: entering a field selects all of it,
// so typing replaces it.
TEST_F(TextAndMenu, EnteringSelectsTheWholeTextAndSelectionsAreReplacedOrErased)
{
    // Each field starts with all of "name" selected; in "shift extends from the caret", End puts
    // the caret at 4, two shift-Left presses select bytes 2..4 ("me"), and "Z" replaces them,
    // giving "naZ".
    const KeyCase cases[] = {
        {"typing replaces", {}, "Tape", "Tape"},
        {"backspace erases", {virtualKey(VKEY_BACK)}, "", ""},
        {"left collapses to the start", {virtualKey(VKEY_LEFT)}, "Z", "Zname"},
        {"right collapses to the end", {virtualKey(VKEY_RIGHT)}, "Z", "nameZ"},
        {"shift extends from the caret",
         {virtualKey(VKEY_END), virtualKey(VKEY_LEFT, MODIFIER_SHIFT),
          virtualKey(VKEY_LEFT, MODIFIER_SHIFT)},
         "Z",
         "naZ"},
        {"delete erases a selection",
         {virtualKey(VKEY_HOME), virtualKey(VKEY_END, MODIFIER_SHIFT), virtualKey(VKEY_DELETE)},
         "",
         ""},
        {"ctrl+a selects all again", {virtualKey(VKEY_HOME), controlKey(U'a')}, "Q", "Q"},
        {"ctrl with another letter types nothing",
         {virtualKey(VKEY_END), controlKey(U'x')},
         "",
         "name"},
    };
    // As above, each case gets a fresh field and removes it afterwards.
    for (const auto& c : cases)
    {
        CTextEdit* edit = enterField("name", 5);
        ASSERT_TRUE(edit->isEditing()) << c.name;
        // Entering selects bytes 0..4, the whole of "name".
        EXPECT_EQ(edit->getSelection(), std::make_pair(size_t{0}, size_t{4})) << c.name;
        press(c);
        EXPECT_EQ(edit->getEditedText(), c.expected) << c.name;
        frame->removeView(edit);
    }
}

TEST_F(TextAndMenu, AClickWhileEditingPlacesTheCaretAndDrawsNoSelection)
{
    CTextEdit* edit = enterField("name", 5);
    // Transparency keeps the field from painting a background, so black remains wherever neither
    // text nor highlight is drawn.
    edit->setTransparency(true);
    window->render();
    const CRect text(10, 10, 60, 40);
    // The count is taken over the left part of the field while the whole text is selected, so it
    // includes the highlight.
    const int32_t selected = countPixelsDiffering(*window->getImage(), text, kBlackCColor);
    // x = 11 sits just inside the field's left edge, which puts the caret before the first
    // character.
    window->click(CPoint(11, 25));
    EXPECT_EQ(edit->getCaretOffset(), 0u);
    EXPECT_EQ(edit->getSelection(), std::make_pair(size_t{0}, size_t{0}));
    window->render();
    // With the selection collapsed, fewer pixels differ from black than before.
    EXPECT_LT(countPixelsDiffering(*window->getImage(), text, kBlackCColor), selected)
        << "the selection's highlight is gone";
}

TEST_F(TextAndMenu, EscapeCancelsAndFocusLossCommits)
{
    // The listener gets tag 3, but the first part expects no events at all, because Escape
    // cancels.
    auto* edit = new CTextEdit(CRect(10, 10, 200, 40), &listener, 3, "name");
    frame->addView(edit);
    window->click(CPoint(100, 25));
    window->typeText("XYZ");
    window->keyDown(virtualKey(VKEY_ESCAPE));
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(edit->getText(), "name");
    EXPECT_TRUE(listener.events.empty());

    // A click near the right end re-enters editing on the restored text "name".
    window->click(CPoint(190, 25));
    window->keyDown(virtualKey(VKEY_END));
    window->typeText("s");
    // (250, 150) is outside the field, so the click ends editing and commits.
    window->click(CPoint(250, 150)); // elsewhere
    EXPECT_FALSE(edit->isEditing());
    EXPECT_EQ(edit->getText(), "names");
    // The commit reports the begin, value and end triple.
    EXPECT_EQ(listener.events.size(), 3u);

    window->click(CPoint(190, 25));
    window->keyDown(virtualKey(VKEY_END));
    window->typeText("!");
    // Losing the window's keyboard also commits instead of discarding.
    window->loseFocus(); // the window lost the keyboard
    EXPECT_EQ(edit->getText(), "names!");
    // With editing over, the window is expected to return -1 for the Left key rather than pass it
    // to the field.
    EXPECT_EQ(window->keyDown(virtualKey(VKEY_LEFT)), -1);
}

TEST_F(TextAndMenu, TextEditShowsACaretWhileEditing)
{
    // The text is empty and the field is transparent, so before editing nothing in its rectangle
    // should differ from black.
    auto* edit = new CTextEdit(CRect(10, 10, 200, 40), &listener, 3, "");
    edit->setTransparency(true);
    frame->addView(edit);
    window->render();
    EXPECT_EQ(countPixelsDiffering(*window->getImage(), CRect(10, 10, 200, 40), kBlackCColor), 0);
    window->click(CPoint(100, 25));
    window->render();
    // The test expects the caret of the empty text somewhere in the strip x 100..110, near the
    // field's middle.
    EXPECT_GT(countPixelsDiffering(*window->getImage(), CRect(100, 10, 110, 40), kBlackCColor), 5);
}

TEST_F(TextAndMenu, LabelDrawsBackFrameShadowAndAlignedText)
{
    // Rounded rectangle style with a text shadow; with no listener the label only draws.
    auto* label =
        new CTextLabel(CRect(0, 0, 200, 40), "Wide Label", nullptr, kRoundRectStyle | kShadowText);
    label->setFont(makeOwned<CFontDesc>("Arial", 20));
    label->setBackColor(CColor(0, 0, 200));
    // A frame colour with alpha 0, so no outline shows over the back colour.
    label->setFrameColor(CColor(0, 0, 0, 0));
    label->setShadowColor(CColor(255, 0, 0));
    label->setFontColor(kWhiteCColor);
    label->setRoundRectRadius(12);
    label->setHoriAlign(kRightText);
    // With right alignment, the 10-pixel inset puts the text's right edge near x = 190.
    label->setTextInset(CPoint(10, 0));
    frame->addView(label);
    window->render();
    auto* image = window->getImage();
    // (1, 1) falls outside the 12-pixel rounded corner, so the frame's black shows through.
    EXPECT_EQ(image->getPixel(1, 1), kBlackCColor);        // rounded corner
    EXPECT_EQ(image->getPixel(20, 20), CColor(0, 0, 200)); // back colour, no text at the left
    // White counts the text glyphs and red counts the shadow, both within x 100..190, where the
    // right-aligned text sits.
    int white = 0, red = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 100; x < 190; ++x)
        {
            const CColor pixel = image->getPixel(x, y);
            white += pixel == kWhiteCColor;
            red += pixel.red > 200 && pixel.green < 60 && pixel.blue < 60;
        }
    EXPECT_GT(white, 50);
    EXPECT_GT(red, 10);
    // The strip from x = 193 to the right edge is past the inset, so it must show only the back
    // colour.
    EXPECT_EQ(countPixelsDiffering(*image, CRect(193, 14, 200, 26), CColor(0, 0, 200), 30), 0);
}

// The menu is built but never added to the frame here, so it can pop up as a menu outside the
// frame's view tree.
class MenuFixture : public TextAndMenu
{
protected:
    void SetUp() override
    {
        TextAndMenu::SetUp();
        menu = new COptionMenu(CRect(0, 0, 100, 20), &listener, 1107);
        // The list becomes 0 Resize, 1 separator, 2 "75%", 3 "100%", 4 "125%".
        for (const char* entry : {"Resize", "-", "75%", "100%", "125%"})
            std::string(entry) == "-" ? menu->addSeparator() : menu->addEntry(entry);
        // Index 3 makes "100%" the current entry.
        menu->setValue(3);
    }
    void TearDown() override
    {
        // Releases the reference taken by new; a test that adds the menu to the frame calls
        // remember first, so the frame's release and this one balance.
        menu->forget();
        TextAndMenu::TearDown();
    }
    COptionMenuPopup* openPopup()
    {
        EXPECT_TRUE(menu->popup(frame, CPoint(50, 40)));
        // The popup is taken to be the view added last; dynamic_cast gives null if it is not a
        // COptionMenuPopup.
        return dynamic_cast<COptionMenuPopup*>(frame->getView(frame->getNbViews() - 1));
    }
    COptionMenu* menu = nullptr;
};

TEST_F(MenuFixture, EntriesSeparatorsAndCurrentTitle)
{
    // The count includes the separator.
    EXPECT_EQ(menu->getNbEntries(), 5);
    EXPECT_TRUE(menu->isSeparator(1));
    EXPECT_EQ(menu->getEntryTitle(3), "100%");
    EXPECT_EQ(menu->getText(), "100%");
    // A separator can't become the current entry.
    EXPECT_FALSE(menu->setCurrent(1));
    // A popup needs a frame to appear in.
    EXPECT_FALSE(menu->popup(nullptr, CPoint()));
}

TEST_F(MenuFixture, MouseChoosesAnEntryOfAMenuNotInTheFrame)
{
    auto* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The list fits in the frame at the requested point, so it stays where it was asked to go.
    EXPECT_EQ(popup->getMenuRect().getTopLeft(), CPoint(50, 40));
    window->render();
    EXPECT_GT(countPixelsDiffering(*window->getImage(), popup->getMenuRect(), kBlackCColor), 100);

    const CRect separator = popup->entryRect(1);
    // Clicking a separator chooses nothing and leaves the list open.
    window->click(separator.getCenter());
    EXPECT_TRUE(menu->isPoppedUp());
    window->click(popup->entryRect(4).getCenter());
    EXPECT_FALSE(menu->isPoppedUp());
    // Entry 4 is "125%".
    EXPECT_EQ(menu->getCurrentIndex(), 4);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"begin:1107", "value:1107", "end:1107"}));
    // Choosing removes the popup, and the menu itself was never in the frame, so the frame is
    // empty.
    EXPECT_EQ(frame->getNbViews(), 0);
    window->render();
    EXPECT_EQ(countPixelsDiffering(*window->getImage(), CRect(0, 0, 300, 200), kBlackCColor), 0);
}

TEST_F(MenuFixture, ClickOutsideOrEscapeClosesWithoutChoosing)
{
    openPopup();
    // (5, 190) lies to the left of and below the list, which starts at (50, 40).
    window->click(CPoint(5, 190));
    EXPECT_FALSE(menu->isPoppedUp());
    openPopup();
    window->keyDown(virtualKey(VKEY_ESCAPE));
    EXPECT_FALSE(menu->isPoppedUp());
    EXPECT_TRUE(listener.events.empty());
    // Closing without a choice leaves "100%" current.
    EXPECT_EQ(menu->getCurrentIndex(), 3);
}

TEST_F(MenuFixture, KeyboardMovesOverSeparatorsAndChooses)
{
    openPopup();
    window->keyDown(virtualKey(VKEY_UP)); // 100% -> 75%
    window->keyDown(virtualKey(VKEY_UP)); // skips the separator -> Resize
    window->keyDown(virtualKey(VKEY_RETURN));
    EXPECT_EQ(menu->getCurrentIndex(), 0);
    openPopup();
    window->keyDown(virtualKey(VKEY_DOWN)); // Resize -> 75%
    window->keyDown(virtualKey(VKEY_DOWN)); // -> 100%
    window->keyDown(virtualKey(VKEY_ENTER));
    EXPECT_EQ(menu->getCurrentIndex(), 3);
    // The listener's values are the chosen indices, 0 from the first pick and 3 from the second.
    EXPECT_EQ(listener.values, (std::vector<float>{0.0f, 3.0f}));
}

TEST_F(MenuFixture, PopupStaysInsideTheFrameAndAClickOnTheMenuOpensIt)
{
    // The frame now holds the menu as well; remember adds the reference that TearDown's forget
    // will release.
    frame->addView(menu);
    menu->remember();
    window->click(CPoint(50, 10));
    ASSERT_TRUE(menu->isPoppedUp());
    auto* popup = dynamic_cast<COptionMenuPopup*>(frame->getView(frame->getNbViews() - 1));
    ASSERT_NE(popup, nullptr);
    // A click on the menu opens the list just below it, at the menu's bottom-left corner (0, 20).
    EXPECT_EQ(popup->getMenuRect().getTopLeft(), CPoint(0, 20));
    window->keyDown(virtualKey(VKEY_ESCAPE));

    // Asking for (290, 190), near the bottom-right corner, moves the list so that its whole
    // rectangle stays inside the 300 by 200 frame.
    ASSERT_TRUE(menu->popup(frame, CPoint(290, 190)));
    popup = dynamic_cast<COptionMenuPopup*>(frame->getView(frame->getNbViews() - 1));
    EXPECT_TRUE(CRect(0, 0, 300, 200).contains(popup->getMenuRect()));
}

// Outside a text edit or an open menu the host keeps its keyboard (its shortcuts work).
TEST_F(MenuFixture, TheWindowHoldsTheKeyboardOnlyWhileATextFieldOrMenuUsesIt)
{
    // This field spans 10..200 by 100..130, which the clicks at x = 100, y = 115 hit.
    auto* edit = new CTextEdit(CRect(10, 100, 200, 130), &listener, 5, "name");
    frame->addView(edit);
    // (250, 190) hits no view.
    window->click(CPoint(250, 190));
    EXPECT_FALSE(window->hasKeyboard()) << "a click on nothing";
    window->click(CPoint(100, 115));
    EXPECT_TRUE(window->hasKeyboard()) << "editing";
    window->keyDown(virtualKey(VKEY_RETURN));
    EXPECT_FALSE(window->hasKeyboard()) << "committed";

    COptionMenuPopup* popup = openPopup();
    EXPECT_TRUE(window->hasKeyboard()) << "menu open";
    window->click(popup->entryRect(2).getCenter());
    EXPECT_FALSE(window->hasKeyboard()) << "entry chosen";

    // Enters editing again before the field is removed.
    window->click(CPoint(100, 115));
    frame->removeView(edit);
    EXPECT_FALSE(window->hasKeyboard()) << "the edited field left the frame";
}

TEST_F(MenuFixture, ClearingTheFrameClosesTheListSoItCanOpenAgain)
{
    openPopup();
    // Removing every view also takes the open list out of the frame.
    frame->removeAll();
    EXPECT_FALSE(menu->isPoppedUp());
    EXPECT_TRUE(listener.events.empty());
    // A second popup must open, so the menu's popped-up state was reset by the removal.
    EXPECT_NE(openPopup(), nullptr);
}
