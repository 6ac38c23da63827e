// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PresetName.h"

#include <algorithm>

namespace
{
constexpr std::string_view kExtension = ".txt";

// Covers bytes below 0x20 and DEL. Bytes 0x80 and above pass, so UTF-8 names are accepted.
bool isControlCharacter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}
} // namespace

// The checks run in order and the first failure gives the message. Length is counted in bytes with
// ".txt" added, so a 251-byte name passes and a 252-byte name is refused.
std::string PresetName::problemWith(std::string_view name)
{
    if (name.empty())
        return "Please enter a preset name.";
    if (name == "." || name == "..")
        return "A preset name cannot be \".\" or \"..\".";
    if (name.find_first_of("/\\") != std::string_view::npos)
        return "A preset name cannot contain \"/\" or \"\\\".";
    if (std::ranges::any_of(name, isControlCharacter))
        return "A preset name cannot contain control characters.";
    if (name.size() + kExtension.size() > kMaxFileNameBytes)
        return "This preset name is too long.";
    return {};
}

std::string PresetName::fileNameOf(std::string_view name)
{
    // Nothing is checked here. Callers run problemWith first, as presetPath does.
    return std::string(name) + std::string(kExtension);
}
