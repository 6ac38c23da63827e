// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/HostStateRecord.h"
#include "core/ControlRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace
{

// One control of every data type, "none" included.
const uint32_t kDataTypes[] = {kControlDataInt, kControlDataFloat, kControlDataDouble,
                               kControlDataEnum, kControlDataNone};
// version 8, int 4, float 4, double 8, enum 4, none 0, bypass 2, joystick 4 + 4, name length 2;
// the name's bytes follow.
constexpr size_t kRecordSize = 40;
// 8 + 4 + 4 + 8 + 4 + 0 + 2 + 4 + 4 = 38, where the two-byte name length starts; it ends at 40,
// the fixed size.
constexpr size_t kNameOffset = 38;
// Eight bytes, so the full sample record is 48 bytes.
const std::string kName = "Slapback";

HostStateRecord sampleRecord()
{
    HostStateRecord record;
    // Chosen to show conversion: -7.9 for the int truncates to -7, 0.1 for float and double goes
    // through single precision, and 5.0 for the "none" type takes no bytes.
    record.controlValues = {-7.9, 0.1, 0.1, 2.0, 5.0};
    record.bypass = true;
    record.joystickX = -0.25f;
    record.joystickY = 0.75f;
    record.presetName = kName;
    return record;
}

template <typename Value> Value fieldAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    Value value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(Value));
    return value;
}

} // namespace

TEST(HostStateRecord, WritesEachFieldLittleEndianByDataType)
{
    const std::vector<uint8_t> bytes = sampleRecord().encode(kDataTypes);
    ASSERT_EQ(bytes.size(), kRecordSize + kName.size());
    EXPECT_EQ(HostStateRecord::encodedSize(kDataTypes), kRecordSize);
    // The low byte first shows that the version, which sampleRecord leaves at its default, is
    // written as 2 in little-endian order.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(fieldAt<uint64_t>(bytes, 0), 2u);
    EXPECT_EQ(fieldAt<int32_t>(bytes, 8), -7); // truncated toward zero
    EXPECT_EQ(fieldAt<float>(bytes, 12), 0.1f);
    EXPECT_EQ(fieldAt<double>(bytes, 16), static_cast<double>(0.1f)); // through single precision
    EXPECT_EQ(fieldAt<uint32_t>(bytes, 24), 2u);
    // Bypass is written as a two-byte integer, 1 for true.
    EXPECT_EQ(fieldAt<int16_t>(bytes, 28), 1);
    EXPECT_EQ(fieldAt<float>(bytes, 30), -0.25f);
    EXPECT_EQ(fieldAt<float>(bytes, 34), 0.75f);
    EXPECT_EQ(fieldAt<uint16_t>(bytes, kNameOffset), kName.size());
    EXPECT_EQ(std::string(bytes.begin() + kRecordSize, bytes.end()), kName);
}

