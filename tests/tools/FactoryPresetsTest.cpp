// SPDX-License-Identifier: GPL-3.0-or-later
// Every factory preset shipped in the project, through murmex-render as users run it: it
// loads, renders finite, audible output, and survives a save and load unchanged. A bare
// preset name finds the installed factory preset first, then the project's copy.
#include "tools/render/AudioBuffer.h"
#include "tools/render/AudioFile.h"
#include "userfiles/PresetLibrary.h"

#include "tests/tools/ProgramRun.h"
#include "tests/tools/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace
{
const std::filesystem::path kFactoryFolder = MURMEX_FACTORY_PRESETS_DIR;

std::string readText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The parameter lines of a preset file (everything after author and description).
std::string parameterLines(const std::string& text)
{
    size_t start = 0;
    for (int line = 0; line < 2 && start != std::string::npos; ++line)
        start = text.find('\n', start) + 1;
    return text.substr(start);
}

// id -> normalized value of each parameter line.
std::map<int, double> valuesOf(const std::string& text)
{
    std::map<int, double> values;
    std::istringstream lines(parameterLines(text));
    std::string line;
    while (std::getline(lines, line))
    {
        const size_t first = line.find(':');
        const size_t last = line.rfind(':');
        if (first != std::string::npos && first != last)
            values[std::stoi(line.substr(first + 1))] = std::stod(line.substr(last + 1));
    }
    return values;
}

// A value read and written again comes back to the file's 6 significant digits; tapered
// controls (the volt/octave rate) may move in the fifth.
void expectSameValues(const std::string& saved, const std::string& original)
{
    const std::map<int, double> expected = valuesOf(original);
    const std::map<int, double> actual = valuesOf(saved);
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [id, value] : expected)
    {
        ASSERT_TRUE(actual.contains(id)) << "id " << id;
        EXPECT_NEAR(actual.at(id), value, 5e-5) << "id " << id;
    }
}

class FactoryPresets : public ::testing::Test
{
protected:
    // HOME and the XDG folders inside the temporary folder: the user's presets are the test's.
    std::vector<std::string> userEnvironment() const
    {
        const std::string home = folder.file("home");
        return {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/.config",
                "XDG_DOCUMENTS_DIR=" + home + "/Documents"};
    }

    ProgramRun render(const std::vector<std::string>& arguments) const
    {
        return ProgramRun::run(MURMEX_RENDER_PATH, arguments, userEnvironment());
    }

    std::filesystem::path installedFactoryFolder() const
    {
        return std::filesystem::path(folder.file("home")) / "Documents" / "ZarnikDale" /
               "MurmexDelay" / "Presets" / "Factory";
    }

    TemporaryFolder folder;
};

std::vector<std::filesystem::path> factoryPresetFiles()
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kFactoryFolder))
        if (entry.path().extension() == ".txt")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}
} // namespace

TEST_F(FactoryPresets, EachLoadsRendersFiniteSoundAndRoundTrips)
{
    const std::vector<std::filesystem::path> files = factoryPresetFiles();
    ASSERT_GE(files.size(), 10u);
    std::set<std::string> distinctSettings;
    for (const std::filesystem::path& preset : files)
    {
        SCOPED_TRACE(preset.filename().string());
        const std::string wav = folder.file("out.wav");
        const ProgramRun rendered =
            render({"--preset", preset.string(), "--tempo", "120", "--gen", "noise", "--seconds",
                    "0.1", "--rate", "48000", "--tail", "1.5", wav});
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        AudioBuffer audio;
        std::string error;
        ASSERT_TRUE(AudioFile::read(wav, audio, error)) << error;
        double energyAfterTheDry = 0.0;
        bool finite = true;
        for (const std::vector<float>& channel : audio.channels)
            for (size_t i = 0; i < channel.size(); ++i)
            {
                finite = finite && std::isfinite(channel[i]);
                if (i > 7200) // 150 ms: 50 ms past the burst of noise
                    energyAfterTheDry += channel[i] * channel[i];
            }
        EXPECT_TRUE(finite);
        EXPECT_GT(energyAfterTheDry, 1e-4) << "the preset's echoes are heard";

        // Load and save: the same values come back, line for line.
        const std::string saved = folder.file("saved.txt");
        const ProgramRun saving = render({"--preset", preset.string(), "--save-preset", saved});
        ASSERT_EQ(saving.exitCode, 0) << saving.err;
        const std::string original = readText(preset);
        ASSERT_EQ(valuesOf(original).size(), 36u);
        expectSameValues(readText(saved), original);
        EXPECT_TRUE(original.starts_with("Author:"));
        distinctSettings.insert(parameterLines(original));
    }
    EXPECT_EQ(distinctSettings.size(), files.size()) << "no two presets are the same";
}

