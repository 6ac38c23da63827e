// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/TextFile.h"

#include <cstdint>
#include <fstream>
#include <random>
#include <system_error>

namespace
{
// A short name, so a temporary file fits wherever the target's name fits; without ".txt", so
// the preset browser never lists it.
std::filesystem::path temporarySibling(const std::filesystem::path& target)
{
    // Each thread has its own generator, seeded once, so writers on different threads share no
    // state.
    static thread_local std::mt19937_64 generator{std::random_device{}()};
    constexpr char kDigits[] = "0123456789abcdef";
    std::string name = ".murmex-";
    // Takes the 64 random bits four at a time, lowest first, as 16 hex digits; bits ending in 0x2f
    // give "f2" first.
    for (uint64_t bits = generator(), i = 0; i < 16; ++i, bits >>= 4)
        name += kDigits[bits & 15];
    return target.parent_path() / (name + ".tmp");
}

bool writeWhole(const std::filesystem::path& path, std::string_view text)
{
    // Binary mode writes line ends byte for byte, and trunc empties any leftover file with the
    // same name.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the stream, so a failed flush (full disk) shows in the state checked next.
    file.close();
    return static_cast<bool>(file);
}
} // namespace

std::filesystem::path TextFile::nativePath(const std::string& utf8Path)
{
    return std::filesystem::path(std::u8string(utf8Path.begin(), utf8Path.end()));
}

bool TextFile::write(const std::string& path, std::string_view text)
{
    const std::filesystem::path target = nativePath(path);
    const std::filesystem::path temporary = temporarySibling(target);
    std::error_code error;
    if (writeWhole(temporary, text))
    {
        // The rename runs only after the whole text is written, so the target holds either its old
        // content or its new content.
        std::filesystem::rename(temporary, target, error);
        if (!error)
            return true;
    }
    // Reached on every failure path; passing an error_code keeps remove from throwing, including
    // when no temporary file exists.
    std::filesystem::remove(temporary, error);
    return false;
}
