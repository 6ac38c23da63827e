// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/skin/DelayHelper.h"
#include "editor/skin/SkinProvider.h"

#include <gtest/gtest.h>

#include <optional>

using Kit::CColor;

TEST(DelayHelperTest, ColoursFollowTheScheme)
{
    DelayHelper helper;
    EXPECT_EQ(helper.getColorScheme(), 0);
    EXPECT_EQ(helper.getColor(false), CColor(13, 164, 245, 255));
    EXPECT_EQ(helper.getColor(true), CColor(4, 122, 238, 255));
    helper.setColorScheme(1);
    EXPECT_EQ(helper.getColor(false), CColor(140, 101, 255, 255));
    EXPECT_EQ(helper.getColor(true), CColor(144, 45, 255, 255));
    helper.setColorScheme(10); // a grey-bordered scheme shares the colours of scheme 4
    EXPECT_EQ(helper.getColorScheme(), 4);
    EXPECT_EQ(helper.getColor(false), CColor(255, 0, 0, 255));
    EXPECT_EQ(helper.getCaptionColor(), CColor(180, 180, 180, 255));
}

TEST(DelayHelperTest, SchemesOutsideZeroToElevenAreIgnored)
{
    DelayHelper helper;
    helper.setColorScheme(3);
    for (int32_t invalid : {12, -1, 100, -7})
    {
        helper.setColorScheme(invalid);
        EXPECT_EQ(helper.getColorScheme(), 3) << invalid;
    }
}

TEST(DelayHelperTest, ColourByIndexWrapsAroundTheTwelveEntries)
{
    struct Case
    {
        int32_t index;
        CColor expected;
    };
    // The index is taken modulo twelve: 13 gives entry 1, scheme 1's unselected colour (seen after
    // setColorScheme(1)), 24 gives entry 0, and 6 and 7 hold the selected colours of schemes 0 and
    // 1.
    const Case cases[] = {
        {0, {13, 164, 245, 255}}, {5, {255, 0, 234, 255}},    {6, {4, 122, 238, 255}},
        {7, {144, 45, 255, 255}}, {13, {140, 101, 255, 255}}, {24, {13, 164, 245, 255}},
        {-1, {255, 0, 234, 255}}, // wraps to entry 11 instead of reading before the table
    };
    const DelayHelper helper;
    for (const Case& c : cases)
        EXPECT_EQ(helper.getColorByIndex(c.index), c.expected) << c.index;
}

TEST(DelayHelperTest, FontSizes)
{
    const DelayHelper helper;
    EXPECT_EQ(helper.getBaseFontSize(), 24);
    EXPECT_EQ(helper.getDisplayFontSize(true), 46);
    EXPECT_EQ(helper.getDisplayFontSize(false), 42);
    EXPECT_EQ(helper.getDisplayCaptionFontSize(true), 24);
    EXPECT_EQ(helper.getDisplayCaptionFontSize(false), 22);
    EXPECT_EQ(helper.getControlCaptionFontSize(true), 24);
    EXPECT_EQ(helper.getControlCaptionFontSize(false), 22);
    EXPECT_EQ(helper.getControlCaptionHeight(), 30);
}

TEST(SkinProviderTest, ProviderOutlivesAnyEditorButTheLast)
{
    // The provider exists only while some lease is held, so this check depends on no earlier test
    // in the process still holding one.
    ASSERT_EQ(SkinProvider::colors(), nullptr);
    std::optional<SkinProvider::Lease> first = SkinProvider::acquire();
    first->helper().setColorScheme(2);
    // After a second acquire, colors() points at the second lease's helper, which starts at scheme
    // 0 even though the first lease's helper was set to 2.
    std::optional<SkinProvider::Lease> second = SkinProvider::acquire();
    IZarnikGUIColors* shared = SkinProvider::colors();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(static_cast<IZarnikGUIColors*>(&second->helper()), shared);
    EXPECT_EQ(shared->getColorScheme(), 0) << "a new editor starts at scheme 0";

    // Releasing one lease of two keeps the provider, and colors() still points at the second
    // lease's helper.
    first.reset(); // the first editor closes while the second stays open
    ASSERT_EQ(SkinProvider::colors(), shared);
    EXPECT_EQ(SkinProvider::fonts()->getControlCaptionHeight(), 30);
    shared->setColorScheme(4);
    // With scheme 4 set on the shared colours, the button's resource name takes the "RED_" prefix,
    // the same scheme whose unselected colour is pure red above.
    EXPECT_EQ(SkinProvider::resourceNameFor("BUTTONAB"), "RED_BUTTONAB.PNG");

    // Resetting the moved-from optional must not release the provider; the lease in moved holds it
    // until the test ends.
    SkinProvider::Lease moved = std::move(*second);
    second.reset();
    EXPECT_EQ(SkinProvider::colors(), shared) << "a moved lease still holds the provider";
}

TEST(SkinProviderTest, NoProviderOnceEveryEditorHasClosed)
{
    {
        const SkinProvider::Lease lease = SkinProvider::acquire();
        EXPECT_NE(SkinProvider::colors(), nullptr);
    }
    // Once the only lease leaves its scope, both the colours and the fonts go back to null.
    EXPECT_EQ(SkinProvider::colors(), nullptr);
    EXPECT_EQ(SkinProvider::fonts(), nullptr);
}
