// SPDX-License-Identifier: GPL-3.0-or-later
// Control writes from a second thread while the audio thread processes: run under the thread
// sanitizer, any unsynchronised access between the two fails the test.
#include <atomic>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/DelayControlIds.h"
#include "tests/core/DelayTestSupport.h"

namespace
{
TEST(DelayThreads, DeferredWritesWhileTheAudioThreadProcesses)
{
    auto plugIn = makePreparedDelay(44100);
    std::atomic<bool> audioDone{false};

    std::thread mainThread(
        [&]
        {
            std::mt19937 generator(7);
            std::uniform_int_distribution<uint32_t> position(0, plugIn->controlCount - 1);
            std::uniform_real_distribution<float> normalized(-0.2f, 1.2f);
            double phaseSum = 0.0;
            while (!audioDone.load(std::memory_order_acquire))
            {
                const uint32_t index = position(generator);
                plugIn->setNormalizedControlValue(index, normalized(generator),
                                                  ControlNotification::Deferred);
                phaseSum += plugIn->getControlValue(index) + plugIn->engine.currentLfoPhase();
                plugIn->setJoystickX(normalized(generator), true);
            }
            EXPECT_TRUE(std::isfinite(phaseSum));
        });

    const StereoBuffers input = impulse(256, 0.5f);
    bool finite = true;
    for (int block = 0; block < 400; ++block)
    {
        HostTimeInfo time;
        time.tempo = block % 2 ? 120.0 : 97.0;
        HostMessage msg;
        msg.timeInfo = &time;
        plugIn->applyPendingControlChanges();
        plugIn->hostMessage(kHostMessageTimeInfo, &msg);
        const StereoBuffers output = render(*plugIn, input, 256);
        for (float sample : output.left)
            finite = finite && std::isfinite(sample);
    }
    audioDone.store(true, std::memory_order_release);
    mainThread.join();
    EXPECT_TRUE(finite);
}
} // namespace
