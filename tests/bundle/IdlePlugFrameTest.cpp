// SPDX-License-Identifier: GPL-3.0-or-later
// The idle-driven editor frame: timers, readable descriptors and resize requests.
#include "host/vst3/sdk/IdlePlugFrame.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <optional>

using namespace Steinberg;
using Clock = IdlePlugFrame::Clock;
using std::chrono::milliseconds;

namespace
{

// Counts its own calls; when given a frame, it unregisters itself from inside onTimer, so the
// frame has to cope with its timer list changing while it is calling the timers.
class CountingTimer : public Linux::ITimerHandler
{
public:
    explicit CountingTimer(IdlePlugFrame* frameToLeave = nullptr) : leave(frameToLeave) {}
    int calls = 0;

    void PLUGIN_API onTimer() override
    {
        ++calls;
        if (leave)
            leave->unregisterTimer(this);
    }
    // Owned by the test on the stack, so it exposes no further interfaces and the reference counts
    // stay fixed at 1.
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

private:
    IdlePlugFrame* leave;
};

// Records each descriptor the frame reports as readable and reads the one byte waiting there;
// without that read the pipe would stay readable and every later idle would report it again.
class RecordingHandler : public Linux::IEventHandler
{
public:
    std::vector<int> readableDescriptors;

    void PLUGIN_API onFDIsSet(Linux::FileDescriptor fd) override
    {
        readableDescriptors.push_back(fd);
        char byte = 0;
        EXPECT_EQ(read(fd, &byte, 1), 1);
    }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// Only what a frame calls on its view.
class SizedView : public IPlugView
{
public:
    // Stays empty until the frame calls onSize, so the test can tell a refused resize from an
    // accepted one.
    std::optional<ViewRect> lastSize;

