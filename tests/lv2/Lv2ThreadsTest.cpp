// SPDX-License-Identifier: GPL-3.0-or-later
// An LV2 host may save the state while the audio thread runs the plug-in, which is where the
// UI's preset names arrive; meant for the thread-sanitizer build, which runs the "threads"
// label.
#include "tests/lv2/Lv2TestHost.h"

#include "core/CPlugIn.h"
#include "core/MainThreadWrites.h"
#include "core/PlugInCreation.h"
#include "core/PlugInState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

TEST(Lv2Threads, ASaveWhileTheUiNamesPresetsNeverSeesAHalfWrittenName)
{
    Lv2TestHost host;
    ASSERT_NE(host.plugin(), nullptr);
    Lv2TestInstance instance(host, {});
    ASSERT_TRUE(instance.valid());
    instance.runSilence(64);
    // Names of different lengths and letters: a torn read mixes them.
    const std::vector<std::string> names{std::string(3, 'a'), std::string(40, 'b'),
                                         std::string(1000, 'c')};

    std::atomic<bool> running{true};
    std::thread audio(
        [&]
        {
            for (size_t block = 0; running.load(); ++block)
            {
                instance.queueEditorState(names[block % names.size()]);
                instance.runSilence(32);
            }
        });
    std::unique_ptr<CPlugIn> reader(createPlugIn());
    reader->initialize();
    MainThreadWrites writes;
    std::atomic<bool> bypass{false};
    size_t saves = 0;
    for (; saves < 400; ++saves)
    {
        const auto saved = instance.save();
        ASSERT_EQ(saved.size(), 1u);
        ASSERT_TRUE(PlugInState::load(saved[0].value, *reader, bypass, writes));
        const std::string& name = reader->currentPresetName;
        ASSERT_TRUE(name.empty() || std::find(names.begin(), names.end(), name) != names.end())
            << name.substr(0, 60) << "... (" << name.size() << " bytes)";
    }
    running = false;
    audio.join();
    EXPECT_EQ(saves, 400u);
}
