// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/StereoDelayPlugIn.h"
#include "userfiles/PresetBinding.h"
#include "userfiles/PresetReader.h"
#include "userfiles/PresetWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
// Linear search by control name. On a miss it records a failure and returns 0, so the test goes on
// using control 0 instead of indexing out of range.
uint32_t indexOf(const CPlugIn& plugIn, const char* name)
{
    for (uint32_t i = 0; i < plugIn.controlCount; ++i)
        if (std::string(plugIn.controlArray[i]->name) == name)
            return i;
    ADD_FAILURE() << "no control " << name;
    return 0;
}

// Throws on a miss, because a reference has nothing to fall back on; Google Test reports the
// uncaught exception as a failure of the test.
const PresetParameter& parameterNamed(const PresetData& preset, const std::string& name)
{
    for (const PresetParameter& parameter : preset.parameters)
        if (parameter.name == name)
            return parameter;
    throw std::runtime_error("missing " + name);
}
} // namespace

TEST(PresetBinding, CapturesEveryControlWithItsTaper)
{
    StereoDelayPlugIn plugIn;
    // Captures all 36 controls. Delay Left and Power sit at fixed points of their ranges, while
    // Mod Cutoff and Mod Rate go through curved tapers, so those two are checked to 1e-4.
    const PresetData preset = PresetBinding::capture(plugIn, "A", "D");
    ASSERT_EQ(preset.parameters.size(), 36u);
    EXPECT_FLOAT_EQ(parameterNamed(preset, "Delay Left").normalized, 0.5f);
    EXPECT_FLOAT_EQ(parameterNamed(preset, "Power").normalized, 1.0f);
    EXPECT_NEAR(parameterNamed(preset, "Mod Cutoff").normalized, 0.5663f, 1e-4);
    EXPECT_NEAR(parameterNamed(preset, "Mod Rate").normalized, 0.3398f, 1e-4);

    const std::string text = PresetWriter::toText(preset);
    // Each parameter line reads "name:id:normalized", and FB Left (id 1) follows Delay Left (id
    // 0).
    EXPECT_NE(text.find("\r\nDelay Left:0:0.5\r\nFB Left:1:0.208333\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\nMod Power:48:0\r\n"), std::string::npos)
        << "Power (id 47) is written before Mod Power (id 48)";
}

TEST(PresetBinding, ASavedPresetRestoresEveryValue)
{
    StereoDelayPlugIn source;
    // The new values cover milliseconds, a frequency, an item index, a negative gain and a switch
    // turned off.
    source.setControlValue(indexOf(source, "Delay Left"), 375.0f);
    source.setControlValue(indexOf(source, "Mod Cutoff"), 2500.0f);
    source.setControlValue(indexOf(source, "Output Mode"), 2.0f);
    source.setControlValue(indexOf(source, "Input Gain"), -3.5f);
    source.setControlValue(indexOf(source, "Link FB"), 0.0f);

    // Goes through writer text and reader, so the six-digit rounding of the file is part of the
    // round trip.
    std::istringstream file(PresetWriter::toText(PresetBinding::capture(source, "", "")));
    const PresetReadResult read = PresetReader::read(file);
    ASSERT_EQ(read.status, PresetReadStatus::ok);

    StereoDelayPlugIn target;
    // apply returns how many parameters it set; all 36 ids are known here.
    EXPECT_EQ(PresetBinding::apply(target, read.preset), 36u);
    for (uint32_t i = 0; i < source.controlCount; ++i)
    {
        const ControlRecord& record = *source.controlArray[i];
        // Six significant digits of a normalized value leave an error far below one unit of
        // any control's range; volt/octave curves are approximations, so allow a sliver more.
        const float tolerance = (record.maxValue - record.minValue) * 2e-4f;
        EXPECT_NEAR(target.getControlValue(i), source.getControlValue(i), tolerance) << record.name;
    }
}

TEST(PresetBinding, UnknownIdsChangeNothing)
{
    StereoDelayPlugIn plugIn;
    const float before = plugIn.getControlValue(indexOf(plugIn, "Delay Left"));
    // apply returns 0, so neither id 99 nor id 6 belongs to a control, and no value changes.
    PresetData preset{"", "", {{"Unknown", 99, 0.9f}, {"Gap", 6, 0.9f}}};
    EXPECT_EQ(PresetBinding::apply(plugIn, preset), 0u);
    EXPECT_EQ(plugIn.getControlValue(indexOf(plugIn, "Delay Left")), before);
}

TEST(PresetBinding, OneColonLinesSetControlZeroAndRepeatedIdsKeepTheLast)
{
    StereoDelayPlugIn plugIn;
    // "5:0.25" has a single colon, so it becomes id 0. Then Low Cut sets id 5, and Delay Left sets
    // id 0 a second time, so its 0.75 wins.
    std::istringstream file("Author:\r\nDescription:\r\n5:0.25\r\nLow Cut:5:0.25\r\n"
                            "Delay Left:0:0.75\r\n");
    const PresetReadResult read = PresetReader::read(file);
    // The repeated id is counted each time it is applied, so three lines give 3.
    EXPECT_EQ(PresetBinding::apply(plugIn, read.preset), 3u);
    EXPECT_EQ(plugIn.getControlValue(indexOf(plugIn, "Delay Left")), 1500.0f);
    // 0.25 of Low Cut gives 10 + 0.25 × 990 = 257.5, which shows a straight taper over 10 to 1000.
    EXPECT_NEAR(plugIn.getControlValue(indexOf(plugIn, "Low Cut")), 10.0f + 0.25f * 990.0f, 0.5f);
}
