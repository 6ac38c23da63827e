// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PreferencesFile.h"

#include "userfiles/TextFile.h"
#include "userfiles/TextNumbers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace
{
// One value per EditorPreferences option, in the order toText writes them.
constexpr size_t optionCount = 5;
// Schemes 0..11 are accepted. Unlike the options below, an out-of-range scheme is rejected rather
// than clamped.
constexpr int highestColorScheme = 11;

// Pairs an option's member pointer with its highest allowed value; read clamps each one into
// 0..highest.
struct OptionRange
{
    int EditorPreferences::*member;
    int highest;
};

// A hand-edited file may hold anything; limiting each option keeps the editor's size between
// 75 % and 200 % and every option showable by the options dialog.
constexpr std::array<OptionRange, optionCount - 1> limitedOptions{{
    {&EditorPreferences::defaultSize, 5},
    {&EditorPreferences::tooltips, 1},
    {&EditorPreferences::lfoAnimation, 1},
    {&EditorPreferences::brightness, 4},
}};

// Takes the number after the first colon and ignores the key before it. A line without a colon
// gives 0. The clamp keeps the int conversion from overflowing, so a parsed 5,000,000 becomes
// 1,000,000.
int valueOfLine(const std::string& line)
{
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return 0;
    const long long value = TextNumbers::leadingInteger(std::string_view(line).substr(colon + 1));
    return static_cast<int>(std::clamp<long long>(value, -1'000'000, 1'000'000));
}

// Every line adds exactly one value, an empty line included. A value's line position alone decides
// its option.
std::vector<int> readValues(std::istream& in)
{
    std::vector<int> values;
    std::string line;
    while (std::getline(in, line))
        values.push_back(valueOfLine(line));
    return values;
}
} // namespace

PreferencesReadResult PreferencesFile::read(std::istream& in)
{
    PreferencesReadResult result;
    const std::vector<int> values = readValues(in);
    // With fewer than five lines the result is incomplete and nothing is filled in. Lines after
    // the fifth are ignored.
    if (values.size() < optionCount)
    {
        result.status = PreferencesReadStatus::incomplete;
        return result;
    }
    // Clamping never rejects the file: a defaultSize of 9 becomes 5, and -3 becomes 0.
    for (size_t i = 0; i < limitedOptions.size(); ++i)
        result.preferences.*limitedOptions[i].member =
            std::clamp(values[i], 0, limitedOptions[i].highest);

    // When the fifth value is out of range, preferences keeps its default scheme 0 and
    // colorSchemeValid tells the caller not to apply it.
    const int scheme = values[optionCount - 1];
    result.colorSchemeValid = scheme >= 0 && scheme <= highestColorScheme;
    if (result.colorSchemeValid)
        result.preferences.colorScheme = scheme;
    return result;
}

PreferencesReadResult PreferencesFile::readFile(const std::string& path)
{
    std::ifstream file(TextFile::nativePath(path), std::ios::binary);
    if (!file)
    {
        PreferencesReadResult result;
        result.status = PreferencesReadStatus::cannotOpen;
        return result;
    }
    return read(file);
}

std::string PreferencesFile::toText(const EditorPreferences& preferences)
{
    const std::array<int, optionCount> values{preferences.defaultSize, preferences.tooltips,
                                              preferences.lfoAnimation, preferences.brightness,
                                              preferences.colorScheme};
    std::string text;
    // The key is the line's index. For the initial preferences the text is "0:1", then "1:0"
    // through "4:0", each ended by CR LF.
    for (size_t key = 0; key < values.size(); ++key)
        text += std::to_string(key) + ':' + std::to_string(values[key]) + "\r\n";
    return text;
}

bool PreferencesFile::writeFile(const std::string& path, const EditorPreferences& preferences)
{
    // The settings folders are made by the first write, not before: a plug-in that never
    // opens its editor leaves no trace in the user's home.
    std::error_code error;
    // If the folders cannot be made, nothing is written and the result is false.
    std::filesystem::create_directories(TextFile::nativePath(path).parent_path(), error);
    return !error && TextFile::write(path, toText(preferences));
}
