// SPDX-License-Identifier: GPL-3.0-or-later
// Renders a spread of settings with murmex-render and compares each with a digest of the float
// samples (and, where a case saves one, of the state record) recorded by an earlier build. Any
// change to a rendered sample or a state byte fails here, whatever the code behind it.
//
// To record the table again after an intended change of sound, run this program with
// MURMEX_PRINT_DIGESTS=1: it prints every case with the digest of the build under test. To
// record it from another build, point MURMEX_DIGEST_RENDER (and MURMEX_DIGEST_BUNDLE for the
// cases that load the bundle) at that build's murmex-render and MurmexDelay.vst3.
#include "tools/render/AudioFile.h"

#include "tests/tools/ProgramRun.h"
#include "tests/tools/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct RenderCase
{
    std::string expectedDigest;
    std::string arguments; // words, "quoted" where they hold spaces; {bundle} and {state} are
                           // filled in
};

std::vector<RenderCase> readCases(const std::string& path)
{
    std::vector<RenderCase> cases;
    std::ifstream table(path);
    std::string line;
    while (std::getline(table, line))
    {
        if (line.empty() || line.front() == '#')
            continue;
        const size_t gap = line.find(' ');
        if (gap == std::string::npos)
            continue;
        cases.push_back({line.substr(0, gap), line.substr(line.find_first_not_of(' ', gap))});
    }
    return cases;
}

std::string settingOr(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0' ? value : fallback;
}

// The words of a case's arguments: split at spaces, except inside double quotes.
std::vector<std::string> wordsOf(const std::string& arguments)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool inQuotes = false;
    for (const char c : arguments)
    {
        if (c == ' ' && !inQuotes)
        {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        else
            word += c;
        inWord = true;
    }
    if (inWord)
        words.push_back(word);
    return words;
}

// 64-bit FNV-1a over the bytes fed to it.
class Digest
{
public:
    void add(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    }
    template <typename Value> void addValue(Value value) { add(&value, sizeof value); }
    std::string text() const
    {
        char buffer[17];
        std::snprintf(buffer, sizeof buffer, "%016" PRIx64, hash);
        return buffer;
    }

private:
    uint64_t hash = 0xcbf29ce484222325ULL;
};

void addAudio(Digest& digest, const AudioBuffer& audio)
{
    digest.addValue(audio.sampleRate);
    digest.addValue(audio.channelCount());
    digest.addValue(audio.frameCount());
    for (int64_t frame = 0; frame < audio.frameCount(); ++frame)
        for (const auto& channel : audio.channels)
            digest.addValue(channel[static_cast<size_t>(frame)]);
}

void addFile(Digest& digest, const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file),
                                  std::istreambuf_iterator<char>()};
    digest.addValue(bytes.size());
    digest.add(bytes.data(), bytes.size());
}

class RenderDigests : public testing::Test
{
protected:
    // The digest of one case's output, or a message starting with "error" when it fails.
    std::string render(const RenderCase& renderCase) const
    {
        const std::string outPath = folder.file("out.wav");
        const std::string statePath = folder.file("out.state");
        std::remove(outPath.c_str());
        std::remove(statePath.c_str());
        std::vector<std::string> arguments = wordsOf(renderCase.arguments);
        for (std::string& word : arguments)
            word = word == "{bundle}" ? bundlePath : word == "{state}" ? statePath : word;
        arguments.push_back(outPath);
        const ProgramRun run =
            ProgramRun::run(renderPath, arguments, {"HOME=" + folder.file("home")});
        if (run.exitCode != 0)
            return "error: the render failed: " + run.err;
        AudioBuffer audio;
        std::string error;
        if (!AudioFile::read(outPath, audio, error))
            return "error: " + error;
        Digest digest;
        addAudio(digest, audio);
        if (renderCase.arguments.find("{state}") != std::string::npos)
            addFile(digest, statePath);
        return digest.text();
    }

    const std::string renderPath = settingOr("MURMEX_DIGEST_RENDER", MURMEX_RENDER_PATH);
    const std::string bundlePath = settingOr("MURMEX_DIGEST_BUNDLE", MURMEX_BUNDLE_DIR);
    TemporaryFolder folder;
};

TEST_F(RenderDigests, EveryCaseRendersTheRecordedSamplesAndState)
{
    const std::vector<RenderCase> cases = readCases(MURMEX_RENDER_DIGESTS);
    ASSERT_GT(cases.size(), 0u) << "no cases read from " << MURMEX_RENDER_DIGESTS;
    const bool printing = std::getenv("MURMEX_PRINT_DIGESTS") != nullptr;
    for (const RenderCase& renderCase : cases)
    {
        const std::string actual = render(renderCase);
        if (printing)
            std::printf("%s %s\n", actual.c_str(), renderCase.arguments.c_str());
        EXPECT_EQ(actual, renderCase.expectedDigest) << "murmex-render " << renderCase.arguments;
    }
}
} // namespace
