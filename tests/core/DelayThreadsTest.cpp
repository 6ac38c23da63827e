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

    // The spawned thread plays the control side, while the test's own thread below plays the audio
    // thread.
    std::thread mainThread(
        [&]
        {
            std::mt19937 generator(7);
            // Positions cover every control from 0 to controlCount - 1.
            std::uniform_int_distribution<uint32_t> position(0, plugIn->controlCount - 1);
            // The range reaches 0.2 past each end of 0..1, so out-of-range normalized values are
            // written too.
            std::uniform_real_distribution<float> normalized(-0.2f, 1.2f);
            double phaseSum = 0.0;
            // The acquire load pairs with the release store after the last audio block.
            while (!audioDone.load(std::memory_order_acquire))
            {
                const uint32_t index = position(generator);
                plugIn->setNormalizedControlValue(index, normalized(generator),
                                                  ControlNotification::Deferred);
                // The reads are summed and the sum is checked later, so the reads race the audio
                // thread as well as the writes.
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
        // Tempo alternates between 97 and 120, so every block brings a tempo change.
        time.tempo = block % 2 ? 120.0 : 97.0;
        HostMessage msg;
        msg.timeInfo = &time;
        // Deferred writes from the other thread are applied once per block, before the time info
        // and the render, as a host's audio thread would do it.
        plugIn->applyPendingControlChanges();
        plugIn->hostMessage(kHostMessageTimeInfo, &msg);
        const StereoBuffers output = render(*plugIn, input, 256);
        // Only the left channel is checked for finite samples.
        for (float sample : output.left)
            finite = finite && std::isfinite(sample);
    }
    audioDone.store(true, std::memory_order_release);
    // Joining first makes sure the other thread's expectation has run before the test ends.
    mainThread.join();
    EXPECT_TRUE(finite);
}

// The editor's timer picks up tempo changes and new LFO shapes that the audio thread accepted,
// without a lock; it ends up with the last tempo and sees every change at least once.
TEST(DelayThreads, TempoAndLfoShapeReachTheEditorThreadWhileTheAudioThreadProcesses)
{
    auto plugIn = makePreparedDelay(44100);
    // Assumes the LFO wave control exists; the position is looked up once and reused for every
    // block.
    const int32_t lfoWaveIndex = plugIn->findControlById(kLfoWaveId)->uiIndex;
    std::atomic<bool> audioDone{false};
    // These counters are written only by the editor thread and read only after join(), which
    // orders the accesses.
    double lastTempoSeen = 0.0;
    int tempoChangesSeen = 0;
    int lfoChangesSeen = 0;

    std::thread editorThread(
        [&]
        {
            const auto take = [&]
            {
                double bpm = 0.0;
                if (plugIn->takeTempoForEditor(bpm))
                {
                    lastTempoSeen = bpm;
                    ++tempoChangesSeen;
                }
                lfoChangesSeen += plugIn->takeLfoWaveChangeForEditor() ? 1 : 0;
            };
            while (!audioDone.load(std::memory_order_acquire))
                take();
            // One last poll after the audio thread stops picks up the tempo of block 299 if the
            // loop ended before reading it.
            take();
        });

    const StereoBuffers input = impulse(64, 0.5f);
    for (int block = 0; block < 300; ++block)
    {
        HostTimeInfo time;
        // Tempo rises by one per block, from 90 to 389, so every block reports a new value.
        time.tempo = 90.0 + block;
        HostMessage msg;
        msg.timeInfo = &time;
        plugIn->hostMessage(kHostMessageTimeInfo, &msg);
        // The LFO wave toggles between normalized 0 and 1 on each block, so each block is a shape
        // change.
        plugIn->setNormalizedControlValue(static_cast<uint32_t>(lfoWaveIndex),
                                          block % 2 ? 1.0f : 0.0f);
        render(*plugIn, input, 64);
    }
    audioDone.store(true, std::memory_order_release);
    editorThread.join();
    EXPECT_EQ(lastTempoSeen, 90.0 + 299);
    // Only "at least once" holds, because the editor can miss intermediate values that later
    // blocks overwrite.
    EXPECT_GE(tempoChangesSeen, 1);
    EXPECT_GE(lfoChangesSeen, 1);
}
} // namespace
