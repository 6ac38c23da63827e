// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/kit/CVSTGUITimer.h"

#include "editor/kit/RunLoopRegistry.h"
#include "editor/kit/SharedPointer.h"

namespace Kit
{

const char* const CVSTGUITimer::kMsgTimer = "timer fired";

CVSTGUITimer::CVSTGUITimer(CBaseObject* timerTarget, uint32_t fireTime, bool doStart)
    : target(timerTarget), fireTimeMs(fireTime)
{
    if (doStart)
        start();
}

CVSTGUITimer::~CVSTGUITimer()
{
    // Stopping on destruction unregisters the handler from the run loop.
    stop();
}

bool CVSTGUITimer::start()
{
    // A zero interval refuses to start.
    if (fireTimeMs == 0)
        return false;
    RunLoopRegistry::startTimer(this, fireTimeMs);
    running = true;
    return true;
}

bool CVSTGUITimer::stop()
{
    if (!running)
        return false;
    RunLoopRegistry::stopTimer(this);
    running = false;
    return true;
}

bool CVSTGUITimer::setFireTime(uint32_t fireTime)
{
    // Zero is rejected and the old interval kept.
    if (fireTime == 0)
        return false;
    fireTimeMs = fireTime;
    // A running timer is started again so the run loop gets the new interval.
    if (running)
        start();
    return true;
}

void CVSTGUITimer::onTimer()
{
    // The target may release the timer from inside the notification.
    SharedPointer<CVSTGUITimer> keepAlive(this);
    // With no target the tick is dropped.
    if (target)
        target->notify(this, kMsgTimer);
}

} // namespace Kit
