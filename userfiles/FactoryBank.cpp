// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/FactoryBank.h"

#include "userfiles/TextFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
namespace fs = std::filesystem;

// Returns the number at the start of the folder's marker file. A missing file, text that does not
// read as an int, or a number of 0 or below all give 0, so 0 means no bank.
int markerNumber(const fs::path& folder)
{
    std::ifstream file(folder / FactoryBank::kMarkerFile);
    int number = 0;
    return (file >> number) && number > 0 ? number : 0;
}

// Only regular files ending in ".txt" count, so the marker and any sub-folders are never copied. A
// failed check counts as not a preset.
bool isPresetFile(const fs::directory_entry& entry)
{
    std::error_code error;
    return entry.is_regular_file(error) && entry.path().extension() == ".txt";
}

// Copies every preset file of from into to, carrying on past a file that fails. It returns false
// when any copy failed or from could not be listed.
bool copyPresets(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::directory_iterator entries(from, error);
    if (error)
        return false;
    bool copiedAll = true;
    for (const fs::directory_entry& entry : entries)
    {
        if (!isPresetFile(entry))
            continue;
        // Removed first: the Windows standard library refuses to copy over an existing file,
        // whatever the options say.
        const fs::path target = to / entry.path().filename();
        fs::remove(target, error);
        fs::copy_file(entry.path(), target, error);
        // Only the copy's outcome counts, because copy_file overwrites whatever error remove left,
        // for example when there was no old file.
        copiedAll = copiedAll && !error;
    }
    return copiedAll;
}
} // namespace

int FactoryBank::bankNumber(const std::string& folder)
{
    return markerNumber(TextFile::nativePath(folder));
}

bool FactoryBank::installInto(const std::string& shippedFolder, const std::string& presetsRoot)
{
    if (shippedFolder.empty() || presetsRoot.empty())
        return false;
    const fs::path shipped = TextFile::nativePath(shippedFolder);
    const int shippedNumber = markerNumber(shipped);
    if (shippedNumber == 0)
        return false;
    const fs::path target = TextFile::nativePath(presetsRoot) / kFolder;
    // Example: a shipped marker of 3 against a user marker of 2 copies the bank and then writes
    // "3". A user marker of 3 or more returns true without touching any file.
    if (markerNumber(target) >= shippedNumber)
        return true;
    std::error_code error;
    fs::create_directories(target, error);
    // The marker goes last, so that a copy cut short is tried again at the next opening.
    if (error || !copyPresets(shipped, target))
        return false;
    // The marker path is handed to TextFile::write as UTF-8 bytes, the same form as the paths this
    // class receives.
    const std::u8string markerPath = (target / kMarkerFile).u8string();
    return TextFile::write(std::string(markerPath.begin(), markerPath.end()),
                           std::to_string(shippedNumber) + "\n");
}
