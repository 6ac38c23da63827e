// SPDX-License-Identifier: GPL-3.0-or-later
// The control model of the plug-in base: value writes, range limiting, deferred notification,
// host messages and the control list.
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CPlugIn.h"

namespace
{
enum TestControl : uint32_t
{
    kIndexPosition, // int 0..29
    kModePosition,  // enumeration 0..2
    kLevelPosition, // float -12..12
    kRatePosition,  // double 0.01..15
    kMixPosition,   // float 0..100
    kMeterPosition, // meter
    kControlCount
};

constexpr uint32_t kIndexId = 20;
constexpr uint32_t kModeId = 21;
constexpr uint32_t kLevelId = 22;
constexpr uint32_t kRateId = 23;
constexpr uint32_t kMixId = 24;
constexpr uint32_t kMeterId = 25;

// A small plug-in with one control of each kind, recording every notification.
class RecordingPlugIn : public CPlugIn
{
public:
    RecordingPlugIn()
    {
        // Records are appended in enum order, so each control's position in controlArray matches
        // its TestControl value. Ids 20 to 25 differ from positions 0 to 5, so a test that mixed
        // up lookup by id and lookup by position would fail.
        addControl(kIndexId, kControlDataInt, 0, 29).boundInt = &index;
        addControl(kModeId, kControlDataEnum, 0, 2).boundEnum = &mode;
        addControl(kLevelId, kControlDataFloat, -12, 12).boundFloat = &level;
        // The limits are float parameters even for the double control, so the lower limit is 0.01f
        // and the tests compare against that float.
        addControl(kRateId, kControlDataDouble, 0.01f, 15).boundDouble = &rate;
        ControlRecord& mixControl = addControl(kMixId, kControlDataFloat, 0, 100);
        mixControl.boundFloat = &mix;
        // The meter stores no value of its own (kControlDataNone). Its reading comes from
        // meterValue through meterSource, which is what meter collection reports.
        ControlRecord& meter = addControl(kMeterId, kControlDataNone, 0, 1);
        meter.controlType = kControlTypeMeter;
        meter.meterSource = &meterValue;
        // Called after every record is appended. The tests then read controlArray,
        // controlInfoArray, controlCount and the joystick axes, which all have to agree with the
        // six records.
        finishControlSetup();
    }

    bool controlChanged(uint32_t controlId) override
    {
        // Each notification is appended in the order it arrives, duplicates included. The tests
        // compare this whole sequence, which shows both how many notifications there were and
        // their order.
        notified.push_back(controlId);
        return true;
    }

    bool joystickChanged(float a, float b, float c, float d, float, float) override
    {
        // Only the first four weights are kept. Their count tells a snapshot test that
        // joystickChanged ran.
        joystickWeights = {a, b, c, d};
        return true;
    }

    // Every test starts from these values. For example, the NaN cases in ControlWrites expect the
    // pre-write values set in the test body, not these.
    int32_t index = 0;
    uint32_t mode = 0;
    float level = 0.0f;
    double rate = 0.12;
    float mix = 0.0f;
    float meterValue = 0.0f;
    std::vector<uint32_t> notified;
    std::vector<float> joystickWeights;

private:
    // The record gets the list's current size as its uiIndex, so the n-th control appended gets
    // uiIndex n. The returned reference is to the list's own stored copy, so the bound pointers
    // set by the caller land in that copy and not in the local record. It stays valid while more
    // records are appended, because list records keep their address.
    ControlRecord& addControl(uint32_t id, uint32_t dataType, float minValue, float maxValue)
    {
        ControlRecord record;
        record.controlId = id;
        record.dataType = dataType;
        record.minValue = minValue;
        record.maxValue = maxValue;
        record.uiIndex = static_cast<int32_t>(controlList.size());
        return *controlList.append(record);
    }
};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct WriteCase
{
    const char* description;
    uint32_t position;
    // Normalized values are spread over minValue..maxValue; plain values are stored as given.
    // Either way they are then limited to the range.
    bool normalized; // through setNormalizedControlValue, else setControlValue
    float value;
    // Read back through getControlValue, which reports the bound member as a float.
    float expectedValue;
    // Int writes notify even when the value does not change. Enum writes stay silent when the
    // rounded index equals the current one.
    bool expectNotification;
};

class ControlWrites : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(ControlWrites, StoreTheConvertedLimitedValueAndNotifyAsTheTypeSays)
{
    // Pre-write values (index 7, mode 1, level 3, rate 0.5) differ from the defaults, so a NaN
    // write that is correctly ignored can be told apart from a reset to the default.
    const WriteCase& write = GetParam();
    RecordingPlugIn plugIn;
    plugIn.index = 7;
    plugIn.mode = 1;
    plugIn.level = 3.0f;
    plugIn.rate = 0.5;
    if (write.normalized)
        plugIn.setNormalizedControlValue(write.position, write.value);
    else
        plugIn.setControlValue(write.position, write.value);

