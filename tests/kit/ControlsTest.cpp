// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeadlessFixture.h"
#include "KitTestSupport.h"

#include "editor/kit/CAnimKnob.h"
#include "editor/kit/CHorizontalSwitch.h"
#include "editor/kit/CMovieButton.h"
#include "editor/kit/COnOffButton.h"
#include "editor/kit/CSlider.h"
#include "editor/kit/CVerticalSwitch.h"

#include <cmath>

using namespace Kit;

namespace
{

// Tests the kit's knob, slider, switch and button controls in a headless 200 x 120 frame. Each
// test drives them with synthetic clicks, drags and wheel turns on the headless window, then
// checks the resulting value and the order of events in the recording listener. Film strips from
// filmStrip paint each frame one solid colour from kFrameColors, so a single rendered pixel shows
// which frame a control drew. The fixture's editor reports linear knob mode, which the drag tests
// rely on; the angle test swaps in a plain editor interface. The index into kFrameColors is the
// frame number, so strips here have at most four frames.
const CColor kFrameColors[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}};

// A film strip of `frames` frames, each w x h, frame i filled with kFrameColors[i].
SharedPointer<CBitmap> filmStrip(int32_t width, int32_t height, int32_t frames)
{
    // y / height gives the frame index of a strip row; with height 40, row 85 falls in frame 2 and
    // is painted blue.
    const auto png = KitTest::makePixelPng(
        width, height * frames, [&](int32_t, int32_t y) { return kFrameColors[y / height]; });
    return CBitmap::createFromPng(png.data(), png.size(), width, height * frames);
}

class Controls : public KitTest::HeadlessFixture
{
protected:
    // 200 x 120 holds every control placed below; the widest reaches x 140 and the tallest y 60.
    void SetUp() override { openFrame(200, 120); }
};

} // namespace

TEST_F(Controls, KnobDragFollowsTheDragRangeInLinearMode)
{
    // Each case starts from 0.25. Up 100 of a 200 range adds 0.5 (0.75). Right 50 adds 0.25 (0.5).
    // Left 40 subtracts 0.2 (0.05). Both axes add 0.15 + 0.15 (0.55). With shift, 150 / (200 x
    // 1.5) adds 0.5. Up 400 would give 2.25, which is clamped to 1.
    const struct
    {
        CCoord dx, dy;
        CButtonState buttons;
        CCoord dragRange;
        float expected;
    } cases[] = {
        {0, -100, kLButton, 200, 0.75f},          // up half a sweep
        {50, 0, kLButton, 200, 0.5f},             // right a quarter
        {-40, 0, kLButton, 200, 0.05f},           // left
        {30, -30, kLButton, 200, 0.55f},          // both axes add up
        {0, -120, kLButton, 240, 0.75f},          // longer range
        {0, -150, kLButton | kShift, 200, 0.75f}, // fine adjust: 1.5 times longer
        {0, -400, kLButton, 200, 1.0f},           // limited to the maximum
    };
    // A fresh knob per case keeps one case's value out of the next; it is removed from the frame
    // at the end of the loop.
    for (const auto& c : cases)
    {
        auto* knob =
            new CAnimKnob(CRect(10, 10, 50, 50), &listener, 7, 3, 40, filmStrip(40, 40, 3));
        knob->setDragRange(c.dragRange);
        knob->setValueNormalized(0.25f);
        frame->addView(knob);
        // Clearing here makes the front event the drag's begin, not anything logged while the knob
        // was set up.
        listener.events.clear();
        // The drag starts at the knob's centre, (30, 30) in a 10..50 rect.
        window->drag(CPoint(30, 30), CPoint(30 + c.dx, 30 + c.dy), c.buttons);
        EXPECT_NEAR(knob->getValueNormalized(), c.expected, 1e-4)
            << c.dx << "," << c.dy << " range " << c.dragRange;
        // There must be at least begin, one value and end; the middle of the log may hold more
        // value events.
        ASSERT_GE(listener.events.size(), 3u);
        EXPECT_EQ(listener.events.front(), "begin:7");
        EXPECT_EQ(listener.events[1], "value:7");
        EXPECT_EQ(listener.events.back(), "end:7");
        frame->removeView(knob);
    }
}

