// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessFixture.h"
#include "KitTestSupport.h"

#include "editor/kit/CDrawContext.h"
#include "editor/kit/CVSTGUITimer.h"
#include "editor/kit/CViewContainer.h"
#include "editor/kit/IMouseObserver.h"

using namespace Kit;
using KitTest::near;

namespace
{

// Raised by each ProbeView constructor and lowered by each destructor; tests reset it to 0 and
// expect 0 again to prove that removed views were destroyed.
int liveProbes = 0;

// A view that fills itself with a colour, counts draws and mouse events, and
// reports its lifetime.
class ProbeView : public CView
{
public:
    explicit ProbeView(const CRect& size, CColor fill = kWhiteCColor,
                       CMouseEventResult answer = kMouseEventHandled)
        : CView(size), color(fill), downAnswer(answer)
    {
        ++liveProbes;
    }
    ~ProbeView() override { --liveProbes; }
    // Fills its own rectangle and counts how many times it was drawn, which the repaint tests
    // compare.
    void draw(CDrawContext* context) override
    {
        ++draws;
        context->setFillColor(color);
        context->drawRect(size, kDrawFilled);
    }
    // Returns the answer given at construction, so a test can make a view decline a press.
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState&) override
    {
        ++downs;
        lastDown = where;
        return downAnswer;
    }
    CMouseEventResult onMouseUp(CPoint&, const CButtonState&) override
    {
        ++ups;
        return kMouseEventHandled;
    }
    bool onWheel(const CPoint&, const CMouseWheelAxis&, const float&, const CButtonState&) override
    {
        ++wheels;
        return true;
    }
    CColor color;
    CMouseEventResult downAnswer;
    int draws = 0, downs = 0, ups = 0, wheels = 0;
    CPoint lastDown;
};

// Logs enter and exit events by the names assigned to views; a view without a name logs as "?".
class Observer : public IMouseObserver
{
public:
    void onMouseEntered(CView* view, CFrame*) override { log.push_back("enter:" + name(view)); }
    void onMouseExited(CView* view, CFrame*) override { log.push_back("exit:" + name(view)); }
    std::string name(CView* view) const
    {
        for (const auto& [v, n] : names)
            if (v == view)
                return n;
        return "?";
    }
    std::vector<std::pair<CView*, std::string>> names;
    std::vector<std::string> log;
};

class ViewTree : public KitTest::HeadlessFixture
{
protected:
    void SetUp() override { openFrame(100, 60); }
};

} // namespace

// Three rebuilds check that repeated add-and-clear cycles leave neither views nor bitmap
// references behind.
TEST_F(ViewTree, ContainersOwnTheirViewsAndReleaseThemOnRemoval)
{
    liveProbes = 0;
    // The local shared pointer holds one reference to the bitmap.
    auto bitmap = CBitmap::create(4, 4);
    for (int rebuild = 0; rebuild < 3; ++rebuild)
    {
        auto* panel = new CViewContainer(CRect(0, 0, 80, 50));
        for (int i = 0; i < 5; ++i)
        {
            // Five probes side by side, each using the bitmap as its background.
            auto* probe = new ProbeView(CRect(i * 10, 0, i * 10 + 8, 8));
            probe->setBackground(bitmap);
            panel->addView(probe);
        }
        auto* inner = new CViewContainer(CRect(0, 20, 40, 40));
        inner->addView(new ProbeView(CRect(0, 0, 10, 10)));
        panel->addView(inner);
        frame->addView(panel);
        // Puts the hover inside the inner container before everything is removed.
        window->mouseMove(CPoint(5, 25));
        EXPECT_EQ(liveProbes, 6);
        // Five probes plus the local pointer; the inner probe has no background.
        EXPECT_EQ(bitmap->getNbReference(), 6);
        frame->removeAll();
        EXPECT_EQ(liveProbes, 0);
        // Only the local pointer still holds the bitmap.
        EXPECT_EQ(bitmap->getNbReference(), 1);
    }
}

TEST_F(ViewTree, AddingAViewTwiceIsRefusedWithoutALeak)
{
    liveProbes = 0;
    auto* probe = new ProbeView(CRect(0, 0, 10, 10));
    EXPECT_TRUE(frame->addView(probe));
    auto* other = new CViewContainer(CRect(0, 0, 10, 10));
    // The extra reference is handed to the addView that will be refused.
    probe->remember();
    EXPECT_FALSE(other->addView(probe));
    EXPECT_TRUE(frame->isChild(probe));
    other->forget();
    frame->removeView(probe);
    // Reaching 0 means the refused addView released the extra reference, and removing the view
    // from the frame released the last one.
    EXPECT_EQ(liveProbes, 0);
}

