// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// How one option of a tool is written and explained.
struct OptionSyntax
{
    std::string_view name;             // "--zoom"
    std::string_view valuePlaceholder; // "PERCENT"; empty for a flag
    std::string_view help;
};

// One row of a tool's option table: the syntax, and what the value does to the tool's settings
// (false with a message in `error` for a value the option refuses).
template <typename Settings> struct CommandLineOption
{
    OptionSyntax syntax;
    bool (*apply)(Settings& settings, std::string_view value, std::string& error);
};

// What a command line leaves once its options are taken out.
struct CommandLineRest
{
    std::vector<std::string_view> positionals; // in order; "-" counts as one
    bool helpAsked = false;
};

// The command-line reader every tool shares. "--name VALUE" and "--name=VALUE" are the same;
// a flag takes no value. --help is known to every tool without a row of its own: it stops the
// reading, and the tool prints its usage and exits 0.
class CommandLine
{
public:
    struct OptionUse
    {
        size_t row = 0; // into the syntax the words were read against
        std::string_view value;
    };

    // The options in command-line order, or false with a message in `error`.
    static bool read(std::span<const std::string_view> arguments,
                     std::span<const OptionSyntax> syntax, std::vector<OptionUse>& uses,
                     CommandLineRest& rest, std::string& error);
    // The synopsis, then one aligned line per option, --help last.
    static std::string usage(std::string_view synopsis, std::span<const OptionSyntax> syntax);

    // Reads the arguments against a tool's table and applies each option in order. After
    // --help, nothing is applied.
    template <typename Settings>
    static bool parse(std::span<const std::string_view> arguments,
                      std::span<const CommandLineOption<Settings>> table, Settings& settings,
                      CommandLineRest& rest, std::string& error)
    {
        std::vector<OptionUse> uses;
        if (!read(arguments, syntaxOf(table), uses, rest, error))
            return false;
        if (rest.helpAsked)
            return true;
        for (const OptionUse& use : uses)
            if (!table[use.row].apply(settings, use.value, error))
                return false;
        return true;
    }

    template <typename Settings>
    static std::string usage(std::string_view synopsis,
                             std::span<const CommandLineOption<Settings>> table)
    {
        return usage(synopsis, syntaxOf(table));
    }

private:
    template <typename Settings>
    static std::vector<OptionSyntax> syntaxOf(std::span<const CommandLineOption<Settings>> table)
    {
        std::vector<OptionSyntax> syntax;
        for (const auto& row : table)
            syntax.push_back(row.syntax);
        return syntax;
    }
};