TEST_F(Controls, KnobWheelStepsAndDrawsTheFrameOfItsValue)
{
    auto* knob = new CAnimKnob(CRect(0, 0, 40, 40), &listener, 1, 3, 40, filmStrip(40, 40, 3));
    // With no setDragRange call, the drag range reports 200.
    EXPECT_EQ(knob->getDragRange(), 200);
    frame->addView(knob);
    window->wheel(CPoint(20, 20), 1);
    // One wheel notch from 0 steps by 0.1.
    EXPECT_NEAR(knob->getValue(), 0.1f, 1e-6);
    window->wheel(CPoint(20, 20), -2, kMouseWheelAxisY, kShift);
    // The numbers imply a shift step of a tenth: 0.1 - 2 x 0.01 = 0.08.
    EXPECT_NEAR(knob->getValue(), 0.08f, 1e-6);

    // The expected frames match rounding value x (frames - 1). For example, 0.24 x 2 = 0.48 gives
    // frame 0, 0.26 x 2 = 0.52 gives frame 1, and 0.76 x 2 = 1.52 gives frame 2.
    const struct
    {
        float value;
        int frame;
    } frames[] = {{0.0f, 0}, {0.24f, 0}, {0.26f, 1}, {0.74f, 1}, {0.76f, 2}, {1.0f, 2}};
    for (const auto& f : frames)
    {
        knob->setValue(f.value);
        // invalid() marks the knob dirty, so the next render repaints it with the new frame.
        knob->invalid();
        window->render();
        EXPECT_EQ(window->getImage()->getPixel(20, 20), kFrameColors[f.frame]) << f.value;
    }
}

TEST_F(Controls, KnobWithoutLinearModeFollowsTheAngle)
{
    // The base TearDown closes the fixture's frame before this test replaces it with one of its
    // own.
    KitTest::HeadlessFixture::TearDown();
    // This editor interface lacks the linear-mode override, so clicks map to an angle around the
    // knob's centre.
    VSTGUIEditorInterface circular;
    frame = new CFrame(CRect(0, 0, 100, 100), &circular);
    window = Platform::HeadlessWindow::attach(*frame);
    // The bitmap is null, so only the value is checked here and no pixels are.
    auto* knob = new CAnimKnob(CRect(0, 0, 100, 100), &listener, 1, 3, 100, nullptr);
    frame->addView(knob);
    window->click(CPoint(50, 5)); // twelve o'clock: the middle of the sweep
    EXPECT_NEAR(knob->getValue(), 0.5f, 0.01f);
    window->click(CPoint(5, 95)); // lower left: start
    EXPECT_NEAR(knob->getValue(), 0.0f, 0.01f);
    // The frame is closed while the local editor interface still exists. Setting frame to null
    // then makes the fixture's TearDown skip it, so it is not closed twice.
    frame->close();
    frame = nullptr;
}

TEST_F(Controls, SliderMovesTheHandleOverItsTravel)
{
    auto handle = CBitmap::create(10, 20);
    // The handle travel starts at the view's left + 5 (x 25), runs for 100 pixels, and uses a 10 x
    // 20 handle.
    auto* slider =
        new CSlider(CRect(20, 10, 140, 30), &listener, 3, CPoint(5, 0), 100, handle, nullptr);
    frame->addView(slider);
    // Left 20 + 5 = 25, right 25 + 10 = 35, and the height is the view's full 20.
    EXPECT_EQ(slider->getHandleRect(), CRect(25, 10, 35, 30));
    // A click beside the handle centres it on the mouse: handle left = 80 - 5.
    window->click(CPoint(80, 20));
    // The handle's left edge lands at 75, so the value is (75 - 25) / 100 = 0.5.
    EXPECT_NEAR(slider->getValue(), (80 - 5 - 25) / 100.0, 1e-5);
    // Grabbing the handle keeps the grab point under the mouse.
    const CRect handleRect = slider->getHandleRect();
    // Grabbing 2 pixels inside the handle and moving 20 adds 20 / 100, taking 0.5 to 0.7.
    window->drag(CPoint(handleRect.left + 2, 20), CPoint(handleRect.left + 22, 20));
    EXPECT_NEAR(slider->getValue(), 0.7f, 1e-5);
    // Dragging far past the travel clamps the value to exactly 1.
    window->drag(CPoint(slider->getHandleRect().left + 2, 20), CPoint(500, 20));
    EXPECT_EQ(slider->getValue(), 1.0f);
    // Fine adjustment: 30 pixels move the value 30 / 100 / 1.5.
    slider->setValue(0.5f);
    window->drag(CPoint(slider->getHandleRect().left + 2, 20),
                 CPoint(slider->getHandleRect().left + 32, 20), kLButton | kShift);
    // 30 / 100 / 1.5 = 0.2, so the value goes from 0.5 to 0.7.
    EXPECT_NEAR(slider->getValue(), 0.7f, 1e-4);
}

