// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CVSTGUITimer.h"
#include "editor/kit/ManualRunLoop.h"
#include "editor/kit/RunLoopRegistry.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

using namespace Kit;

namespace
{

// Records the loop's clock at each fire and can release the timer from inside its own
// notification.
class Target : public CBaseObject
{
public:
    CMessageResult notify(CBaseObject* sender, const char* message) override
    {
        // Only the timer's message constant counts, checked both by pointer and by its text.
        if (message != CVSTGUITimer::kMsgTimer || std::strcmp(message, "timer fired") != 0)
            return kMessageUnknown;
        // Without a loop set, the fire is recorded at time 0.
        firedAt.push_back(loop ? loop->nowMs() : 0);
        if (releaseOnFire)
            static_cast<CVSTGUITimer*>(sender)->forget();
        return kMessageNotified;
    }
    ManualRunLoop* loop = nullptr;
    std::vector<uint64_t> firedAt;
    bool releaseOnFire = false;
};

} // namespace

TEST(Timer, FiresByTheExplicitClock)
{
    ManualRunLoop loop;
    RunLoopRegistry::install(&loop);
    Target target;
    target.loop = &loop;
    // No start() is called, yet it fires at 50, so passing true starts it at once.
    auto* timer = new CVSTGUITimer(&target, 50, true);
    loop.advanceMs(49);
    EXPECT_TRUE(target.firedAt.empty());
    // The clock moves from 49 to 175, passing 50, 100 and 150, so there are exactly three fires.
    loop.advanceMs(126);
    EXPECT_EQ(target.firedAt, (std::vector<uint64_t>{50, 100, 150}));
    // The new 100 ms period counts from now (175): the next fire is at 275, and the old schedule's
    // 200 and 250 never fire, as the count of 4 below confirms.
    timer->setFireTime(100);
    loop.advanceMs(100);
    EXPECT_EQ(target.firedAt.back(), 275u);
    timer->stop();
    loop.advanceMs(1000);
    EXPECT_EQ(target.firedAt.size(), 4u);
    timer->forget();
    RunLoopRegistry::uninstall(&loop);
}

TEST(Timer, StartedBeforeAnyLoopItWaitsForOne)
{
    Target target;
    auto* timer = new CVSTGUITimer(&target, 50);
    // start succeeds even though no run loop is installed yet.
    EXPECT_TRUE(timer->start());
    ManualRunLoop first;
    target.loop = &first;
    RunLoopRegistry::install(&first);
    // Once a loop is installed, 100 ms gives fires at 50 and 100.
    first.advanceMs(100);
    EXPECT_EQ(target.firedAt.size(), 2u);
    // When its loop goes away the timer moves to the next one.
    ManualRunLoop second;
    RunLoopRegistry::install(&second);
    RunLoopRegistry::uninstall(&second);
    RunLoopRegistry::uninstall(&first);
    // With both loops uninstalled, advancing the old loop fires nothing.
    first.advanceMs(500);
    EXPECT_EQ(target.firedAt.size(), 2u);
    RunLoopRegistry::install(&second);
    target.loop = &second;
    // On the newly installed loop, 60 ms covers one 50 ms period.
    second.advanceMs(60);
    EXPECT_EQ(target.firedAt.size(), 3u);
    // Releasing the last reference stops any further fires.
    timer->forget();
    second.advanceMs(500);
    EXPECT_EQ(target.firedAt.size(), 3u);
    RunLoopRegistry::uninstall(&second);
}

TEST(Timer, TargetMayReleaseTheTimerWhileNotified)
{
    ManualRunLoop loop;
    RunLoopRegistry::install(&loop);
    Target target;
    target.releaseOnFire = true;
    // The only reference is the one from new, and the target releases it inside its notification.
    new CVSTGUITimer(&target, 10, true);
    loop.advanceMs(100);
    // The first fire at 10 ms releases the timer, so the remaining 90 ms fire nothing.
    EXPECT_EQ(target.firedAt.size(), 1u);
    RunLoopRegistry::uninstall(&loop);
}
