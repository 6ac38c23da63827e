// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/common/CommandLine.h"

#include <algorithm>

namespace
{
// helpSyntax is matched by address in read, which is how --help is told apart from every table
// row.
constexpr std::string_view helpOption = "--help";
constexpr OptionSyntax helpSyntax{helpOption, "", "show this help and exit"};
// The column where help text starts in usage lines.
constexpr size_t helpColumn = 22;

const OptionSyntax* findOption(std::span<const OptionSyntax> syntax, std::string_view name)
{
    // When two rows share a name, the first one wins.
    const auto found = std::find_if(syntax.begin(), syntax.end(),
                                    [name](const OptionSyntax& row) { return row.name == name; });
    return found == syntax.end() ? nullptr : &*found;
}

bool isOption(std::string_view argument)
{
    // Any word starting with '-' other than a lone "-" is taken as an option, so a word such as
    // "-5" is looked up as an option name.
    return argument.starts_with("-") && argument != "-";
}

std::string_view nameOf(std::string_view argument)
{
    // Without '=', find returns npos and substr keeps the whole word as the name.
    return argument.substr(0, argument.find('='));
}

// The value of the option written at arguments[i]: after its '=', or the next argument (which
// moves i on). A flag has none.
bool takeValue(std::span<const std::string_view> arguments, size_t& i, const OptionSyntax& option,
               std::string_view& value, std::string& error)
{
    const std::string_view argument = arguments[i];
    const auto equals = argument.find('=');
    const bool takesValue = !option.valuePlaceholder.empty();
    // "--zoom=150" gives "150" from the same word; "--zoom=" gives an empty value, which is
    // accepted here.
    if (equals != std::string_view::npos)
    {
        if (!takesValue)
        {
            error = std::string(option.name) + " takes no value";
            return false;
        }
        value = argument.substr(equals + 1);
        return true;
    }
    if (!takesValue)
        return true;
    // The value must be the next word, which is taken as it stands even when it starts with '-'.
    if (i + 1 == arguments.size())
    {
        error = std::string(option.name) + " needs a value " + std::string(option.valuePlaceholder);
        return false;
    }
    // Advancing i here makes read's loop skip the word used as the value.
    value = arguments[++i];
    return true;
}

std::string usageLine(const OptionSyntax& option)
{
    std::string left = "  " + std::string(option.name);
    if (!option.valuePlaceholder.empty())
        left += " " + std::string(option.valuePlaceholder);
    // Pads the name part to helpColumn, always leaving at least two spaces: "  --zoom PERCENT" (16
    // characters) is padded to 22, while a 30-character left part becomes 32.
    left.resize(std::max(left.size() + 2, helpColumn), ' ');
    return left + std::string(option.help) + "\n";
}
} // namespace

bool CommandLine::read(std::span<const std::string_view> arguments,
                       std::span<const OptionSyntax> syntax, std::vector<OptionUse>& uses,
                       CommandLineRest& rest, std::string& error)
{
    for (size_t i = 0; i < arguments.size(); ++i)
    {
        if (!isOption(arguments[i]))
        {
            rest.positionals.push_back(arguments[i]);
            continue;
        }
        const std::string_view name = nameOf(arguments[i]);
        // --help is checked before the table, so a row of the tool's own named "--help" is never
        // reached.
        const OptionSyntax* option = name == helpOption ? &helpSyntax : findOption(syntax, name);
        if (option == nullptr)
        {
            error = "unknown option \"" + std::string(name) + "\" (see --help)";
            return false;
        }
        OptionUse use;
        // --help has no placeholder, so "--help=x" fails here with "takes no value" rather than
        // asking for help.
        if (!takeValue(arguments, i, *option, use.value, error))
            return false;
        // Reading stops at --help: later words, even invalid ones, are never examined, and the
        // uses read before it stay in the vector.
        if (option == &helpSyntax)
        {
            rest.helpAsked = true;
            return true;
        }
        // The row is the pointer's distance from the start of syntax, valid because findOption
        // returned an element of that same span.
        use.row = static_cast<size_t>(option - syntax.data());
        uses.push_back(use);
    }
    return true;
}

std::string CommandLine::usage(std::string_view synopsis, std::span<const OptionSyntax> syntax)
{
    std::string text(synopsis);
    // Ensures the synopsis ends its line so that a blank line separates it from "options:".
    if (!text.ends_with('\n'))
        text += '\n';
    text += "\noptions:\n";
    for (const OptionSyntax& option : syntax)
        text += usageLine(option);
    return text + usageLine(helpSyntax);
}