    EXPECT_FLOAT_EQ(plugIn.getControlValue(write.position), write.expectedValue);
    // At most one notification is expected: the id of the written control, found through its
    // position.
    const std::vector<uint32_t> expectedNotifications =
        write.expectNotification
            ? std::vector<uint32_t>{plugIn.controlArray[write.position]->controlId}
            : std::vector<uint32_t>{};
    EXPECT_EQ(plugIn.notified, expectedNotifications);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlWrites,
    ::testing::Values(
        WriteCase{"int: half rounds up", kIndexPosition, true, 0.5f, 15, true},
        WriteCase{"int: plain truncates", kIndexPosition, false, 14.9f, 14, true},
        WriteCase{"int: same value still notifies", kIndexPosition, false, 7, 7, true},
        WriteCase{"int: far above the range", kIndexPosition, false, 1e9f, 29, true},
        WriteCase{"int: below the range", kIndexPosition, false, -5, 0, true},
        WriteCase{"int: normalized above 1", kIndexPosition, true, 3.0f, 29, true},
        WriteCase{"int: NaN is ignored", kIndexPosition, false, kNaN, 7, false},
        WriteCase{"int: normalized NaN is ignored", kIndexPosition, true, kNaN, 7, false},
        WriteCase{"int: infinity", kIndexPosition, false, kInfinity, 29, true},
        WriteCase{"enum: rounds", kModePosition, false, 1.6f, 2, true},
        WriteCase{"enum: unchanged index is silent", kModePosition, true, 0.5f, 1, false},
        WriteCase{"enum: rounds to the current index", kModePosition, false, 0.7f, 1, false},
        WriteCase{"enum: negative infinity", kModePosition, false, -kInfinity, 0, true},
        WriteCase{"float: plain", kLevelPosition, false, -6.5f, -6.5f, true},
        WriteCase{"float: normalized", kLevelPosition, true, 0.25f, -6.0f, true},
        WriteCase{"float: above the range", kLevelPosition, false, 100, 12, true},
        WriteCase{"float: NaN is ignored", kLevelPosition, false, kNaN, 3, false},
        WriteCase{"double: plain", kRatePosition, false, 2.0f, 2.0f, true},
        WriteCase{"double: below the range", kRatePosition, false, 0, 0.01f, true},
        WriteCase{"double: NaN is ignored", kRatePosition, true, kNaN, 0.5f, false}),
    [](const auto& info)
    {
        // Test names may only hold letters, digits and underscores, so every other character of
        // the description becomes '_'. The descriptions must stay distinct after this change, or
        // two cases would get the same name.
        std::string name = info.param.description;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

TEST(ControlModel, WritesToMissingControlsDoNothing)
{
    RecordingPlugIn plugIn;
    // Position kControlCount is one past the last control, and 1000 is far past it; both writes
    // are dropped without notifying. Reading past the end returns 0.
    plugIn.setControlValue(kControlCount, 1.0f);
    plugIn.setNormalizedControlValue(1000, 1.0f);
    plugIn.setControlValue(kMeterPosition, 1.0f); // a record without a value of its own
    EXPECT_TRUE(plugIn.notified.empty());
    EXPECT_EQ(plugIn.getControlValue(kControlCount), 0.0f);
}

TEST(ControlModel, FindsControlsByIdAndNotAbsentOnes)
{
    RecordingPlugIn plugIn;
    ASSERT_NE(plugIn.findControlById(kRateId), nullptr);
    EXPECT_EQ(plugIn.findControlById(kRateId)->uiIndex, static_cast<int32_t>(kRatePosition));
    // The id parameter is signed, so -1 is a valid argument; like the unused id 50, it finds
    // nothing.
    EXPECT_EQ(plugIn.findControlById(50), nullptr);
    EXPECT_EQ(plugIn.findControlById(-1), nullptr);
    EXPECT_EQ(plugIn.controlCount, static_cast<uint32_t>(kControlCount));
    // controlInfoArray entries follow the control positions and carry the same ids as the records.
    EXPECT_EQ(plugIn.controlInfoArray[kRatePosition].controlId, kRateId);
}

TEST(ControlModel, DeferredWritesStoreAtOnceAndNotifyOnceWhenApplied)
{
    RecordingPlugIn plugIn;
    // The second deferred write to the same control replaces the value. Both writes produce a
    // single notification when the pending changes are applied.
    plugIn.setControlValue(kIndexPosition, 12, ControlNotification::Deferred);
    plugIn.setControlValue(kIndexPosition, 13, ControlNotification::Deferred);
    plugIn.setNormalizedControlValue(kLevelPosition, 1.0f, ControlNotification::Deferred);
    // Mode is already 0, so nothing is queued. The expected list therefore holds only the index
    // and level ids.
    plugIn.setControlValue(kModePosition, 0, ControlNotification::Deferred); // unchanged

    EXPECT_EQ(plugIn.getControlValue(kIndexPosition), 13.0f);
    // Normalized 1.0 maps to the top of -12..12. Deferred writes store the value at once; only the
    // notification waits.
    EXPECT_EQ(plugIn.getControlValue(kLevelPosition), 12.0f);
    EXPECT_TRUE(plugIn.notified.empty());

    plugIn.applyPendingControlChanges();
    EXPECT_EQ(plugIn.notified, (std::vector<uint32_t>{kIndexId, kLevelId}));

    plugIn.notified.clear();
    // Applying clears the queue, so a second apply with no new writes notifies nothing.
    plugIn.applyPendingControlChanges();
    EXPECT_TRUE(plugIn.notified.empty());
}

TEST(ControlModel, DeferredWritesAreLimitedLikeImmediateOnes)
{
    RecordingPlugIn plugIn;
    // A NaN write is dropped before anything is queued, so index keeps its default 0. Negative
    // infinity for rate is limited to the lower limit 0.01 and queued like any change.
    plugIn.setControlValue(kIndexPosition, kNaN, ControlNotification::Deferred);
    plugIn.setControlValue(kRatePosition, -kInfinity, ControlNotification::Deferred);
    plugIn.applyPendingControlChanges();
    EXPECT_EQ(plugIn.notified, std::vector<uint32_t>{kRateId});
    EXPECT_FLOAT_EQ(plugIn.getControlValue(kRatePosition), 0.01f);
    EXPECT_EQ(plugIn.getControlValue(kIndexPosition), 0.0f);
}

TEST(ControlModel, TextsAreCutAt1023Characters)
{
    ControlRecord record;
    const std::string longText(2000, 'x');
    // copyText keeps the first kControlTextSize - 1 characters and leaves room for the terminator.
    ControlRecord::copyText(record.name, longText.c_str());
    EXPECT_EQ(std::strlen(record.name), kControlTextSize - 1);
    // A null source gives an empty text instead of an error.
    ControlRecord::copyText(record.units, nullptr);
    EXPECT_STREQ(record.units, "");

    ControlList list;
    // Appending copies the record with its cut text intact.
    list.append(record);
    EXPECT_EQ(std::strlen(list.at(0)->name), kControlTextSize - 1);
}

TEST(ControlModel, ControlListKeepsOrderAndRemovesById)
{
    ControlList list;
    for (uint32_t id : {5u, 9u, 7u})
    {
        ControlRecord record;
        record.controlId = id;
        list.append(record);
    }
    // The address of the last record is taken before a record in front of it is removed.
    const ControlRecord* last = list.at(2);
    EXPECT_TRUE(list.removeById(9));
    // The first call removes id 9 and returns true. A second call finds no record with that id and
    // returns false.
    EXPECT_FALSE(list.removeById(9));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.at(0)->controlId, 5u);
    // After the removal the last record moves to index 1 but keeps its storage, so pointers held
    // to it stay valid. This is what addControl's returned reference relies on.
    EXPECT_EQ(list.at(1), last) << "records keep their address";
    // at() returns null for an index past the end instead of failing.
    EXPECT_EQ(list.at(2), nullptr);
    list.clear();
    EXPECT_TRUE(list.empty());
}

// Hosts publish the two joystick axes right after a product's controls, whatever their number.
TEST(ControlModel, FrameworkSetupPutsTheJoystickAxesAfterTheControls)
{
    RecordingPlugIn plugIn;
    // The axes get uiIndex values kControlCount and kControlCount + 1, right after the six
    // controls. They are not in the control list, so looking them up by id finds nothing.
    EXPECT_EQ(plugIn.joystickX.uiIndex, kControlCount);
    EXPECT_EQ(plugIn.joystickY.uiIndex, kControlCount + 1);
    EXPECT_EQ(plugIn.findControlById(kJoystickYControlId), nullptr) << "axes are not controls";
}

TEST(HostMessages, TimeInformationIsCopiedWhole)
{
    RecordingPlugIn plugIn;
    HostTimeInfo time;
    time.tempo = 133.5;
    time.samplePosition = 4096;
    // Setting an entry deep in the reserved area checks that the whole structure is copied, not
    // only its named fields.
    time.reserved[151] = 9;
    HostMessage msg;
    msg.timeInfo = &time;
    plugIn.hostMessage(kHostMessageTimeInfo, &msg);
    // Compared byte for byte, so every field, including the reserved ones, must arrive unchanged.
    EXPECT_EQ(std::memcmp(&plugIn.hostTimeInfo, &time, sizeof time), 0);

    msg.timeInfo = nullptr;
    // A message without time information and a null message are both ignored, and the earlier
    // tempo stays.
    plugIn.hostMessage(kHostMessageTimeInfo, &msg);
    plugIn.hostMessage(kHostMessageTimeInfo, nullptr);
    EXPECT_EQ(plugIn.hostTimeInfo.tempo, 133.5);
}

TEST(HostMessages, SnapshotAppliesChangedEntriesOnlyWithTheRightCount)
{
    RecordingPlugIn plugIn;
    // A snapshot holds one entry per control plus two entries for the joystick axes, so the right
    // count here is kControlCount + 2.
    std::vector<ControlInfo> entries(kControlCount + 2);
    entries[kIndexPosition] = {0, kIndexId, 0.5f, 0.0f, true, false, 0};
    entries[kLevelPosition] = {0, kLevelId, 1.0f, 0.0f, false, false, 0};
    entries[kControlCount] = {0, kJoystickXControlId, 0.0f, -1.0f, true, false, 0};
    HostTimeInfo time;
    time.tempo = 90.0;
    HostMessage msg;
    msg.controlEntries = entries.data();
    msg.timeInfo = &time;
    msg.immediate = true;

    // One entry short: the whole message is rejected, and neither the controls nor the time
    // information are applied.
    msg.count = kControlCount + 1;
    plugIn.hostMessage(kHostMessageApplySnapshot, &msg);
    EXPECT_EQ(plugIn.index, 0);
    EXPECT_EQ(plugIn.hostTimeInfo.tempo, 0.0);

    msg.count = kControlCount + 2;
    plugIn.hostMessage(kHostMessageApplySnapshot, &msg);
    // The index entry is marked changed, and its 0.5 is spread like a normalized write: 14.5
    // rounds to 15.
    EXPECT_EQ(plugIn.index, 15);
    // The level entry carries 1.0 but is not marked changed, so level keeps 0.
    EXPECT_EQ(plugIn.level, 0.0f) << "unchanged entries are not applied";
    EXPECT_EQ(plugIn.hostTimeInfo.tempo, 90.0);
    float x = 1.0f;
    // getJoystick takes a null pointer for an axis it should not report. The X entry set the X
    // axis to -1, and joystickChanged received four weights.
    plugIn.getJoystick(&x, nullptr);
    EXPECT_EQ(x, -1.0f);
    EXPECT_EQ(plugIn.joystickWeights.size(), 4u);
}

TEST(HostMessages, MeterCollectionReportsMeterControlsOnly)
{
    RecordingPlugIn plugIn;
    plugIn.meterValue = 0.75f;
    // A changed flag is set on a non-meter entry before collecting, to check that collection
    // clears it.
    plugIn.controlInfoArray[kIndexPosition].changed = true;
    HostMessage msg;
    msg.count = kControlCount + 2;
    plugIn.hostMessage(kHostMessageCollectMeters, &msg);
    // The result points into the plug-in's own controlInfoArray and is not a separate copy.
    ASSERT_EQ(msg.controlInfoResult, plugIn.controlInfoArray);
    EXPECT_TRUE(msg.controlInfoResult[kMeterPosition].changed);
    EXPECT_EQ(msg.controlInfoResult[kMeterPosition].value, 0.75f);
    // Only meter entries are reported as changed. The index entry's flag set above was cleared.
    EXPECT_FALSE(msg.controlInfoResult[kIndexPosition].changed);
}

} // namespace
