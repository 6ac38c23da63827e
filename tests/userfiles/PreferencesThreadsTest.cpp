// SPDX-License-Identifier: GPL-3.0-or-later
// Two editors of one user write the shared preferences file at the same moment while a third
// reads it: every read sees one writer's complete file, never a mix or a cut file.
#include "userfiles/PreferencesFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace
{
// Both tooltips and lfoAnimation take the tooltips argument, so four numbers fix all five keys;
// preferencesOf(5, 1, 4, 11) gives the values 5, 1, 1, 4, 11.
EditorPreferences preferencesOf(int size, int tooltips, int brightness, int scheme)
{
    EditorPreferences preferences;
    preferences.defaultSize = size;
    preferences.tooltips = tooltips;
    preferences.lfoAnimation = tooltips;
    preferences.brightness = brightness;
    preferences.colorScheme = scheme;
    return preferences;
}

// Compares the text that toText writes, so two preferences count as the same exactly when every
// value that reaches the file matches.
bool same(const EditorPreferences& a, const EditorPreferences& b)
{
    return PreferencesFile::toText(a) == PreferencesFile::toText(b);
}
} // namespace

TEST(PreferencesThreads, ConcurrentWritersNeverLeaveAnIncompleteFile)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("murmex-prefs-threads-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Prefs.User.txt").string();
    // The two sets differ in every key (5, 1, 1, 4, 11 against all zeros), so a file that mixed
    // lines from both writers could match neither set.
    const EditorPreferences first = preferencesOf(5, 1, 4, 11);
    const EditorPreferences second = preferencesOf(0, 0, 0, 0);
    // The file exists before any thread starts, so no read can fail just because nothing has been
    // written yet.
    ASSERT_TRUE(PreferencesFile::writeFile(path, first));

    std::atomic<bool> writing{true};
    std::atomic<int> failedWrites{0};
    auto writer = [&](const EditorPreferences& preferences)
    {
        for (int i = 0; i < 400; ++i)
            if (!PreferencesFile::writeFile(path, preferences))
                ++failedWrites;
    };
    std::thread a(writer, std::cref(first));
    std::thread b(writer, std::cref(second));
    // The joins happen on a separate thread so the main thread can keep reading while both writers
    // run; writing turns false only after each writer has finished all 400 writes.
    std::thread stopper(
        [&]
        {
            a.join();
            b.join();
            writing = false;
        });

    int reads = 0;
    int badReads = 0;
    // The reads == 0 term forces at least one read, even if both writers finish before this loop
    // first checks writing.
    while (writing || reads == 0)
    {
        const PreferencesReadResult read = PreferencesFile::readFile(path);
        ++reads;
        if (read.status != PreferencesReadStatus::ok ||
            !(same(read.preferences, first) || same(read.preferences, second)))
            ++badReads;
    }
    // stopper must be joined before it is destroyed, because destroying a joinable std::thread
    // calls std::terminate.
    stopper.join();

    EXPECT_EQ(failedWrites, 0);
    EXPECT_EQ(badReads, 0) << "of " << reads << " reads";
    // The only entry must be the preferences file itself; any temporary file left by a write would
    // raise this count above one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left behind";
    std::filesystem::remove_all(folder);
}
