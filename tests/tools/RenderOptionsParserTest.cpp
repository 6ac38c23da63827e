// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RenderOptionsParser.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Takes the arguments by value so a test can pass a braced list of string literals; each
// string_view points at a literal, so all of them stay valid for the whole call.
bool parse(std::vector<std::string_view> arguments, RenderOptions& options, std::string& error)
{
    return RenderOptionsParser::parse(arguments, options, error);
}

TEST(RenderOptionsParser, ReadsAFileRenderWithEveryOption)
{
    RenderOptions options;
    std::string error;
    // Both spellings, "--name value" and "--name=value", are accepted here, and a value holding
    // spaces such as "Delay Left=375" arrives as one argument; the first path is the input and the
    // second the output.
    ASSERT_TRUE(parse({"--set", "Delay Left=375", "--tempo=120", "--block", "64", "--tail", "0.5",
                       "--set=Output Mode=PINGPONG", "--summary", "in.wav", "out.wav"},
                      options, error))
        << error;
    EXPECT_EQ(options.inputPath, "in.wav");
    EXPECT_EQ(options.outputPath, "out.wav");
    EXPECT_FALSE(options.generatedSignal.has_value());
    // Each --set, in either spelling, is kept in the order it appeared, not merged or sorted.
    EXPECT_EQ(options.controlSettings,
              (std::vector<std::string>{"Delay Left=375", "Output Mode=PINGPONG"}));
    EXPECT_EQ(options.tempoBpm, 120.0);
    EXPECT_EQ(options.blockFrames, 64);
    EXPECT_DOUBLE_EQ(options.tailSeconds, 0.5);
    EXPECT_TRUE(options.printSummary);
}

TEST(RenderOptionsParser, DefaultsMatchTheDocumentedOnes)
{
    RenderOptions options;
    std::string error;
    // With --gen the one path given is the output, and the input path stays empty.
    ASSERT_TRUE(parse({"--gen", "sine:440", "out.wav"}, options, error)) << error;
    ASSERT_TRUE(options.generatedSignal.has_value());
    EXPECT_EQ(options.generatedSignal->kind, SignalKind::sine);
    EXPECT_DOUBLE_EQ(options.generatedSignal->frequencyHz, 440.0);
    EXPECT_EQ(options.outputPath, "out.wav");
    EXPECT_TRUE(options.inputPath.empty());
    EXPECT_EQ(options.blockFrames, 512);
    EXPECT_DOUBLE_EQ(options.tailSeconds, 2.0);
    EXPECT_FALSE(options.tempoBpm.has_value());
    // Seconds and rate stay unset when not given; the defaults are constants the reader applies,
    // here 1 s and 48000 Hz through value_or.
    EXPECT_DOUBLE_EQ(options.generatedSeconds.value_or(RenderOptions::defaultGeneratedSeconds),
                     1.0);
    EXPECT_EQ(options.generatedSampleRate.value_or(RenderOptions::defaultGeneratedSampleRate),
              48000);
}

TEST(RenderOptionsParser, ListingNeedsNoFiles)
{
    RenderOptions options;
    std::string error;
    // --list-params alone succeeds, with neither an input nor an output path.
    ASSERT_TRUE(parse({"--list-params"}, options, error)) << error;
    EXPECT_TRUE(options.listControls);
}

TEST(RenderOptionsParser, RejectsBadCommandLines)
{
    // Each line must be refused with a non-empty error that holds no newline; the cases cover
    // missing or extra paths, bad values, zero and negative values, an option at the end with its
    // value missing and a flag given a value.
    const std::vector<std::vector<std::string_view>> badCommandLines{
        {"out.wav"},                                      // input missing
        {"in.wav", "out.wav", "extra.wav"},               // one file too many
        {"--gen", "noise"},                               // output missing
        {"--gen", "noise", "in.wav", "out.wav"},          // input beside --gen
        {"--gen", "square", "out.wav"},                   // unknown signal
        {"--gen", "sine:-5", "out.wav"},                  // negative frequency
        {"--gen", "sine:abc", "out.wav"},                 // frequency not a number
        {"--seconds", "2", "in.wav", "out.wav"},          // --seconds without --gen
        {"--gen", "noise", "--seconds", "0", "out.wav"},  // empty signal
        {"--gen", "noise", "--rate", "44.1k", "out.wav"}, // rate not a number
        {"--gen", "noise", "--rate", "100", "out.wav"},   // rate too low
        {"--block", "0", "in.wav", "out.wav"},            // empty blocks
        {"--block", "12x", "in.wav", "out.wav"},          // trailing garbage
        {"--tail", "-1", "in.wav", "out.wav"},            // negative tail
        {"--tempo", "400", "in.wav", "out.wav"},          // tempo the plug-in ignores
        {"--tempo", "nan", "in.wav", "out.wav"},          // not a number
        {"--set", "Delay Left", "in.wav", "out.wav"},     // no '='
        {"--frobnicate", "in.wav", "out.wav"},            // unknown option
        {"in.wav", "out.wav", "--tempo"},                 // value missing
        {"--summary=yes", "in.wav", "out.wav"},           // flag given a value
    };
    for (const auto& commandLine : badCommandLines)
    {
        RenderOptions options;
        std::string error;
        std::string joined;
        // Joins the words so that any failing expectation prints the command line that caused it.
        for (const auto argument : commandLine)
            joined += std::string(argument) + " ";
        EXPECT_FALSE(parse(commandLine, options, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
        EXPECT_EQ(error.find('\n'), std::string::npos) << joined;
    }
}

TEST(RenderOptionsParser, UsageNamesEveryOption)
{
    // Only checks that each option's name appears somewhere in the usage text, not what it says
    // about it or in what order.
    const std::string usage = RenderOptionsParser::usage();
    for (const char* option : {"--gen", "--seconds", "--rate", "--set", "--tempo", "--block",
                               "--tail", "--summary", "--list-params"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
} // namespace