TEST_F(ViewTree, ChildrenDrawInOrderClippedToTheirRectangles)
{
    const CColor red{255, 0, 0}, blue{0, 0, 255};
    // The two probes overlap on x 30..50; the one added later must draw on top.
    auto* below = new ProbeView(CRect(10, 10, 50, 50), red);
    auto* above = new ProbeView(CRect(30, 10, 70, 50), blue);
    auto* panel = new CViewContainer(CRect(0, 0, 100, 60));
    // This child draws beyond its own rectangle; the container clips it.
    class Overflowing : public CView
    {
    public:
        using CView::CView;
        void draw(CDrawContext* context) override
        {
            context->setFillColor(kWhiteCColor);
            context->drawRect(CRect(0, 0, 100, 60), kDrawFilled);
        }
    };
    panel->addView(below);
    panel->addView(above);
    // Its rectangle is 80..90 by 50..55, so only that area may turn white.
    panel->addView(new Overflowing(CRect(80, 50, 90, 55)));
    frame->addView(panel);
    window->render();
    auto* image = window->getImage();
    EXPECT_EQ(image->getPixel(20, 20), red);
    EXPECT_EQ(image->getPixel(40, 20), blue);
    EXPECT_EQ(image->getPixel(85, 52), kWhiteCColor);
    // (79, 52) and (85, 56) lie just outside the overflowing view's rectangle and stay black.
    EXPECT_EQ(image->getPixel(79, 52), kBlackCColor);
    EXPECT_EQ(image->getPixel(85, 56), kBlackCColor);
}

TEST_F(ViewTree, AlphaDimsAViewWithItsChildrenAndHiddenViewsDrawNothing)
{
    auto* dimmed = new CViewContainer(CRect(0, 0, 50, 60));
    dimmed->addView(new ProbeView(CRect(0, 0, 50, 60)));
    // Half alpha applies to the container and its child together.
    dimmed->setAlphaValue(0.5f);
    auto* hidden = new ProbeView(CRect(50, 0, 75, 60));
    hidden->setVisible(false);
    auto* clear = new ProbeView(CRect(75, 0, 100, 60));
    clear->setAlphaValue(0);
    frame->addView(dimmed);
    frame->addView(hidden);
    frame->addView(clear);
    window->render();
    auto* image = window->getImage();
    // Half-transparent white over the black background gives about 128 grey, within a tolerance of
    // 2.
    EXPECT_TRUE(near(image->getPixel(10, 10), CColor(128, 128, 128), 2));
    EXPECT_EQ(image->getPixel(60, 10), kBlackCColor);
    EXPECT_EQ(image->getPixel(80, 10), kBlackCColor);
    // Neither the hidden view nor the zero-alpha view was asked to draw.
    EXPECT_EQ(hidden->draws + clear->draws, 0);

    hidden->setVisible(true);
    window->render();
    EXPECT_EQ(image->getPixel(60, 10), kWhiteCColor);
}

TEST_F(ViewTree, RepaintCoversOnlyTheInvalidatedRectangle)
{
    auto* panel = new CViewContainer(CRect(10, 10, 90, 50));
    // Its panel-local rectangle (5, 5, 25, 15), offset by the panel's origin (10, 10), covers (15,
    // 15, 35, 25) in the frame.
    auto* changed = new ProbeView(CRect(5, 5, 25, 15));
    auto* untouched = new ProbeView(CRect(40, 5, 70, 35));
    panel->addView(changed);
    panel->addView(untouched);
    frame->addView(panel);
    window->render();
    // A render leaves nothing dirty.
    EXPECT_TRUE(frame->getDirtyRegion().isEmpty());
    const int untouchedDraws = untouched->draws;

    changed->color = CColor(0, 200, 0);
    changed->invalid();
    ASSERT_EQ(frame->getDirtyRegion().getRects().size(), 1u);
    EXPECT_EQ(frame->getDirtyRegion().getRects()[0], CRect(15, 15, 35, 25));
    const auto painted = window->render();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], CRect(15, 15, 35, 25));
    // The untouched probe lies outside the repainted rectangle, so it is not drawn again.
    EXPECT_EQ(untouched->draws, untouchedDraws);
    EXPECT_EQ(window->getImage()->getPixel(20, 20), CColor(0, 200, 0));
}

