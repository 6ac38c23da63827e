// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/kit/CBaseObject.h"
#include "editor/kit/IRunLoop.h"

#include <cstdint>

namespace Kit
{

// A repeating timer that notifies its target with kMsgTimer on the GUI thread, driven
// by the current run loop of RunLoopRegistry. The target is not owned.
class CVSTGUITimer : public CBaseObject, private ITimerHandler
{
public:
    static const char* const kMsgTimer;

    explicit CVSTGUITimer(CBaseObject* target, uint32_t fireTimeMs = 100, bool doStart = false);
    ~CVSTGUITimer() override;

    bool start();
    bool stop();
    bool setFireTime(uint32_t fireTimeMs);
    uint32_t getFireTime() const { return fireTimeMs; }
    bool isRunning() const { return running; }

private:
    void onTimer() override;

    CBaseObject* target;
    uint32_t fireTimeMs;
    bool running = false;
};

} // namespace Kit
