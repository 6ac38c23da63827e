// SPDX-License-Identifier: GPL-3.0-or-later
// The editor on a high-density screen: its window is zoom x content scale pixels with the layout
// unchanged, it follows a change of content scale like a zoom, and at content scale 2 its
// artwork is painted at that density rather than stretched.
#include "tests/editor/EditorFixture.h"

#include "core/DelayControlIds.h"
#include "editor/kit/COptionMenu.h"
#include "editor/views/ZDGUIMovieButton.h"
#include "editor/views/ZDGUIOnOffButton.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
using EditorTest::OpenEditor;

constexpr double kLargestZoom = 1.0; // 200 %
constexpr int32_t kZoom100Entry = 3;

// Luminance of a region of the editor's last picture, row by row.
struct Grey
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<double> values;
    double at(int32_t x, int32_t y) const { return values[static_cast<size_t>(y * width + x)]; }
};

Grey greyOf(const OpenEditor& fixture, const Kit::CRect& region)
{
    fixture.window().render();
    const Kit::CBitmap& image = *fixture.window().getImage();
    Grey grey{
        static_cast<int32_t>(region.getWidth()), static_cast<int32_t>(region.getHeight()), {}};
    for (int32_t y = 0; y < grey.height; ++y)
        for (int32_t x = 0; x < grey.width; ++x)
        {
            const Kit::CColor pixel = image.getPixel(static_cast<int32_t>(region.left) + x,
                                                     static_cast<int32_t>(region.top) + y);
            grey.values.push_back(0.299 * pixel.red + 0.587 * pixel.green + 0.114 * pixel.blue);
        }
    return grey;
}

// The picture twice as large each way, interpolated linearly: what stretching gives.
Grey upscaledTwice(const Grey& source)
{
    Grey large{2 * source.width, 2 * source.height, {}};
    for (int32_t y = 0; y < large.height; ++y)
        for (int32_t x = 0; x < large.width; ++x)
        {
            const double sx = std::clamp((x + 0.5) / 2.0 - 0.5, 0.0, source.width - 1.0);
            const double sy = std::clamp((y + 0.5) / 2.0 - 0.5, 0.0, source.height - 1.0);
            const auto x0 = static_cast<int32_t>(sx);
            const auto y0 = static_cast<int32_t>(sy);
            const int32_t x1 = std::min(x0 + 1, source.width - 1);
            const int32_t y1 = std::min(y0 + 1, source.height - 1);
            const double fx = sx - x0;
            const double fy = sy - y0;
            const double top = source.at(x0, y0) * (1 - fx) + source.at(x1, y0) * fx;
            const double bottom = source.at(x0, y1) * (1 - fx) + source.at(x1, y1) * fx;
            large.values.push_back(top * (1 - fy) + bottom * fy);
        }
    return large;
}

// High-frequency energy: the mean squared difference between neighbouring pixels.
double edgeEnergy(const Grey& grey)
{
    double sum = 0.0;
    for (int32_t y = 0; y + 1 < grey.height; ++y)
        for (int32_t x = 0; x + 1 < grey.width; ++x)
        {
            const double across = grey.at(x + 1, y) - grey.at(x, y);
            const double down = grey.at(x, y + 1) - grey.at(x, y);
            sum += across * across + down * down;
        }
    return sum / (static_cast<double>(grey.width) * grey.height);
}

double meanOf(const Grey& grey)
{
    double sum = 0.0;
    for (const double value : grey.values)
        sum += value;
    return sum / static_cast<double>(grey.values.size());
}

// The region's picture at content scale 2 has clearly more fine detail than the one at content
// scale 1 stretched to its size, and is still the same picture.
void expectPaintedNotStretched(const OpenEditor& single, const Kit::CRect& atOne,
                               const OpenEditor& dense, const Kit::CRect& atTwo)
{
    const Grey stretched = upscaledTwice(greyOf(single, atOne));
    const Grey painted = greyOf(dense, atTwo);
    ASSERT_NEAR(painted.width, stretched.width, 2);
    EXPECT_GT(edgeEnergy(painted) / edgeEnergy(stretched), 1.5);
    EXPECT_NEAR(meanOf(painted), meanOf(stretched), 3.0); // of 255
}