TEST_F(ViewTree, AViewOverhangingItsContainerRepaintsOnlyWhatTheContainerShows)
{
    auto* outer = new CViewContainer(CRect(10, 10, 90, 50));
    auto* inner = new CViewContainer(CRect(20, 0, 60, 30));
    // In frame coordinates this view spans (20, 30, 60, 55): inner's origin (30, 10) plus its
    // rectangle.
    auto* overhanging = new ProbeView(CRect(-10, 20, 30, 45));
    inner->addView(overhanging);
    outer->addView(inner);
    frame->addView(outer);
    window->render();

    overhanging->invalid();
    ASSERT_EQ(frame->getDirtyRegion().getRects().size(), 1u);
    // Clipped to inner's frame rectangle (30, 10, 70, 40), which outer doesn't cut further, the
    // dirty area is (30, 30, 60, 40).
    EXPECT_EQ(frame->getDirtyRegion().getRects()[0], CRect(30, 30, 60, 40));

    // Shrinking inner to y 0..15 leaves its frame rectangle at y 10..25, above the view's 30..55,
    // so nothing of the view is visible.
    inner->setViewSize(CRect(20, 0, 60, 15));
    window->render();
    overhanging->invalid();
    EXPECT_TRUE(frame->getDirtyRegion().isEmpty());
}

TEST(DirtyRegion, MergesOverlapsAndDropsCoveredRectangles)
{
    DirtyRegion region;
    region.add(CRect(0, 0, 10, 10));
    // This rectangle lies inside the first, so it adds nothing.
    region.add(CRect(2, 2, 5, 5));
    EXPECT_EQ(region.getRects().size(), 1u);
    region.add(CRect(20, 0, 30, 10));
    EXPECT_EQ(region.getRects().size(), 2u);
    // This rectangle overlaps both kept rectangles, so all three merge into their union.
    region.add(CRect(5.5, 5.2, 25, 8));
    ASSERT_EQ(region.getRects().size(), 1u);
    EXPECT_EQ(region.getRects()[0], CRect(0, 0, 30, 10));
    // Forty separate 5 by 5 squares at x = 0, 20, ..., 780.
    for (int i = 0; i < 40; ++i)
        region.add(CRect(i * 20, 100, i * 20 + 5, 105));
    // The region keeps at most 32 rectangles, yet its bounds still cover every square.
    EXPECT_LE(region.getRects().size(), 32u);
    // The last square ends at x = 785 and the squares at y = 105.
    EXPECT_EQ(region.getBounds(), CRect(0, 0, 785, 105));
}

TEST_F(ViewTree, HiddenAndMouseDisabledViewsReceiveNothing)
{
    // The target lies under all three others, so any event they don't take should reach it.
    auto* target = new ProbeView(CRect(0, 0, 100, 60));
    auto* hidden = new ProbeView(CRect(0, 0, 50, 60));
    auto* disabled = new ProbeView(CRect(50, 0, 100, 60));
    auto* noArea = new ProbeView(CRect(0, 0, 100, 30));
    hidden->setVisible(false);
    disabled->setMouseEnabled(false);
    noArea->setMouseableArea(CRect());
    frame->addView(target);
    frame->addView(hidden);
    frame->addView(disabled);
    frame->addView(noArea);
    // (20, 40) is under the hidden view and below the 30-pixel no-area view.
    window->click(CPoint(20, 40));
    // (70, 10) is under both the mouse-disabled view and the view with an empty mouseable area.
    window->click(CPoint(70, 10));
    window->wheel(CPoint(70, 40), 1);
    EXPECT_EQ(hidden->downs + disabled->downs + noArea->downs, 0);
    EXPECT_EQ(hidden->wheels + disabled->wheels + noArea->wheels, 0);
    EXPECT_EQ(target->downs, 2);
    EXPECT_EQ(target->ups, 2);
    EXPECT_EQ(target->wheels, 1);

    auto* hiddenPanel = new CViewContainer(CRect(0, 0, 100, 60));
    auto* insideHidden = new ProbeView(CRect(0, 0, 100, 60));
    hiddenPanel->addView(insideHidden);
    hiddenPanel->setVisible(false);
    frame->addView(hiddenPanel);
    window->click(CPoint(20, 40));
    // A hidden container's children get no events either.
    EXPECT_EQ(insideHidden->downs, 0);
}