TEST(HostStateRecord, IntegerFieldsOfUnrepresentableValuesStayDefined)
{
    HostStateRecord record;
    // NaN for the int and -3 for the unsigned enum both encode as 0.
    record.controlValues = {NAN, 0.0, 0.0, -3.0};
    std::vector<uint8_t> bytes = record.encode(kDataTypes);
    EXPECT_EQ(fieldAt<int32_t>(bytes, 8), 0);
    EXPECT_EQ(fieldAt<uint32_t>(bytes, 24), 0u);
    // 1e30 saturates to each type's maximum.
    record.controlValues = {1e30, 0.0, 0.0, 1e30};
    bytes = record.encode(kDataTypes);
    EXPECT_EQ(fieldAt<int32_t>(bytes, 8), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(fieldAt<uint32_t>(bytes, 24), std::numeric_limits<uint32_t>::max());
}

TEST(HostStateRecord, ReadsBackWhatItWrote)
{
    const DecodedHostState state =
        DecodedHostState::decode(sampleRecord().encode(kDataTypes), kDataTypes);
    ASSERT_TRUE(state.complete);
    EXPECT_EQ(*state.stateVersion, 2u);
    // The "none" control comes back as 0.0 because it has no bytes; float and double both come
    // back as 0.1f widened.
    const std::vector<double> expected = {-7.0, 0.1f, 0.1f, 2.0, 0.0};
    EXPECT_EQ(state.controlValues, expected);
    EXPECT_TRUE(*state.bypass);
    EXPECT_EQ(*state.joystickX, -0.25f);
    EXPECT_EQ(*state.joystickY, 0.75f);
    EXPECT_EQ(*state.presetName, kName);
}

// Cutting the record anywhere keeps exactly the fields that fit completely.
TEST(HostStateRecord, ShortRecordsKeepTheLeadingCompleteFields)
{
    const std::vector<uint8_t> bytes = sampleRecord().encode(kDataTypes);
    struct Case
    {
        size_t length;
        bool hasVersion;
        size_t controlValues;
        bool hasBypass, hasX, hasY, hasName;
    };
    // Trace with the layout: 15 holds the int (ends 12), 23 the float (ends 16) but not the double
    // (ends 24), and 28 ends the enum, which also counts the zero-size "none". 39 has no name,
    // because the length field ends at 40.
    const Case cases[] = {
        {0, false, 0, false, false, false, false}, {7, false, 0, false, false, false, false},
        {8, true, 0, false, false, false, false},  {15, true, 1, false, false, false, false},
        {23, true, 2, false, false, false, false}, {28, true, 5, false, false, false, false},
        {29, true, 5, false, false, false, false}, {30, true, 5, true, false, false, false},
        {34, true, 5, true, true, false, false},   {37, true, 5, true, true, false, false},
        {38, true, 5, true, true, true, false},    {39, true, 5, true, true, true, false},
        {47, true, 5, true, true, true, false},
    };
    for (const Case& c : cases)
    {
        const DecodedHostState state =
            DecodedHostState::decode(std::span<const uint8_t>(bytes.data(), c.length), kDataTypes);
        SCOPED_TRACE(c.length);
        EXPECT_EQ(state.stateVersion.has_value(), c.hasVersion);
        EXPECT_EQ(state.controlValues.size(), c.controlValues);
        EXPECT_EQ(state.bypass.has_value(), c.hasBypass);
        EXPECT_EQ(state.joystickX.has_value(), c.hasX);
        EXPECT_EQ(state.joystickY.has_value(), c.hasY);
        EXPECT_EQ(state.presetName.has_value(), c.hasName);
        // Even 47, one byte short of the name's end, is not complete.
        EXPECT_FALSE(state.complete);
    }
}

TEST(HostStateRecord, VersionZeroEndsAfterTheBypass)
{
    HostStateRecord record = sampleRecord();
    record.stateVersion = 0;
    const std::vector<uint8_t> bytes = record.encode(kDataTypes);
    // 30 bytes: version, controls and bypass only, without the joystick's 8 or the name length's
    // 2.
    EXPECT_EQ(bytes.size(), kRecordSize - 10);
    const DecodedHostState state = DecodedHostState::decode(bytes, kDataTypes);
    EXPECT_TRUE(state.complete);
    EXPECT_TRUE(*state.bypass);
    EXPECT_FALSE(state.joystickX.has_value());
}

// Records written before the preset name was kept end after the joystick; whatever follows
// them is not read as a name.
TEST(HostStateRecord, VersionOneRecordsTellNoPresetName)
{
    HostStateRecord record = sampleRecord();
    record.stateVersion = 1;
    std::vector<uint8_t> bytes = record.encode(kDataTypes);
    EXPECT_EQ(bytes.size(), kRecordSize - 2);
    // The bytes look like a length of 4 and four characters, but version 1 stops reading after the
    // joystick.
    bytes.insert(bytes.end(), {4, 0, 'I', 'n', 'i', 't'});
    const DecodedHostState state = DecodedHostState::decode(bytes, kDataTypes);
    EXPECT_TRUE(state.complete);
    EXPECT_EQ(*state.joystickY, 0.75f);
    EXPECT_FALSE(state.presetName.has_value());
}

TEST(HostStateRecord, LaterVersionsCarryJoystickAndNameAndExtraBytesAreIgnored)
{
    HostStateRecord record = sampleRecord();
    record.stateVersion = 7;
    std::vector<uint8_t> bytes = record.encode(kDataTypes);
    // A version above 2 is read with the same layout; the 100 trailing bytes leave the record
    // complete.
    bytes.resize(bytes.size() + 100, 0xAB);
    const DecodedHostState state = DecodedHostState::decode(bytes, kDataTypes);
    EXPECT_TRUE(state.complete);
    EXPECT_EQ(*state.stateVersion, 7u);
    EXPECT_EQ(*state.joystickY, 0.75f);
    EXPECT_EQ(*state.presetName, kName);
}

// A name too long for the record is cut at the limit, but never inside a UTF-8 sequence.
TEST(HostStateRecord, OverlongNamesAreCutBetweenCharacters)
{
    HostStateRecord record = sampleRecord();
    // kMaxPresetNameBytes - 1 ASCII bytes followed by a multi-byte sequence, so the limit falls
    // inside that sequence and the whole sequence is dropped.
    record.presetName = std::string(HostStateRecord::kMaxPresetNameBytes - 1, 'a') + "\xC3\xA9tude";
    const std::vector<uint8_t> bytes = record.encode(kDataTypes);
    const DecodedHostState state = DecodedHostState::decode(bytes, kDataTypes);
    ASSERT_TRUE(state.complete);
    EXPECT_EQ(*state.presetName, std::string(HostStateRecord::kMaxPresetNameBytes - 1, 'a'));
    // Even an overlong name keeps the encoded record within largestEncodedSize.
    EXPECT_LE(bytes.size(), HostStateRecord::largestEncodedSize(kDataTypes));
}
