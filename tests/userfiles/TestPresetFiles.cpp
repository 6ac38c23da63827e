// SPDX-License-Identifier: GPL-3.0-or-later
#include "userfiles/PresetReader.h"
#include "userfiles/PresetWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace
{
PresetReadResult readText(const std::string& text)
{
    std::istringstream in(text);
    return PresetReader::read(in);
}

PresetData presetWith(std::vector<PresetParameter> parameters)
{
    return PresetData{"A", "D", std::move(parameters)};
}

// Splits on CR LF and drops the terminators; a bare LF stays inside a line. For "a\r\nb\r\n",
// start ends at 6, the size; text without a final CR LF fails the check.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start))
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
    return lines;
}
} // namespace

TEST(PresetWriter, WritesHeadersThenParametersSortedByIdWithCrLf)
{
    // The ids come in as 47, 0, 5 and are written as 0, 5, 47; the value 1/3 is written as
    // 0.333333.
    const std::string text = PresetWriter::toText(
        presetWith({{"Power", 47, 1.0f}, {"Delay Left", 0, 0.5f}, {"Low Cut", 5, 1.0f / 3.0f}}));
    const std::vector<std::string> expected{"Author:A", "Description:D", "Delay Left:0:0.5",
                                            "Low Cut:5:0.333333", "Power:47:1"};
    EXPECT_EQ(linesOf(text), expected);
}

TEST(PresetWriter, UsesTheDefaultStreamNumberFormat)
{
    // Six significant digits, as an ostream writes them by default: 1.0 without a point, 1e-05 in
    // exponent form, and 0.1234567 rounded to 0.123457.
    const std::vector<std::pair<float, std::string>> cases{
        {0.5f, "0.5"},     {1.0f, "1"},
        {0.0f, "0"},       {1.0f / 3.0f, "0.333333"},
        {1e-05f, "1e-05"}, {0.1234567f, "0.123457"}};
    for (const auto& [value, written] : cases)
    {
        const std::vector<std::string> lines =
            linesOf(PresetWriter::toText(presetWith({{"X", 1, value}})));
        EXPECT_EQ(lines.at(2), "X:1:" + written);
    }
}

TEST(PresetReader, ReadsWhatTheWriterWroteRoundedToSixDigits)
{
    // 0.123456789 is written as 0.123457, and the reader returns that rounded value.
    const PresetData original = presetWith({{"Delay Left", 0, 0.123456789f}, {"Power", 47, 1.0f}});
    const PresetReadResult result = readText(PresetWriter::toText(original));
    ASSERT_EQ(result.status, PresetReadStatus::ok);
    EXPECT_EQ(result.preset.author, "A");
    EXPECT_EQ(result.preset.description, "D");
    ASSERT_EQ(result.preset.parameters.size(), 2u);
    EXPECT_EQ(result.preset.parameters[0].controlId, 0u);
    EXPECT_FLOAT_EQ(result.preset.parameters[0].normalized, 0.123457f);
    // A second save of what was loaded writes the same text: the rounding happens once.
    EXPECT_EQ(PresetWriter::toText(result.preset),
              PresetWriter::toText(presetWith({{"Delay Left", 0, 0.123457f}, {"Power", 47, 1}})));
}

TEST(PresetReader, HeaderRules)
{
    struct Case
    {
        std::string text;
        PresetReadStatus status;
        std::string author;
    };
    // An empty file, or a first line that is not Author, gives missingAuthor. Empty header values
    // and LF-only endings are accepted. A second line that is not Description, or no second line
    // at all, gives missingDescription but keeps the author that was read.
    const std::vector<Case> cases{
        {"", PresetReadStatus::missingAuthor, ""},
        {"Writer:x\r\nDescription:d\r\n", PresetReadStatus::missingAuthor, ""},
        {"Author:\r\nDescription:\r\n", PresetReadStatus::ok, ""},
        {"Author:Ann\nDescription:Warm\n", PresetReadStatus::ok, "Ann"},
        {"Author:Ann\r\nNotes:x\r\nDelay Left:0:1\r\n", PresetReadStatus::missingDescription,
         "Ann"},
        {"Author:Ann", PresetReadStatus::missingDescription, "Ann"},
    };
    for (const Case& c : cases)
    {
        const PresetReadResult result = readText(c.text);
        EXPECT_EQ(result.status, c.status) << c.text;
        EXPECT_EQ(result.preset.author, c.author) << c.text;
        // Only failing headers are checked for an empty parameter list.
        if (c.status != PresetReadStatus::ok)
        {
            EXPECT_TRUE(result.preset.parameters.empty()) << "a failed header reads no values";
        }
    }
}