    tresult PLUGIN_API onSize(ViewRect* newSize) override
    {
        lastSize = *newSize;
        return kResultOk;
    }
    tresult PLUGIN_API isPlatformTypeSupported(FIDString) override { return kResultFalse; }
    tresult PLUGIN_API attached(void*, FIDString) override { return kResultFalse; }
    tresult PLUGIN_API removed() override { return kResultOk; }
    tresult PLUGIN_API onWheel(float) override { return kResultFalse; }
    tresult PLUGIN_API onKeyDown(char16, int16, int16) override { return kResultFalse; }
    tresult PLUGIN_API onKeyUp(char16, int16, int16) override { return kResultFalse; }
    tresult PLUGIN_API getSize(ViewRect*) override { return kResultFalse; }
    tresult PLUGIN_API onFocus(TBool) override { return kResultOk; }
    tresult PLUGIN_API setFrame(IPlugFrame*) override { return kResultOk; }
    tresult PLUGIN_API canResize() override { return kResultTrue; }
    tresult PLUGIN_API checkSizeConstraint(ViewRect*) override { return kResultOk; }
    tresult PLUGIN_API queryInterface(const TUID, void** obj) override
    {
        *obj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }
};

// The frame is given explicit time points, so the test steps time without sleeping: the timer is
// registered at about `before` with a 50 ms interval, fires at due, not at due+49, again at
// due+50, and only once at due+500 although nine intervals have passed there.
TEST(IdlePlugFrame, RunsTimersWhenTheirIntervalHasPassed)
{
    IdlePlugFrame frame(nullptr);
    CountingTimer timer;
    const Clock::time_point before = Clock::now();
    ASSERT_EQ(frame.registerTimer(&timer, 50), kResultOk);

    // Nothing has elapsed since registration yet, so the timer is not run.
    frame.idle(before);
    EXPECT_EQ(timer.calls, 0) << "not due yet";
    const Clock::time_point due = Clock::now() + milliseconds(50);
    frame.idle(due);
    EXPECT_EQ(timer.calls, 1);
    frame.idle(due + milliseconds(49));
    EXPECT_EQ(timer.calls, 1) << "the next call is one interval later";
    frame.idle(due + milliseconds(50));
    EXPECT_EQ(timer.calls, 2);
    frame.idle(due + milliseconds(500));
    EXPECT_EQ(timer.calls, 3) << "missed periods are not made up";

    EXPECT_EQ(frame.unregisterTimer(&timer), kResultOk);
    frame.idle(due + milliseconds(5000));
    EXPECT_EQ(timer.calls, 3);
    // A timer that is no longer registered is refused, as is a null timer.
    EXPECT_EQ(frame.unregisterTimer(&timer), kInvalidArgument);
    EXPECT_EQ(frame.registerTimer(nullptr, 10), kInvalidArgument);
}

// Both timers fall due at `later`; the leaving one removes itself during that first call, so at
// `later`+10 only the staying one runs again, and one timer is left registered.
TEST(IdlePlugFrame, ToleratesTimersThatLeaveWhileRunning)
{
    IdlePlugFrame frame(nullptr);
    CountingTimer leaving(&frame);
    CountingTimer staying;
    ASSERT_EQ(frame.registerTimer(&leaving, 10), kResultOk);
    ASSERT_EQ(frame.registerTimer(&staying, 10), kResultOk);
    const Clock::time_point later = Clock::now() + milliseconds(10);
    frame.idle(later);
    frame.idle(later + milliseconds(10));
    EXPECT_EQ(leaving.calls, 1);
    EXPECT_EQ(staying.calls, 2);
    EXPECT_EQ(frame.timerCount(), 1u);
}

// The read end of a pipe is registered: with no data waiting nothing is called, one written byte
// gives one call for that descriptor, and after unregistering a further byte leads to no call.
TEST(IdlePlugFrame, CallsHandlersOfReadableDescriptorsOnly)
{
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    IdlePlugFrame frame(nullptr);
    RecordingHandler handler;
    ASSERT_EQ(frame.registerEventHandler(&handler, pipeEnds[0]), kResultOk);

    // idle() without an argument uses the current time.
    frame.idle();
    EXPECT_TRUE(handler.readableDescriptors.empty());
    ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
    frame.idle();
    EXPECT_EQ(handler.readableDescriptors, std::vector<int>{pipeEnds[0]});

    EXPECT_EQ(frame.unregisterEventHandler(&handler), kResultOk);
    ASSERT_EQ(write(pipeEnds[1], "x", 1), 1);
    frame.idle();
    EXPECT_EQ(handler.readableDescriptors.size(), 1u);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
}

// The frame asks the host through the callback it was built with; the callback records the size it
// was asked for and answers with `hostAgrees`.
TEST(IdlePlugFrame, ResizesTheViewOnlyWhenTheHostAgrees)
{
    bool hostAgrees = false;
    int askedWidth = 0, askedHeight = 0;
    IdlePlugFrame frame(
        [&](int32 width, int32 height)
        {
            askedWidth = width;
            askedHeight = height;
            return hostAgrees;
        });
    SizedView view;
    ViewRect wanted(0, 0, 855, 420);

    // Refused: the host still saw 855 by 420, but the view got no onSize and the frame returns
    // kResultFalse.
    EXPECT_EQ(frame.resizeView(&view, &wanted), kResultFalse);
    EXPECT_EQ(askedWidth, 855);
    EXPECT_EQ(askedHeight, 420);
    EXPECT_FALSE(view.lastSize);

    hostAgrees = true;
    EXPECT_EQ(frame.resizeView(&view, &wanted), kResultOk);
    ASSERT_TRUE(view.lastSize);
    EXPECT_EQ(view.lastSize->getWidth(), 855);
    EXPECT_EQ(frame.resizeView(nullptr, &wanted), kInvalidArgument);

    void* runLoop = nullptr;
    // The frame answers for the run-loop interface itself, so the pointer returned is the frame
    // seen as an IRunLoop.
    EXPECT_EQ(frame.queryInterface(Linux::IRunLoop::iid, &runLoop), kResultOk);
    EXPECT_EQ(runLoop, static_cast<Linux::IRunLoop*>(&frame));
}

} // namespace