TEST_F(ViewTree, UnhandledClicksPassThroughTransparentViewsOnly)
{
    auto* bottom = new ProbeView(CRect(0, 0, 100, 60));
    // Declines every press it receives.
    auto* passive = new ProbeView(CRect(0, 0, 100, 60), kWhiteCColor, kMouseEventNotHandled);
    frame->addView(bottom);
    frame->addView(passive);
    // The opaque passive view declines the press, but the press goes no further.
    window->click(CPoint(10, 10));
    EXPECT_EQ(bottom->downs, 0);
    // Once the view is transparent, a declined press falls through to the view below it.
    passive->setTransparency(true);
    window->click(CPoint(10, 10));
    EXPECT_EQ(passive->downs, 2);
    EXPECT_EQ(bottom->downs, 1);
}

TEST_F(ViewTree, MousePointsArriveInTheParentsCoordinates)
{
    auto* panel = new CViewContainer(CRect(20, 10, 80, 50));
    auto* inner = new CViewContainer(CRect(5, 5, 50, 35));
    auto* probe = new ProbeView(CRect(10, 10, 30, 20));
    inner->addView(probe);
    panel->addView(inner);
    frame->addView(panel);
    // (37, 30) in the frame, minus panel (20, 10) and inner (5, 5), is (12, 15) in inner's
    // coordinates.
    window->click(CPoint(20 + 5 + 12, 10 + 5 + 15));
    EXPECT_EQ(probe->lastDown, CPoint(12, 15));
    EXPECT_EQ(probe->localToFrame(CPoint(12, 15)), CPoint(37, 30));
    EXPECT_EQ(probe->frameToLocal(CPoint(37, 30)), CPoint(12, 15));
}

TEST_F(ViewTree, MouseObserverHearsEnterAndExitOfEachView)
{
    Observer observer;
    frame->registerMouseObserver(&observer);
    auto* panel = new CViewContainer(CRect(0, 0, 60, 60));
    auto* left = new ProbeView(CRect(0, 0, 30, 30));
    auto* right = new ProbeView(CRect(30, 0, 60, 30));
    auto* cover = new ProbeView(CRect(0, 0, 100, 60));
    // The cover lies on top but is mouse-disabled, so the moves reach the panel's children.
    cover->setMouseEnabled(false);
    panel->addView(left);
    panel->addView(right);
    frame->addView(panel);
    frame->addView(cover);
    observer.names = {{panel, "panel"}, {left, "left"}, {right, "right"}};

    // Trace: entering the panel and left; no change at (12, 12); a move from left to right; at
    // (40, 45) inside the panel but over no child; then out to (80, 45); back onto right; then the
    // mouse leaves.
    window->mouseMove(CPoint(10, 10));
    window->mouseMove(CPoint(12, 12));
    window->mouseMove(CPoint(40, 10));
    window->mouseMove(CPoint(40, 45));
    window->mouseMove(CPoint(80, 45));
    window->mouseMove(CPoint(40, 10));
    window->mouseLeave();
    const std::vector<std::string> expected = {
        "enter:panel", "enter:left",  "exit:left",   "enter:right", "exit:right",
        "exit:panel",  "enter:panel", "enter:right", "exit:right",  "exit:panel"};
    EXPECT_EQ(observer.log, expected);
    CPoint location;
    // After mouseLeave the frame reports no location.
    EXPECT_FALSE(frame->getCurrentMouseLocation(location));
    window->mouseMove(CPoint(3, 4));
    EXPECT_TRUE(frame->getCurrentMouseLocation(location));
    EXPECT_EQ(location, CPoint(3, 4));

    observer.log.clear();
    frame->removeView(panel);
    window->mouseMove(CPoint(50, 50));
    // A removed view no longer produces enter or exit events.
    EXPECT_TRUE(observer.log.empty());
    frame->unregisterMouseObserver(&observer);
}

