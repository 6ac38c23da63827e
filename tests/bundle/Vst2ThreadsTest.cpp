// SPDX-License-Identifier: GPL-3.0-or-later
// The VST2 entry under a host's two threads: the audio thread processes while the main
// thread writes parameters, reads texts and saves and loads chunks. Meant for the
// thread-sanitizer build; the checks here only confirm the effect kept working.
#include "tests/bundle/LoadedModule.h"

#include <pluginterfaces/fst/fst.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

using MainFunction = AEffect* (*)(audioMasterCallback);

// Answers the version query with 2400 and every other host request with 0.
VstIntPtr hostCallback(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : 0;
}

// Unused arguments default to zero; each opcode reads only the ones it needs, e.g. the sample rate
// travels in opt and the block size in value.
VstIntPtr dispatch(AEffect* effect, int opcode, int index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

TEST(Vst2Threads, MainThreadEditsWhileTheAudioThreadProcesses)
{
    LoadedModule module;
    ASSERT_TRUE(module.isLoaded()) << module.loadError();
    auto vstMain = module.function<MainFunction>("VSTPluginMain");
    AEffect* effect = vstMain(&hostCallback);
    ASSERT_NE(effect, nullptr);
    dispatch(effect, effSetSampleRate, 0, 0, nullptr, 44100.0f);
    dispatch(effect, effSetBlockSize, 0, 256);
    dispatch(effect, effMainsChanged, 0, 1);

    void* chunkData = nullptr;
    // The effect points chunkData at bytes it holds and returns their count; they are copied
    // because the later effGetChunk calls overwrite the same chunkData pointer.
    const VstIntPtr chunkSize = dispatch(effect, effGetChunk, 0, 0, &chunkData);
    ASSERT_GT(chunkSize, 0);
    std::vector<char> savedChunk(static_cast<char*>(chunkData),
                                 static_cast<char*>(chunkData) + chunkSize);

    std::atomic<bool> audioDone{false};
    std::atomic<bool> outputFinite{true};
    std::thread audio(
        [&]
        {
            std::vector<float> left(256), right(256), outLeft(256), outRight(256);
            // 400 blocks of 256 samples, about 2.3 s at 44100 Hz; every eighth block opens with a
            // 0.5 impulse, the rest with silence, since only index 0 is ever written.
            for (int block = 0; block < 400; ++block)
            {
                left[0] = right[0] = block % 8 == 0 ? 0.5f : 0.0f;
                float* in[2] = {left.data(), right.data()};
                float* out[2] = {outLeft.data(), outRight.data()};
                effect->processReplacing(effect, in, out, 256);
                // Only the left output is checked; one non-finite sample flips the flag for good.
                for (float sample : outLeft)
                    if (!std::isfinite(sample))
                        outputFinite = false;
            }
            audioDone = true;
        });

    char text[64];
    for (int round = 0; !audioDone; ++round)
    {
        // Indices cycle over all parameters and values step 0.0, 0.1 ... 1.0; round 23 writes 0.1
        // to index 23 modulo numParams.
        const int index = round % effect->numParams;
        effect->setParameter(effect, index, static_cast<float>(round % 11) / 10.0f);
        effect->getParameter(effect, index);
        dispatch(effect, effGetParamDisplay, index, 0, text);
        // Round 0 both saves and restores; after that a save comes every 16 rounds and a restore
        // of the copy taken before processing every 64.
        if (round % 16 == 0)
            dispatch(effect, effGetChunk, 0, 0, &chunkData);
        if (round % 64 == 0)
            dispatch(effect, effSetChunk, 0, static_cast<VstIntPtr>(savedChunk.size()),
                     savedChunk.data());
    }
    audio.join();

    EXPECT_TRUE(outputFinite);
    // Once the audio thread has joined, a write and read on one thread must still round-trip.
    effect->setParameter(effect, 0, 0.25f);
    EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.25f);
    dispatch(effect, effClose);
}

} // namespace