Kit::CRect frameRectOf(const Kit::CView* view)
{
    return view ? view->translateToFrame(view->getViewSize()) : Kit::CRect();
}

// The middle of a knob's face, where only the film strip shows (the value ring the editor
// draws lies outside the knob body): a square around the ring's centre, inside the body.
Kit::CRect knobFaceOf(const Kit::CView* knob)
{
    const Kit::CRect rect = frameRectOf(knob);
    const double a = rect.getHeight() / 100.0;
    const double side = rect.getWidth() - 24.0 * a;
    const Kit::CPoint centre(rect.left + 12.5 * a + side / 2.0, rect.top + 8.0 * a + side / 2.0);
    const double half = std::trunc(22.0 * a);
    return {std::trunc(centre.x) - half, std::trunc(centre.y) - half, std::trunc(centre.x) + half,
            std::trunc(centre.y) + half};
}

void reopenAt(OpenEditor& fixture, double contentScale)
{
    fixture.close();
    fixture.screenScale = contentScale;
    fixture.open();
}
} // namespace

TEST(EditorContentScale, TheWindowIsZoomTimesContentScaleAndFollowsAChangeOnTheNextTick)
{
    OpenEditor fixture;
    const Kit::CPoint knobAtOne = fixture.centreOf(kDelayLeftId);
    fixture.close();
    fixture.screenScale = 2.0;
    ASSERT_NE(fixture.open(), nullptr);
    EXPECT_EQ(fixture.editor->getFrame()->getWidth(), 2052);
    EXPECT_EQ(fixture.editor->getFrame()->getHeight(), 1008);
    EXPECT_EQ(fixture.editor->getScale(), 0.6f); // the zoom is still 100 %
    EXPECT_EQ(fixture.editor->getViews().zoomMenu->getCurrentIndex(), kZoom100Entry);
    const Kit::CPoint knobAtTwo = fixture.centreOf(kDelayLeftId);
    EXPECT_NEAR(knobAtTwo.x, 2 * knobAtOne.x, 2.0);
    EXPECT_NEAR(knobAtTwo.y, 2 * knobAtOne.y, 2.0);

    // The host moves the window to an ordinary screen: the next tick rebuilds at its size and
    // asks the host frame for it, as a zoom does.
    fixture.screenScale = 1.0;
    fixture.tick();
    EXPECT_EQ(fixture.editor->getFrame()->getWidth(), 1026);
    EXPECT_EQ(fixture.editor->getFrame()->getHeight(), 504);
    ASSERT_FALSE(fixture.resizeRequests.empty());
    EXPECT_EQ(fixture.resizeRequests.back(), std::make_pair(1026, 504));
    ASSERT_NE(fixture.control(kDelayLeftId), nullptr);
}

TEST(EditorContentScale, AtContentScaleTwoTheArtworkIsPaintedAtThatDensityNotStretched)
{
    OpenEditor single(kLargestZoom);
    OpenEditor dense(kLargestZoom);
    reopenAt(dense, 2.0);
    ASSERT_EQ(dense.editor->getFrame()->getWidth(), 2 * single.editor->getFrame()->getWidth());
    // Images without text of the kit's: the product logo, the power button and a knob.
    ASSERT_NE(single.editor->getViews().productLogo, nullptr);
    ASSERT_NE(single.editor->getViews().powerButton, nullptr);
    expectPaintedNotStretched(single, frameRectOf(single.editor->getViews().productLogo), dense,
                              frameRectOf(dense.editor->getViews().productLogo));
    expectPaintedNotStretched(single, frameRectOf(single.editor->getViews().powerButton), dense,
                              frameRectOf(dense.editor->getViews().powerButton));
    ASSERT_NE(single.control(kDiffusionId), nullptr);
    ASSERT_NE(dense.control(kDiffusionId), nullptr);
    expectPaintedNotStretched(single, knobFaceOf(single.control(kDiffusionId)), dense,
                              knobFaceOf(dense.control(kDiffusionId)));
}