TEST_F(Controls, SwitchSelectsThePositionUnderTheMouse)
{
    // Four 20-pixel positions across 80 pixels. The vertical switch below has three 20-pixel
    // positions down 60, and each strip frame covers the whole switch.
    auto* horizontal =
        new CHorizontalSwitch(CRect(0, 0, 80, 20), &listener, 4, 4, 20, 4, filmStrip(80, 20, 4));
    auto* vertical =
        new CVerticalSwitch(CRect(100, 0, 120, 60), &listener, 5, 3, 60, 3, filmStrip(20, 60, 3));
    frame->addView(horizontal);
    frame->addView(vertical);
    // For the horizontal switch, x / 20 picks the position: 59 gives 2 and 79 gives 3. For the
    // vertical switch, y / 20 does the same: 59 gives 2 and 30 gives 1.
    const struct
    {
        CSwitchBase* control;
        CPoint click;
        int32_t position;
    } cases[] = {{horizontal, {1, 10}, 0},  {horizontal, {25, 10}, 1}, {horizontal, {59, 3}, 2},
                 {horizontal, {79, 19}, 3}, {vertical, {110, 59}, 2},  {vertical, {110, 1}, 0},
                 {vertical, {105, 30}, 1}};
    for (const auto& c : cases)
    {
        window->click(c.click);
        EXPECT_EQ(c.control->getPosition(), c.position) << c.click.x << "," << c.click.y;
        // The normalized value is position / (positions - 1), so position 2 of 4 gives 2 / 3.
        EXPECT_NEAR(c.control->getValueNormalized(),
                    float(c.position) / float(c.control->getPositions() - 1), 1e-6);
        window->render();
        // x = left + 10 and y = 10 fall inside either switch, so this pixel shows the frame drawn
        // for the current position.
        EXPECT_EQ(window->getImage()->getPixel(int32_t(c.control->getViewSize().left) + 10, 10),
                  kFrameColors[c.position]);
    }
    // Dragging across the switch selects along the way.
    listener.events.clear();
    // The drag starts in position 0 and ends at x 75, inside position 3.
    window->drag(CPoint(5, 10), CPoint(75, 10));
    EXPECT_EQ(horizontal->getPosition(), 3);
    EXPECT_EQ(listener.events.front(), "begin:4");
    EXPECT_EQ(listener.events.back(), "end:4");
}

TEST_F(Controls, OnOffButtonTogglesAndMovieButtonOnlyNotifies)
{
    auto* onOff = new COnOffButton(CRect(0, 0, 20, 20), &listener, 8, filmStrip(20, 20, 2));
    auto* movie = new CMovieButton(CRect(30, 0, 50, 20), &listener, 9, filmStrip(20, 20, 2));
    frame->addView(onOff);
    frame->addView(movie);
    // The first click turns the on/off button on, so frame 1 of its strip is drawn.
    window->click(CPoint(10, 10));
    EXPECT_EQ(onOff->getValue(), 1.0f);
    window->render();
    EXPECT_EQ(window->getImage()->getPixel(10, 10), kFrameColors[1]);
    window->click(CPoint(10, 10));
    EXPECT_EQ(onOff->getValue(), 0.0f);

    listener.events.clear();
    listener.values.clear();
    // The movie button only notifies: its value stays 0, and the log gets one value event with no
    // begin or end.
    window->click(CPoint(40, 10));
    EXPECT_EQ(movie->getValue(), 0.0f);
    EXPECT_EQ(listener.events, std::vector<std::string>{"value:9"});
    // Once set to 1, a click keeps the value at 1 and reports that value to the listener.
    movie->setValue(1);
    movie->invalid();
    window->click(CPoint(40, 10));
    EXPECT_EQ(movie->getValue(), 1.0f);
    EXPECT_EQ(listener.values.back(), 1.0f);
    window->render();
    // Frame 1 appears after the render because of the value 1 set above.
    EXPECT_EQ(window->getImage()->getPixel(40, 10), kFrameColors[1]);
}

TEST_F(Controls, DefaultValueModifierResetsAControl)
{
    auto* knob = new CAnimKnob(CRect(0, 0, 40, 40), &listener, 1, 3, 40, nullptr);
    knob->setDefaultValue(0.3f);
    knob->setValue(0.9f);
    frame->addView(knob);
    // A control-click resets the knob to the default value set above.
    window->click(CPoint(20, 20), kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);

    // A listener that takes modifier clicks keeps the value untouched.
    class Taking : public KitTest::RecordingListener
    {
    public:
        // Returning non-zero claims the modifier click, so the knob skips its reset.
        int32_t controlModifierClicked(CControl*, CButtonState) override { return 1; }
    } taking;
    knob->setListener(&taking);
    knob->setValue(0.9f);
    window->click(CPoint(20, 20), kLButton | kControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.9f);
    // No event arrives because the click was claimed before any value change.
    EXPECT_TRUE(taking.events.empty());
}
