// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DelayControlIds.h"
#include "editor/views/ZDGUIWaveFormView.h"
#include "tests/editor/PanelFixture.h"
#include "userfiles/EditorZoom.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace
{
struct PanelState
{
    const char* name;
    bool linked;
    bool modulationOn;
    float outputMode;
    float effect;
};

// The panel on the editor's metal background at a scale and colour scheme, in a typical state;
// the pictures are saved next to the test for a look.
class PanelSnapshot : public EditorTest::PanelFixture,
                      public ::testing::WithParamInterface<std::tuple<float, int32_t, PanelState>>
{
protected:
    void SetUp() override
    {
        const auto& [scale, scheme, state] = GetParam();
        helper.setColorScheme(scheme);
        look = ZDGUILook(scale, helper, helper);
        const Kit::CCoord width = std::trunc(1710 * scale);
        openFrame(width, std::trunc(840 * scale));
        if (const auto metal = look.bitmap("METALBKGD"))
        {
            auto* background =
                new Kit::CView(Kit::CRect(0, 0, metal->getWidth(), metal->getHeight()));
            background->setBackground(metal);
            frame->addView(background);
        }
        panel = new DelayMainPanel(
            Kit::CRect(0, look.scaled(120), width, look.scaled(120) + std::trunc(600 * scale)),
            &listener, look, controls);
        frame->addView(panel);
        panel->updateDelaySection(state.linked, false, false);
        panel->updateFeedbackLink(state.linked);
        panel->updateOutputMode(state.outputMode);
        panel->updateModEffect(state.effect);
        panel->updateLfoSync(false);
        panel->updateModPower(state.modulationOn);
        for (const auto& [tag, control] : controls)
            control->setValueNormalized(0.7f);
        // A sine picture, as the plug-in hands it over.
        const auto samples = panel->getWaveFormView()->samples();
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::sin(6.283185307 * static_cast<double>(i) / samples.size());
        panel->getWaveFormView()->rebuildWaveImage();
        panel->setLfoPosition(0.3);
    }

    std::string fileName() const
    {
        const auto& [scale, scheme, state] = GetParam();
        const long percent = std::lround(scale / EditorZoom::kScaleAtHundredPercent * 100);
        return "panel-" + std::to_string(percent) + "pct-scheme" + std::to_string(scheme) + "-" +
               state.name + ".png";
    }
};

// The view a click at a point (in the container's parent's coordinates) reaches, found the
// way the containers dispatch it: topmost first, on through transparent containers whose
// children all let it pass.
Kit::CView* viewUnder(const Kit::CViewContainer& container, const Kit::CPoint& where)
{
    const Kit::CPoint local = where - container.getViewSize().getTopLeft();
    for (int32_t i = container.getNbViews() - 1; i >= 0; --i)
    {
        Kit::CView* child = container.getView(i);
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local))
            continue;
        const auto* inner = dynamic_cast<const Kit::CViewContainer*>(child);
        if (!inner)
            return child;
        if (Kit::CView* deeper = viewUnder(*inner, local))
            return deeper;
        if (!inner->getTransparency())
            return child;
    }
    return nullptr;
}

// The share of a control's opaque pixels (those of its first frame) where a click reaches it.
// Some controls are designed to overlap (a sync button over a knob's corner) but none may be
// hidden where it is drawn.
double reachableShare(Kit::CControl& control, const Kit::CRect& frameRect)
{
    const Kit::CBitmap* art = control.getBackground();
    int opaque = 0;
    int reached = 0;
    for (int32_t y = 0; y < static_cast<int32_t>(frameRect.getHeight()); y += 2)
        for (int32_t x = 0; x < static_cast<int32_t>(frameRect.getWidth()); x += 2)
        {
            if (!art || art->getPixel(x, y).alpha < 64)
                continue;
            ++opaque;
            if (viewUnder(*control.getFrame(), {frameRect.left + x, frameRect.top + y}) == &control)
                ++reached;
        }
    return opaque > 0 ? static_cast<double>(reached) / opaque : 0.0;
}

TEST_P(PanelSnapshot, EveryVisibleControlLiesInThePanelAndTakesClicksWhereItIsDrawn)
{
    const Kit::CRect panelRect = panel->getViewSize();
    for (const auto& [tag, control] : controls)
    {
        bool visible = true;
        for (const Kit::CView* view = control; view && view != panel; view = view->getParentView())
            visible = visible && view->isVisible();
        if (!visible)
            continue;
        const Kit::CRect rect = control->translateToFrame(control->getViewSize());
        EXPECT_TRUE(panelRect.contains(rect)) << tag;
        if (control->getParentView()->getMouseEnabled())
        {
            EXPECT_GT(reachableShare(*control, rect), 0.9) << tag;
        }
    }
    std::filesystem::create_directories(MURMEX_SNAPSHOT_DIR);
    EXPECT_TRUE(window->savePng(std::string(MURMEX_SNAPSHOT_DIR) + "/" + fileName()));
}

const PanelState kLinkedOff{"linked-modoff", true, false, 0.0f, 0.0f};
const PanelState kSplitOn{"split-modon", false, true, 0.5f, 0.2f};

INSTANTIATE_TEST_SUITE_P(ScalesAndSchemes, PanelSnapshot,
                         ::testing::Combine(::testing::Values(0.45f, 0.6f, 1.2f),
                                            ::testing::Values(0, 9),
                                            ::testing::Values(kLinkedOff, kSplitOn)));
} // namespace
