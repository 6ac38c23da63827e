// SPDX-License-Identifier: GPL-3.0-or-later
// Every built tool answers --help with its usage and exit code 0, and the two tools that set
// controls read "--set NAME=VALUE" alike.
#include "tests/tools/ProgramRun.h"
#include "tests/tools/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
struct Tool
{
    std::string name;
    std::string path;
    bool benchmark = false;
};

// The tools of this build, from the paths CMake hands in for the ones it built.
std::vector<Tool> builtTools()
{
    return {
        {"murmex-render", TOOL_PATH_MURMEX_RENDER},
#ifdef TOOL_PATH_MURMEX_EDITOR_SNAPSHOT
        {"murmex-editor-snapshot", TOOL_PATH_MURMEX_EDITOR_SNAPSHOT},
#endif
#ifdef TOOL_PATH_MURMEX_CONTACT_SHEET
        {"murmex-contact-sheet", TOOL_PATH_MURMEX_CONTACT_SHEET},
#endif
#ifdef TOOL_PATH_KIT_DEMO
        {"kit-demo", TOOL_PATH_KIT_DEMO},
#endif
#ifdef TOOL_PATH_MURMEX_BENCH
        {"murmex-bench", TOOL_PATH_MURMEX_BENCH, true},
#endif
#ifdef TOOL_PATH_MURMEX_EDITOR_BENCH
        {"murmex-editor-bench", TOOL_PATH_MURMEX_EDITOR_BENCH, true},
#endif
#ifdef TOOL_PATH_KIT_BENCH
        {"kit-bench", TOOL_PATH_KIT_BENCH, true},
#endif
    };
}

TEST(ToolPrograms, EveryToolAnswersHelpWithItsUsage)
{
    for (const Tool& tool : builtTools())
    {
        const ProgramRun result = ProgramRun::run(tool.path, {"--help"});
        EXPECT_EQ(result.exitCode, 0) << tool.name << ": " << result.err;
        EXPECT_TRUE(result.out.starts_with("usage: " + tool.name + " ")) << result.out;
        // The benchmark tools follow their usage with Google Benchmark's flags.
        const std::string lastOption = tool.benchmark ? "--benchmark_filter" : "--help";
        EXPECT_NE(result.out.find(lastOption), std::string::npos) << tool.name;
        EXPECT_EQ(result.err, "") << tool.name;
    }
}

// murmex-render and murmex-editor-snapshot read control settings the same way: numbers in the
// control's units, item texts in any case or their index, note values; anything else is
// refused with a message that says why.
TEST(ToolPrograms, SetReadsControlSettingsAlikeInBothTools)
{
    struct Case
    {
        std::string setting;
        std::string refusal; // empty: accepted
    };
    const std::vector<Case> cases{
        {"Mod Power=ON", ""},
        {"LFO Wave=sine", ""},
        {"Output Mode=2", ""},
        {"Delay Left=375", ""},
        {"Delay L Synced=1/8.", ""},
        {"Mod Power=MAYBE", "\"Mod Power\" takes OFF or ON (or 0 to 1), not \"MAYBE\""},
        {"Delay Left=2500", "\"Delay Left\" must lie from 0 to 2000 Msec, not 2500"},
        {"Delay Left=fast", "\"Delay Left\" needs a number from 0 to 2000 Msec"},
        {"Mod Pwr=ON", "unknown control \"Mod Pwr\"; did you mean \"Mod Power\""},
        {"Delay Left", "NAME=VALUE"},
    };
    TemporaryFolder folder;
    std::vector<std::pair<std::string, std::vector<std::string>>> tools{
        {TOOL_PATH_MURMEX_RENDER,
         {"--gen", "impulse", "--seconds", "0.01", "--tail", "0", folder.file("out.wav")}}};
#ifdef TOOL_PATH_MURMEX_EDITOR_SNAPSHOT
    tools.push_back({TOOL_PATH_MURMEX_EDITOR_SNAPSHOT, {folder.file("out.png")}});
#endif
    for (const auto& [program, arguments] : tools)
        for (const Case& c : cases)
        {
            std::vector<std::string> line = arguments;
            line.insert(line.begin(), {"--set", c.setting});
            const ProgramRun result = ProgramRun::run(program, line);
            const std::string what = std::filesystem::path(program).filename().string() +
                                     " --set \"" + c.setting + "\": " + result.err;
            EXPECT_EQ(result.exitCode == 0, c.refusal.empty()) << what;
            if (!c.refusal.empty())
            {
                EXPECT_NE(result.err.find(c.refusal), std::string::npos) << what;
            }
        }
}
} // namespace
