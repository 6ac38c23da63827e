// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-editor-snapshot's options: each value checked where it is read.
#include "tools/editor-snapshot/SnapshotOptions.h"

#include <gtest/gtest.h>

namespace
{
TEST(SnapshotOptions, ReadsEveryOption)
{
    std::string error;
    // The output path "out.png" sits between options and is still taken as the output; options
    // take their value either after "=" or as the next word, and each --set is kept in order.
    const std::vector<std::string_view> arguments{
        "--zoom=150",      "--scheme", "11",     "--set",
        "Mod Power=ON",    "out.png",  "--set",  "LFO Wave=SINE",
        "--hover",         "10.5,20",  "--drag", "1,2:-3,4",
        "--content-scale", "2"};
    const auto options = SnapshotOptions::parse(arguments, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->outputPath, "out.png");
    EXPECT_EQ(options->zoomPercent, 150);
    EXPECT_EQ(options->colourScheme, 11);
    EXPECT_EQ(options->controlSettings,
              (std::vector<std::string>{"Mod Power=ON", "LFO Wave=SINE"}));
    ASSERT_TRUE(options->hover && options->drag);
    // "--hover 10.5,20" is read as x,y, and "--drag 1,2:-3,4" as a start point followed, after the
    // colon, by the distance stored in by.
    EXPECT_EQ(options->hover->x, 10.5);
    EXPECT_EQ(options->drag->by.x, -3.0);
    EXPECT_EQ(options->drag->by.y, 4.0);
    EXPECT_EQ(options->contentScale, 2.0);
    EXPECT_FALSE(options->showHelp);
}

TEST(SnapshotOptions, RefusesValuesOutsideTheirRanges)
{
    // Each line must be refused with a non-empty error: zoom must be a step of 25 no higher than
    // 200, scheme a whole number no higher than 11, content scale at least 1, hover a pair, drag a
    // pair and a distance, and exactly one output path must be given.
    const std::vector<std::vector<std::string_view>> badLines{
        {"out.png", "--zoom", "110"},          // not a step of 25
        {"out.png", "--zoom", "225"},          // above 200 %
        {"out.png", "--scheme", "12"},         // one scheme too many
        {"out.png", "--scheme", "1.5"},        // not whole
        {"out.png", "--content-scale", "0.5"}, // below 1
        {"out.png", "--set", "Mod Power"},     // no '='
        {"out.png", "--hover", "10"},          // one coordinate
        {"out.png", "--drag", "1,2"},          // no distance
        {},                                    // no output file
        {"a.png", "b.png"},                    // two output files
    };
    for (const auto& line : badLines)
    {
        // Joins the words so that any failing expectation names the line that caused it.
        std::string joined;
        for (const auto word : line)
            joined += std::string(word) + " ";
        std::string error;
        EXPECT_FALSE(SnapshotOptions::parse(line, error)) << joined;
        EXPECT_FALSE(error.empty()) << joined;
    }
}
} // namespace
