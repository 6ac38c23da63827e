// SPDX-License-Identifier: GPL-3.0-or-later
// The control catalogue: what the host, murmex-render and the editor show of each control.
#include <gtest/gtest.h>

#include "core/ControlCatalogue.h"
#include "core/DelayControlIds.h"
#include "core/StereoDelayPlugIn.h"

namespace
{
using Items = std::vector<std::string>;

// The catalogue and the plug-in's control records come from the same table by two routes.
TEST(ControlCatalogue, AgreesWithThePlugInsControlRecords)
{
    StereoDelayPlugIn plugIn;
    const auto controls = ControlCatalogue::controls();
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
        EXPECT_EQ(ControlCatalogue::positionOf(record.controlId), position);
    }
}

TEST(ControlCatalogue, LooksUpOnlyRealControls)
{
    EXPECT_EQ(ControlCatalogue::byId(kAssignableButton1Id), nullptr);
    EXPECT_EQ(ControlCatalogue::positionOf(6), std::nullopt) << "no control has id 6";
    ASSERT_NE(ControlCatalogue::byId(kDelayRightId), nullptr);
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
    EXPECT_EQ(ControlCatalogue::itemsOf("SWITCH_ON,,X"), (Items{"ON", "", "X"}));
    EXPECT_EQ(ControlCatalogue::itemsOf(""), Items{});
}

TEST(ControlCatalogue, NoteValueControlsNameTheirSteps)
{
    struct Case
    {
        uint32_t id;
        double value;
        const char* label;
    };
    for (const Case& c : {Case{kDelayLeftSyncedId, 0, "1/64"}, Case{kDelayLeftSyncedId, 10, "1/8."},
                          Case{kDelayRightSyncedId, 29, "4/1T"}, Case{kModSyncedRateId, 12, "1/4"},
                          Case{kModSyncedRateId, 21.4, "1/32"}, Case{kModSyncedRateId, 22, ""},
                          Case{kDelayLeftSyncedId, -1, ""}, Case{kDelayLeftId, 10, ""},
                          Case{kAssignableButton1Id, 0, ""}})
        EXPECT_EQ(ControlCatalogue::noteLabel(c.id, c.value), c.label) << c.id << " " << c.value;
    EXPECT_EQ(ControlCatalogue::byId(kDelayLeftSyncedId)->valueLabels.size(), 30u);
    EXPECT_EQ(ControlCatalogue::byId(kModSyncedRateId)->valueLabels.size(), 22u);
}
} // namespace
