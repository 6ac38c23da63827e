// SPDX-License-Identifier: GPL-3.0-or-later
// The command-line reader every tool shares: how words become options, values and positionals.
#include "tools/common/CommandLine.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// Drives CommandLine::parse with a two-option table whose handlers record each applied option in
// Settings as "name:value". Each case's record, positionals and help flag are compared with its
// expectation; for a refused line only the error text is compared. The usage test pins the help
// layout, where --help follows the table's options.
struct Settings
{
    std::vector<std::string> applied; // "--name:value" in the order the options were applied
};

bool record(Settings& settings, std::string_view name, std::string_view value)
{
    settings.applied.push_back(std::string(name) + ":" + std::string(value));
    return true;
}

// Refuses only "bad", so the handler's own error text must reach the caller unchanged.
bool applyLevel(Settings& settings, std::string_view value, std::string& error)
{
    if (value == "bad")
    {
        error = "--level refuses \"bad\"";
        return false;
    }
    return record(settings, "--level", value);
}

bool applyQuiet(Settings& settings, std::string_view value, std::string&)
{
    return record(settings, "--quiet", value);
}

using Option = CommandLineOption<Settings>;
// --level names its value N; the empty value name of --quiet makes it a flag that takes no value.
constexpr std::array table{
    Option{{"--level", "N", "a level"}, applyLevel},
    Option{{"--quiet", "", "say less"}, applyQuiet},
};

struct Case
{
    std::vector<std::string_view> arguments;
    std::string error; // empty: the line is accepted
    std::vector<std::string> applied;
    std::vector<std::string_view> positionals;
    bool helpAsked = false;
};

TEST(CommandLine, ReadsOptionsValuesAndPositionals)
{
    // In the second case, "--level=x=1" splits at the first '=' only, a lone "-" stays a
    // positional, and "-2" after --level is taken as its value.
    const std::vector<Case> cases{
        {{"a", "--level", "3", "--quiet", "b"}, "", {"--level:3", "--quiet:"}, {"a", "b"}},
        {{"--level=x=1", "-", "--level", "-2"}, "", {"--level:x=1", "--level:-2"}, {"-"}},
        {{"--level="}, "", {"--level:"}, {}},
        {{"--help"}, "", {}, {}, true},
        // --help wins over everything after it, and over values refused before it.
        {{"--level", "bad", "--help", "--nonsense"}, "", {}, {}, true},
        {{"--nonsense", "--help"}, "unknown option \"--nonsense\" (see --help)", {}, {}},
        {{"--help=yes"}, "--help takes no value", {}, {}},
        {{"--quiet=1"}, "--quiet takes no value", {}, {}},
        {{"a", "--level"}, "--level needs a value N", {}, {"a"}},
        {{"--level", "bad"}, "--level refuses \"bad\"", {}, {}},
    };
    for (const Case& c : cases)
    {
        std::string joined;
        for (const auto word : c.arguments)
            joined += std::string(word) + " ";
        Settings settings;
        CommandLineRest rest;
        std::string error;
        const bool accepted =
            CommandLine::parse<Settings>(c.arguments, table, settings, rest, error);
        EXPECT_EQ(accepted, c.error.empty()) << joined;
        EXPECT_EQ(error, c.error) << joined;
        // A refused line's applied options and positionals are not compared, even where a case
        // lists some.
        if (!accepted)
            continue;
        EXPECT_EQ(settings.applied, c.applied) << joined;
        EXPECT_EQ(rest.positionals, c.positionals) << joined;
        EXPECT_EQ(rest.helpAsked, c.helpAsked) << joined;
    }
}

TEST(CommandLine, UsageAlignsEveryOptionAndEndsWithHelp)
{
    // Each option and its value name are padded to 20 characters after a two-space indent.
    EXPECT_EQ(CommandLine::usage<Settings>("usage: tool [options] FILE", table),
              "usage: tool [options] FILE\n"
              "\n"
              "options:\n"
              "  --level N           a level\n"
              "  --quiet             say less\n"
              "  --help              show this help and exit\n");
}
} // namespace