TEST_F(FactoryPresets, ABareNameFindsTheInstalledPresetThenTheProjectsCopy)
{
    const auto firstEchoOf = [this](const std::string& name)
    {
        const ProgramRun run = render({"--preset", name, "--gen", "impulse", "--seconds", "0.1",
                                       "--tail", "1", "--summary", folder.file("bare.wav")});
        const size_t left = run.out.find("\n  L:");
        if (run.exitCode != 0 || left == std::string::npos)
            return "no echo (exit " + std::to_string(run.exitCode) + "): " + run.out + run.err;
        return run.out.substr(left + 1, run.out.find('\n', left + 1) - left);
    };
    // Nothing installed: the project's Slapback, one echo at 110 ms.
    const std::string projectCopy = firstEchoOf("Slapback");
    EXPECT_NE(projectCopy.find("110.0"), std::string::npos) << projectCopy;

    // Installed, with the delay changed: the installed one wins; ".txt" may be given.
    std::filesystem::create_directories(installedFactoryFolder());
    std::string text = readText(kFactoryFolder / "Slapback.txt");
    const std::string delayLine = "Delay Left:0:0.055";
    ASSERT_NE(text.find(delayLine), std::string::npos);
    text.replace(text.find(delayLine), delayLine.size(), "Delay Left:0:0.1");
    std::ofstream(installedFactoryFolder() / "Slapback.txt", std::ios::binary) << text;
    const std::string installed = firstEchoOf("Slapback.txt");
    EXPECT_NE(installed.find("200.0"), std::string::npos) << installed;

    EXPECT_NE(render({"--preset", "No Such Preset", "--gen", "impulse", folder.file("none.wav")})
                  .exitCode,
              0);
}

TEST_F(FactoryPresets, TheInstallerPutsThemBesideUserAgainAndAgainAndKeepsTheUsersOwn)
{
    const std::filesystem::path script = kFactoryFolder.parent_path().parent_path().parent_path() /
                                         "scripts" / "install-factory-presets.sh";
    const std::filesystem::path userFolder = installedFactoryFolder().parent_path() / "User";
    std::filesystem::create_directories(userFolder);
    std::ofstream(userFolder / "Mine.txt") << "Author:me\n";
    for (int run = 0; run < 2; ++run)
    {
        const ProgramRun installer =
            ProgramRun::run("bash", {script.string(), MURMEX_RENDER_PATH}, userEnvironment());
        ASSERT_EQ(installer.exitCode, 0) << "run " << run << ": " << installer.err;
    }

    const std::vector<std::filesystem::path> shipped = factoryPresetFiles();
    size_t installed = 0;
    // The presets and the bank's marker, each as shipped.
    for (const auto& entry : std::filesystem::directory_iterator(installedFactoryFolder()))
    {
        installed += entry.path().extension() == ".txt" ? 1 : 0;
        EXPECT_EQ(readText(entry.path()), readText(kFactoryFolder / entry.path().filename()));
    }
    EXPECT_EQ(installed, shipped.size());
    EXPECT_EQ(readText(userFolder / "Mine.txt"), "Author:me\n");

    // The preset browser's view of the root: Factory beside User, each preset by its name.
    const PresetLibrary library(installedFactoryFolder().parent_path().string());
    EXPECT_EQ(library.folders(), (std::vector<std::string>{"Factory", "User"}));
    const std::vector<std::string> names = library.presets("Factory");
    EXPECT_EQ(names.size(), shipped.size());
    EXPECT_NE(std::find(names.begin(), names.end(), "Slapback"), names.end());
}
