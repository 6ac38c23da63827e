// SPDX-License-Identifier: GPL-3.0-or-later
// The X11 back end against a real X server (Xvfb in CI): a parent window made as a host
// makes it, a frame opened inside, real input from xdotool, and clean teardown.
#include "HeadlessFixture.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CTextEdit.h"
#include "editor/kit/CTextLabel.h"
#include "editor/kit/PollRunLoop.h"
#include "editor/kit/RunLoopRegistry.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <dirent.h>
#include <string>

using namespace Kit;

namespace
{

// Counts the entries of /proc/self/fd, including "." and ".." and the directory's own descriptor;
// these cancel out when two counts are compared. Returns 0 if the directory can't be opened.
int openFileDescriptors()
{
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd"))
    {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

// Red until pressed; a press turns it green and invalidates it, so the repaint on screen shows
// that the press arrived.
class ClickTarget : public CView
{
public:
    using CView::CView;
    void draw(CDrawContext* context) override
    {
        context->setFillColor(color);
        context->drawRect(size, kDrawFilled);
    }
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override
    {
        ++downs;
        lastDown = where;
        lastButtons = buttons;
        color = CColor(0, 255, 0);
        invalid();
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint&, const CMouseWheelAxis&, const float& distance,
                 const CButtonState&) override
    {
        wheelTotal += distance;
        return true;
    }
    CColor color{255, 0, 0};
    int downs = 0;
    float wheelTotal = 0;
    CPoint lastDown;
    CButtonState lastButtons;
};

// Copies the child list before freeing it; if the query fails the list is empty.
std::vector<::Window> childrenOf(Display* display, ::Window window)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> result;
    if (XQueryTree(display, window, &root, &parent, &children, &count))
    {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

// Reads one pixel and takes red from bits 16..23, green from 8..15 and blue from 0..7; returns a
// default colour if the image can't be read.
CColor pixelOf(Display* display, ::Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return {};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {uint8_t((pixel >> 16) & 0xff), uint8_t((pixel >> 8) & 0xff), uint8_t(pixel & 0xff)};
}

// Runs xdotool through the shell with its output discarded; true only on exit status 0.
bool xdotool(const std::string& arguments)
{
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}

class X11Window : public ::testing::Test
{
protected:
    // Each test gets a mapped 300 by 200 parent window; XSync makes the server create and map it
    // before a frame opens inside it.
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "no X server (DISPLAY is not set)";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // The host's editor window.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 300, 200, 0, 0, 0);
        XMapWindow(display, parent);
        XSync(display, False);
        RunLoopRegistry::install(&loop);
    }
    void TearDown() override
    {
        // display stays null when SetUp skipped the test, so there is nothing to release.
        if (!display)
            return;
        RunLoopRegistry::uninstall(&loop);
        XDestroyWindow(display, parent);
        XCloseDisplay(display);
    }

    Display* display = nullptr;
    ::Window parent = 0;
    PollRunLoop loop;
    KitTest::LinearKnobEditor editor;
};

} // namespace

TEST_F(X11Window, OpensInTheParentTakesRealInputRepaintsAndClosesCleanly)
{
    const int descriptorsBefore = openFileDescriptors();
    auto* frame = new CFrame(CRect(0, 0, 200, 100), &editor);
    auto* target = new ClickTarget(CRect(20, 20, 120, 80));
    frame->addView(target);
    // The X window id of the parent is passed as the frame's native parent handle.
    ASSERT_TRUE(frame->open(reinterpret_cast<void*>(parent)));
    const auto children = childrenOf(display, parent);
    // Opening must create exactly one child window, sized like the frame.
    ASSERT_EQ(children.size(), 1u);
    const ::Window child = children[0];
    XWindowAttributes attributes;
    XGetWindowAttributes(display, child, &attributes);
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 100);

    // Runs the loop until everything has been painted, or until the limit of 2000.
    ASSERT_TRUE(loop.runUntil([&] { return frame->getDirtyRegion().isEmpty(); }, 2000));
    EXPECT_EQ(pixelOf(display, child, 50, 50), CColor(255, 0, 0));
    // (5, 5) lies outside the target, at its (20, 20) corner, so it shows the black background.
    EXPECT_EQ(pixelOf(display, child, 5, 5), CColor(0, 0, 0));

    const std::string window = std::to_string(child);
    ASSERT_TRUE(xdotool("mousemove --window " + window + " 60 50 click 1"));
    ASSERT_TRUE(loop.runUntil([&] { return target->downs == 1; }, 3000));
    // The target's parent is the frame, so the press arrives in the same coordinates xdotool used
    // in the child window.
    EXPECT_EQ(target->lastDown, CPoint(60, 50));
    EXPECT_TRUE(target->lastButtons.isLeftButton());
    ASSERT_TRUE(loop.runUntil([&] { return frame->getDirtyRegion().isEmpty(); }, 2000));
    // Extra spinning of the loop so the repaint reaches the server before the pixel is read.
    loop.runUntil([] { return false; }, 50);
    EXPECT_EQ(pixelOf(display, child, 50, 50), CColor(0, 255, 0));

    // Button 5 is the wheel scrolling down, which must arrive as a distance of -1.
    ASSERT_TRUE(xdotool("click 5"));
    ASSERT_TRUE(loop.runUntil([&] { return target->wheelTotal != 0; }, 3000));
    EXPECT_EQ(target->wheelTotal, -1.0f);

    // With no listener, the field only holds its own text.
    auto* edit = new CTextEdit(CRect(130, 20, 195, 50), nullptr, 1, "");
    frame->addView(edit);
    // (150, 35) lies inside the field, so the click begins editing.
    ASSERT_TRUE(xdotool("mousemove --window " + window + " 150 35 click 1"));
    ASSERT_TRUE(loop.runUntil([&] { return edit->isEditing(); }, 3000));
    ASSERT_TRUE(xdotool("type --delay 20 Ab1"));
    EXPECT_TRUE(loop.runUntil([&] { return edit->getEditedText() == "Ab1"; }, 3000))
        << edit->getEditedText();

    // Closing must destroy the child window and close every descriptor the frame opened.
    frame->close();
    XSync(display, False);
    EXPECT_TRUE(childrenOf(display, parent).empty());
    EXPECT_EQ(openFileDescriptors(), descriptorsBefore);
}

TEST_F(X11Window, ShowsExactlyWhatTheHeadlessBackEndRenders)
{
    // Text, anti-aliased shapes and translucency: everything must match pixel for pixel.
    auto build = [this]
    {
        auto* frame = new CFrame(CRect(0, 0, 160, 60), &editor);
        auto* label = new CTextLabel(CRect(4, 4, 156, 56), "Same 123", nullptr, kRoundRectStyle);
        label->setFont(makeOwned<CFontDesc>("Arial", 22, kBoldFace));
        label->setBackColor(CColor(30, 90, 160));
        label->setFrameColor(CColor(250, 200, 40));
        label->setFrameWidth(2.5);
        label->setAlphaValue(0.8f);
        frame->addView(label);
        return frame;
    };
    // The same view tree is rendered once into a headless image and once on screen.
    auto* headless = build();
    auto* image = Platform::HeadlessWindow::attach(*headless);
    image->render();
    auto* onScreen = build();
    ASSERT_TRUE(onScreen->open(reinterpret_cast<void*>(parent), &loop));
    ASSERT_TRUE(loop.runUntil([&] { return onScreen->getDirtyRegion().isEmpty(); }, 2000));
    const ::Window child = childrenOf(display, parent).at(0);
    XImage* shown = XGetImage(display, child, 0, 0, 160, 60, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);
    int differing = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 160; ++x)
        {
            const unsigned long pixel = XGetPixel(shown, x, y);
            const CColor expected = image->getImage()->getPixel(x, y);
            // Compared with the headless image's alpha forced to 255, since only colour is read
            // back from the window.
            differing += CColor(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)) !=
                         expected.withAlpha(255);
        }
    XDestroyImage(shown);
    EXPECT_EQ(differing, 0);
    onScreen->close();
    headless->close();
}

TEST_F(X11Window, ABadParentFailsTheOpenWithoutHarm)
{
    const int descriptorsBefore = openFileDescriptors();
    auto* frame = new CFrame(CRect(0, 0, 50, 50), &editor);
    // Both a bogus parent handle and a null one must fail the open and leave no descriptor behind.
    EXPECT_FALSE(frame->open(reinterpret_cast<void*>(uintptr_t(0x7ffffff1))));
    EXPECT_FALSE(frame->open(nullptr));
    EXPECT_FALSE(frame->isOpen());
    EXPECT_EQ(openFileDescriptors(), descriptorsBefore);
    // close is still called on the frame that never opened.
    frame->close();
}