TEST(PresetReader, ParameterLineRules)
{
    struct Case
    {
        std::string line;
        bool read;
        uint32_t id;
        float value;
    };
    // The value is taken from the text after the last colon, and an id text that is not a number
    // reads as 0. Lines without a colon, negative ids, ids too large to parse and NaN values are
    // dropped. Infinities and out-of-range values are clamped to 0 or 1, including the overflow of
    // 1e999 and the underflow of 1e-999.
    const std::vector<Case> cases{
        {"Low Cut:5:0.25", true, 5, 0.25f},
        {"5:0.25", true, 0, 0.25f},       // one colon: id 0
        {"a:b:c:7:0.75", true, 0, 0.75f}, // id from the text after the first colon
        {"Name: 9 :0.5", true, 9, 0.5f},
        {"Name:9:", true, 9, 0.0f}, // no number: 0
        {"no colon here", false, 0, 0.0f},
        {"Name:-3:0.5", false, 0, 0.0f}, // no control can have a negative id
        {"Name:99999999999999999999:0.5", false, 0, 0.0f},
        {"Name:1:nan", false, 0, 0.0f}, // NaN never reaches a control
        {"Name:1:inf", true, 1, 1.0f},
        {"Name:1:-inf", true, 1, 0.0f},
        {"Name:1:7.5", true, 1, 1.0f},
        {"Name:1:-0.5", true, 1, 0.0f},
        {"Name:1:1e999", true, 1, 1.0f},
        {"Name:1:1e-999", true, 1, 0.0f},
    };
    for (const Case& c : cases)
    {
        // Valid headers around each line keep the status ok, so only the parameter parsing differs
        // from case to case.
        const PresetReadResult result = readText("Author:\r\nDescription:\r\n" + c.line + "\r\n");
        ASSERT_EQ(result.status, PresetReadStatus::ok);
        ASSERT_EQ(result.preset.parameters.size(), c.read ? 1u : 0u) << c.line;
        if (c.read)
        {
            EXPECT_EQ(result.preset.parameters[0].controlId, c.id) << c.line;
            // The comparison is exact: each expected value is either a clamp bound or a decimal
            // such as 0.25 that a float holds exactly.
            EXPECT_EQ(result.preset.parameters[0].normalized, c.value) << c.line;
        }
    }
}

TEST(PresetReader, KeepsFileOrderAndRepeatedIds)
{
    // The reader keeps the file order, both lines with id 9, and the unknown id 99; picking out
    // the known ids is left to apply.
    const PresetReadResult result =
        readText("Author:\nDescription:\nB:9:0.1\nA:2:0.2\nB:9:0.3\nUnknown:99:0.4\n");
    ASSERT_EQ(result.preset.parameters.size(), 4u);
    EXPECT_EQ(result.preset.parameters[0].controlId, 9u);
    EXPECT_EQ(result.preset.parameters[2].normalized, 0.3f);
    EXPECT_EQ(result.preset.parameters[3].controlId, 99u) << "the caller skips unknown ids";
}

TEST(PresetReader, ReadsLinesOfAnyLengthAndAFileWithoutNewline)
{
    // A 200000-byte name and a 100000-byte author, with no newline after the last line.
    const std::string longName(200000, 'n');
    const std::string longAuthor(100000, 'a');
    const PresetReadResult result =
        readText("Author:" + longAuthor + "\r\nDescription:d\r\n" + longName + ":3:0.625");
    ASSERT_EQ(result.status, PresetReadStatus::ok);
    EXPECT_EQ(result.preset.author, longAuthor);
    ASSERT_EQ(result.preset.parameters.size(), 1u);
    EXPECT_EQ(result.preset.parameters[0].controlId, 3u);
    EXPECT_EQ(result.preset.parameters[0].normalized, 0.625f);
}

TEST(PresetFiles, WriteAndReadRealFiles)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("murmex-preset-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The file name contains a space.
    const std::string path = (folder / "My Sound.txt").string();

    ASSERT_TRUE(PresetWriter::writeFile(path, presetWith({{"Delay Left", 0, 0.5f}})));
    const PresetReadResult result = PresetReader::readFile(path);
    EXPECT_EQ(result.status, PresetReadStatus::ok);
    EXPECT_EQ(result.preset.parameters.size(), 1u);

    // Writing into a folder that does not exist fails; and a missing file reads as cannotOpen
    // rather than as an empty preset.
    EXPECT_FALSE(PresetWriter::writeFile((folder / "missing" / "x.txt").string(), presetWith({})));
    EXPECT_EQ(PresetReader::readFile((folder / "absent.txt").string()).status,
              PresetReadStatus::cannotOpen);
    std::filesystem::remove_all(folder);
}

TEST(PresetReader, MessagesForEachFailure)
{
    EXPECT_EQ(PresetReader::messageFor(PresetReadStatus::cannotOpen),
              "Unable to open this preset file.");
    EXPECT_EQ(PresetReader::messageFor(PresetReadStatus::missingAuthor),
              "Unable to open this preset file. Missing preset author.");
    EXPECT_EQ(PresetReader::messageFor(PresetReadStatus::missingDescription),
              "Unable to open this preset file. Missing preset description.");
    // The ok status maps to an empty message.
    EXPECT_EQ(PresetReader::messageFor(PresetReadStatus::ok), "");
}
