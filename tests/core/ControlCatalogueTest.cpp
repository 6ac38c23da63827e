// SPDX-License-Identifier: GPL-3.0-or-later
// The control catalogue: what the host, murmex-render and the editor show of each control.
#include <gtest/gtest.h>

#include "core/ControlCatalogue.h"
#include "core/DelayControlIds.h"
#include "core/StereoDelayPlugIn.h"

#include <cmath>

namespace
{
using Items = std::vector<std::string>;

// The catalogue and the plug-in's control records come from the same table by two routes.
TEST(ControlCatalogue, AgreesWithThePlugInsControlRecords)
{
    // A default-constructed plug-in, whose current values stand as the defaults the catalogue must
    // report.
    StereoDelayPlugIn plugIn;
    const auto controls = ControlCatalogue::controls();
    // Catalogue order must match control array order, so a catalogue index is a plug-in position.
    ASSERT_EQ(controls.size(), plugIn.controlCount);
    for (uint32_t position = 0; position < plugIn.controlCount; ++position)
    {
        const ControlRecord& record = *plugIn.controlArray[position];
        const ControlDescription& control = controls[position];
        SCOPED_TRACE(record.name);
        EXPECT_EQ(control.position, position);
        EXPECT_EQ(control.id, record.controlId);
        EXPECT_EQ(control.name, record.name);
        EXPECT_EQ(control.units, record.units);
        EXPECT_EQ(control.minValue, record.minValue);
        EXPECT_EQ(control.maxValue, record.maxValue);
        EXPECT_EQ(control.defaultValue, plugIn.getControlValue(position));
        EXPECT_EQ(control.kind == ControlValueKind::enumeration,
                  record.dataType == kControlDataEnum);
        EXPECT_EQ(control.isSwitch, record.controlType == kControlTypeSwitch);
        // positionOf must invert the catalogue's position for every real id.
        EXPECT_EQ(ControlCatalogue::positionOf(record.controlId), position);
    }
}

TEST(ControlCatalogue, LooksUpOnlyRealControls)
{
    EXPECT_EQ(ControlCatalogue::byId(kAssignableButton1Id), nullptr);
    EXPECT_EQ(ControlCatalogue::positionOf(6), std::nullopt) << "no control has id 6";
    ASSERT_NE(ControlCatalogue::byId(kDelayRightId), nullptr);
    // A looked-up entry carries its own array position.
    EXPECT_EQ(ControlCatalogue::byId(kDelayRightId)->position, 24u);
}

TEST(ControlCatalogue, ListsShowTheirItemsWithSwitchStatesAsOffAndOn)
{
    EXPECT_EQ(ControlCatalogue::byId(kOutputModeId)->items,
              (Items{"NORMAL", "MIDSIDE", "PINGPONG"}));
    EXPECT_EQ(ControlCatalogue::byId(kLinkDelayId)->items, (Items{"OFF", "ON"}));
    EXPECT_EQ(ControlCatalogue::byId(kSyncRightId)->items, (Items{"OFF", "ON"}));
    EXPECT_TRUE(ControlCatalogue::byId(kDelayLeftSyncedId)->items.empty())
        << "a numeric control's stored list is not shown";
    // The expectations show the SWITCH_ prefix dropped and empty items kept; an empty string gives
    // no items at all.
    EXPECT_EQ(ControlCatalogue::itemsOf("SWITCH_ON,,X"), (Items{"ON", "", "X"}));
    EXPECT_EQ(ControlCatalogue::itemsOf(""), Items{});
}

// A list control's item at a host's value is the one the plug-in stores for that value, between
// the items' own values and beyond the ends too.
TEST(ControlCatalogue, ItemAtAValueIsTheItemThePlugInStores)
{
    StereoDelayPlugIn plugIn;
    for (const ControlDescription& control : ControlCatalogue::controls())
    {
        if (control.items.empty())
            continue;
        SCOPED_TRACE(control.name);
        // step / 200 covers -0.1 to 1.1 in steps of 0.005, reaching past both ends of the
        // normalized range.
        for (int step = -20; step <= 220; ++step)
        {
            const float normalized = static_cast<float>(step) / 200.0f;
            plugIn.setNormalizedControlValue(control.position, normalized);
            const auto stored = static_cast<uint32_t>(plugIn.getControlValue(control.position));
            // Where the plug-in stores a value beyond the list, itemAt must report no item.
            const auto expected =
                stored < control.items.size() ? std::optional(stored) : std::nullopt;
            EXPECT_EQ(ControlCatalogue::itemAt(control.id, normalized), expected) << normalized;
        }
    }
}

TEST(ControlCatalogue, ItemAtNeedsAListAndANumber)
{
    // The expectations imply items 0 to 5: 0.5 of that range is 2.5, which rounds to 3.
    EXPECT_EQ(ControlCatalogue::itemAt(kModEffectId, 0.5f), 3u) << "half way rounds up";
    EXPECT_EQ(ControlCatalogue::itemAt(kModEffectId, std::nanf("")), std::nullopt);
    // Infinity clamps to the last item instead of failing the way NaN does.
    EXPECT_EQ(ControlCatalogue::itemAt(kModEffectId, INFINITY), 5u);
    EXPECT_EQ(ControlCatalogue::itemAt(kModResonanceId, 1.0f), std::nullopt)
        << "a range longer than its list";
    EXPECT_EQ(ControlCatalogue::itemAt(kFeedbackLeftId, 0.5f), std::nullopt);
    EXPECT_EQ(ControlCatalogue::itemAt(kAssignableButton1Id, 1.0f), std::nullopt);
}

TEST(ControlCatalogue, NoteValueControlsNameTheirSteps)
{
    struct Case
    {
        uint32_t id;
        double value;
        const char* label;
    };
    // 21.4 rounds to step 21 ("1/32"), while 22 and -1 fall outside the labels and give an empty
    // string; controls without note steps also give an empty string.
    for (const Case& c : {Case{kDelayLeftSyncedId, 0, "1/64"}, Case{kDelayLeftSyncedId, 10, "1/8."},
                          Case{kDelayRightSyncedId, 29, "4/1T"}, Case{kModSyncedRateId, 12, "1/4"},
                          Case{kModSyncedRateId, 21.4, "1/32"}, Case{kModSyncedRateId, 22, ""},
                          Case{kDelayLeftSyncedId, -1, ""}, Case{kDelayLeftId, 10, ""},
                          Case{kAssignableButton1Id, 0, ""}})
        EXPECT_EQ(ControlCatalogue::noteLabel(c.id, c.value), c.label) << c.id << " " << c.value;
    // 30 labels cover indices 0 to 29, so 29 ("4/1T") is the last step.
    EXPECT_EQ(ControlCatalogue::byId(kDelayLeftSyncedId)->valueLabels.size(), 30u);
    EXPECT_EQ(ControlCatalogue::byId(kModSyncedRateId)->valueLabels.size(), 22u);
}
} // namespace
