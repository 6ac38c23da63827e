// SPDX-License-Identifier: GPL-3.0-or-later
// The editor window's view tree at each zoom: sizes and places of the frame's own views.
#include "tests/editor/EditorFixture.h"

#include "editor/kit/CViewContainer.h"
#include "editor/skin/SkinRegistry.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUIOnOffButton.h"
#include "editor/views/ZDGUIScoreboardDisplay.h"

namespace
{
using EditorTest::OpenEditor;

// One zoom's expected layout. Rectangles are in the coordinates getViewSize returns.
struct LayoutCase
{
    double scale;
    Kit::CCoord frameWidth;
    Kit::CCoord frameHeight;
    Kit::CRect save; // the SAVE button
    Kit::CRect display;
};

class FrameLayout : public ::testing::TestWithParam<LayoutCase>
{
};

// Positions are nominal pixels times the scale in single precision, hence the tolerances.
Kit::CRect sizeOf(const Kit::CView* view)
{
    return view->getViewSize();
}

TEST_P(FrameLayout, PlacesTheFramesOwnViewsAtTheZoom)
{
    const LayoutCase& expected = GetParam();
    OpenEditor fixture(expected.scale);
    const DelayEditorViews& views = fixture.editor->getViews();
    EXPECT_EQ(fixture.editor->getFrame()->getWidth(), expected.frameWidth);
    EXPECT_EQ(fixture.editor->getFrame()->getHeight(), expected.frameHeight);
    const Kit::CRect save = sizeOf(views.saveButton);
    EXPECT_NEAR(save.left, expected.save.left, 1e-3);
    EXPECT_NEAR(save.top, expected.save.top, 1e-3);
    EXPECT_NEAR(save.getWidth(), expected.save.getWidth(), 1e-3);
    EXPECT_NEAR(save.getHeight(), expected.save.getHeight(), 1e-3);
    const Kit::CRect display = sizeOf(views.display);
    EXPECT_NEAR(display.left, expected.display.left, 1e-3);
    EXPECT_NEAR(display.top, expected.display.top, 1e-3);
    EXPECT_NEAR(display.right, expected.display.right, 1e-3);
    EXPECT_NEAR(display.bottom, expected.display.bottom, 1e-3);

    // The border's tile is int(96 s) pixels square; the background has its registry size.
    const auto tileSize = static_cast<Kit::CCoord>(static_cast<int32_t>(96 * expected.scale));
    EXPECT_EQ(views.borders[0]->getBackground()->getWidth(), tileSize);
    // The background must be exactly the size the skin registry gives for its image at this scale.
    const SkinPixelSize background =
        SkinRegistry::scaledSizeFor("METALBKGD", static_cast<float>(expected.scale));
    EXPECT_EQ(sizeOf(views.background).getWidth(), background.width);

    // After opening, every dialog is hidden but placed wholly inside the frame, ready to be shown.
    for (const Kit::CView* dialog : std::initializer_list<const Kit::CView*>{
             views.saveDialog, views.optionsDialog, views.presetsDialog, views.genericDialog})
    {
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->isVisible());
        const Kit::CRect place = sizeOf(dialog);
        EXPECT_TRUE(place.left >= 0 && place.right <= expected.frameWidth && place.top >= 0 &&
                    place.bottom <= expected.frameHeight);
    }
    // The brightness overlay covers everything, is drawn last and never takes the mouse.
    const Kit::CViewContainer* overlay = views.brightnessOverlay;
    // (At 75 % the nominal size times the scale ends half a pixel past the frame.)
    EXPECT_NEAR(sizeOf(overlay).getWidth(), expected.frameWidth, 0.5 + 1e-3);
    EXPECT_NEAR(sizeOf(overlay).getHeight(), expected.frameHeight, 0.5 + 1e-3);
    EXPECT_GE(sizeOf(overlay).getWidth(), expected.frameWidth);
    EXPECT_GE(sizeOf(overlay).getHeight(), expected.frameHeight);
    // Being the frame's last view makes the overlay the last one drawn, so it lies over all the
    // others.
    EXPECT_EQ(fixture.editor->getFrame()->getView(fixture.editor->getFrame()->getNbViews() - 1),
              overlay);
    EXPECT_FALSE(overlay->getMouseEnabled());
    EXPECT_TRUE(overlay->getMouseableArea().isEmpty());
    EXPECT_EQ(overlay->getAlphaValue(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, FrameLayout,
    ::testing::Values(
        LayoutCase{0.45, 769, 378, {499.5, 5.85, 499.5 + 22, 5.85 + 22}, {247.5, 9, 526.5, 49}},
        LayoutCase{0.6, 1026, 504, {666, 7.8, 666 + 30, 7.8 + 30}, {330, 12, 330 + 372, 12 + 54}},
        LayoutCase{1.0, 1710, 840, {1110, 13, 1110 + 50, 13 + 50}, {550, 20, 550 + 620, 20 + 90}},
        LayoutCase{
            1.2, 2052, 1008, {1332, 15.6, 1332 + 60, 15.6 + 60}, {660, 24, 660 + 744, 24 + 108}}));

TEST(FrameLayoutClicks, TheOverlayLetsClicksThroughToTheControlsUnderIt)
{
    OpenEditor fixture;
    const DelayEditorViews& views = fixture.editor->getViews();
    // A visible overlay must still pass clicks through, not only a fully transparent one.
    views.brightnessOverlay->setAlphaValue(0.08f);
    ZDGUIMovieButton* presets = views.presetsButton;
    // The click lands on the presets button under the overlay; the dialog opening proves it got
    // through.
    fixture.window().click(presets->localToFrame(presets->getViewSize().getCenter()));
    EXPECT_TRUE(views.presetsDialog->isVisible());
}
} // namespace