TEST_F(ViewTree, DraggingKeepsEventsOnThePressedView)
{
    auto* first = new ProbeView(CRect(0, 0, 50, 60));
    auto* second = new ProbeView(CRect(50, 0, 100, 60));
    frame->addView(first);
    frame->addView(second);
    // The press lands on first and the release over second, yet the release still goes to first.
    window->drag(CPoint(10, 10), CPoint(90, 10));
    EXPECT_EQ(first->downs, 1);
    EXPECT_EQ(first->ups, 1);
    EXPECT_EQ(second->downs + second->ups, 0);
}

TEST_F(ViewTree, ContainerSizeToFitKeepsTheLeftMarginOnTheRight)
{
    auto* panel = new CViewContainer(CRect(10, 10, 210, 210));
    panel->addView(new ProbeView(CRect(5, 0, 45, 30)));
    panel->addView(new ProbeView(CRect(0, 30, 50, 40)));
    // A visible child this large would make the panel 150 wide; hidden, it must be ignored.
    auto* hidden = new ProbeView(CRect(0, 0, 150, 150));
    hidden->setVisible(false);
    panel->addView(hidden);
    frame->addView(panel);
    EXPECT_TRUE(panel->sizeToFit());
    // The visible children span x 0..50 and y 0..40, so the panel keeps its origin (10, 10) and
    // becomes 50 by 40.
    EXPECT_EQ(panel->getViewSize(), CRect(10, 10, 60, 50));
    EXPECT_EQ(panel->getMouseableArea(), panel->getViewSize());
}

TEST_F(ViewTree, HeadlessClockDrivesTimersThatAnimateViews)
{
    // A view animated by a timer, as the editor's 50 ms display tick does.
    class Blinker : public CBaseObject
    {
    public:
        explicit Blinker(ProbeView* probe) : view(probe) {}
        // Each tick alternates the probe between blue (odd ticks) and white (even ticks), then
        // invalidates it so the next render repaints it.
        CMessageResult notify(CBaseObject*, const char* message) override
        {
            if (message != CVSTGUITimer::kMsgTimer)
                return kMessageUnknown;
            ++ticks;
            view->color = ticks % 2 ? CColor(0, 0, 255) : kWhiteCColor;
            view->invalid();
            return kMessageNotified;
        }
        ProbeView* view;
        int ticks = 0;
    };
    auto* probe = new ProbeView(CRect(0, 0, 10, 10));
    frame->addView(probe);
    Blinker blinker(probe);
    // adopt takes over the reference from new, so the timer is released when this pointer goes out
    // of scope.
    auto timer = SharedPointer<CVSTGUITimer>::adopt(new CVSTGUITimer(&blinker, 50, true));
    window->render();
    // 120 ms covers the ticks at 50 and 100.
    window->advanceTimeMs(120);
    EXPECT_EQ(blinker.ticks, 2);
    window->render();
    // After tick 2 (even) the probe is white.
    EXPECT_EQ(window->getImage()->getPixel(5, 5), kWhiteCColor);
    // This reaches 150, the third tick, which is odd, so blue.
    window->advanceTimeMs(30);
    window->render();
    EXPECT_EQ(window->getImage()->getPixel(5, 5), CColor(0, 0, 255));
    // Stopped before the blinker, which lives on the stack, is destroyed.
    timer->stop();
}

TEST_F(ViewTree, FrameSizeChangesResizeTheImageAndAskTheEditor)
{
    // The probe covers more than the frame, so every pixel of the resized image should be white.
    frame->addView(new ProbeView(CRect(0, 0, 300, 300)));
    window->render();
    EXPECT_TRUE(frame->setSize(150, 80));
    EXPECT_EQ(frame->getViewSize(), CRect(0, 0, 150, 80));
    // The resize repaints the whole new area in a single rectangle.
    const auto painted = window->render();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0], CRect(0, 0, 150, 80));
    EXPECT_EQ(window->getImage()->getWidth(), 150);
    EXPECT_EQ(window->getImage()->getPixel(140, 70), kWhiteCColor);

    class Refusing : public VSTGUIEditorInterface
    {
    public:
        // Turning down every size change makes setSize fail and leaves the frame's size unchanged.
        bool beforeSizeChange(const CRect&, const CRect&) override { return false; }
    } refusing;
    auto* fixed = new CFrame(CRect(0, 0, 50, 50), &refusing);
    EXPECT_FALSE(fixed->setSize(60, 60));
    EXPECT_EQ(fixed->getViewSize(), CRect(0, 0, 50, 50));
    fixed->close();
}
