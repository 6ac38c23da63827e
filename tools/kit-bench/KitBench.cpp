// SPDX-License-Identifier: GPL-3.0-or-later
// Repaint costs at the editor's largest size (1710 x 840): a tiled border, a large
// translucent background image, 40 film-strip knobs with captions, sliders, buttons
// and text. The editor's timer ticks every 50 ms; a full repaint must fit well inside.
#include "editor/kit/CAnimKnob.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/CNinePartTiledBitmap.h"
#include "editor/kit/COffscreenContext.h"
#include "editor/kit/CSlider.h"
#include "editor/kit/CTextLabel.h"
#include "editor/kit/VSTGUIEditorInterface.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"
#include "tools/common/BenchmarkCommandLine.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace Kit;

namespace
{

// Builds an editor-sized scene on a headless window and times its repaints with Google Benchmark.
// paintedBitmap makes every image the scene uses: it fills an offscreen context with a colour at
// the given alpha, then draws a pale translucent ellipse. Scene adds views in drawing order: a
// tiled border, a translucent full-size background, a 4 x 10 grid of knobs that share one strip
// and each have a caption, three sliders and a tooltip. It renders once in its constructor,
// outside the timed loops. fullRepaint invalidates the whole frame on each iteration, while
// oneKnobRepaint invalidates only knob 17.
SharedPointer<CBitmap> paintedBitmap(int32_t width, int32_t height, const CColor& color,
                                     uint8_t alpha)
{
    auto context = COffscreenContext::create(CPoint(width, height));
    context->setDrawMode(kAntiAliasing | kNonIntegralMode);
    context->setFillColor(color.withAlpha(alpha));
    context->drawRect(CRect(0, 0, width, height), kDrawFilled);
    context->setFillColor(CColor(200, 200, 200, 120));
    context->drawEllipse(CRect(width * 0.2, height * 0.05, width * 0.8, height * 0.5), kDrawFilled);
    context->endDraw();
    return context->getBitmap();
}

// The editor-sized scene, built once per benchmark.
class Scene
{
public:
    Scene()
    {
        // The frame gets the editor member, which is constructed before this body runs and
        // destroyed only after the destructor has closed the frame.
        frame = new CFrame(CRect(0, 0, 1710, 840), &editor);
        window = Platform::HeadlessWindow::attach(*frame);
        auto tile = paintedBitmap(96, 96, CColor(60, 64, 70), 255);
        auto tiled = makeOwned<CNinePartTiledBitmap>(*tile, CNinePartTiledDescription());
        auto* border = new CView(CRect(0, 0, 1710, 840));
        border->setBackground(tiled);
        frame->addView(border);
        auto* metal = new CView(CRect(0, 0, 1710, 840));
        metal->setBackground(paintedBitmap(1710, 840, CColor(90, 94, 100), 210));
        frame->addView(metal);

        // One film strip 114 pixels wide with 101 frames of 114 x 114 serves all 40 knobs,
        // matching the 101 and 114 passed to each CAnimKnob.
        auto strip = paintedBitmap(114, 114 * 101, CColor(30, 30, 34), 255);
        auto font = makeOwned<CFontDesc>("Arial", 24);
        for (int i = 0; i < 40; ++i)
        {
            // Ten columns 165 apart and four rows 170 apart; knob 17, for example, lands at left
            // 1175, top 290.
            const CCoord left = 20 + (i % 10) * 165;
            const CCoord top = 120 + (i / 10) * 170;
            auto* knob =
                new CAnimKnob(CRect(left, top, left + 114, top + 114), nullptr, i, 101, 114, strip);
            knob->setValueNormalized(float(i) / 40);
            frame->addView(knob);
            knobs.push_back(knob);
            auto* caption =
                new CTextLabel(CRect(left - 10, top + 118, left + 124, top + 148),
                               "Caption " + std::to_string(i), nullptr, kRoundRectStyle);
            caption->setFont(font);
            caption->setBackColor(CColor(0, 0, 0, 70));
            caption->setFrameWidth(0);
            frame->addView(caption);
        }
        auto handle = paintedBitmap(30, 40, CColor(200, 200, 210), 255);
        auto groove = paintedBitmap(230, 40, CColor(40, 40, 40), 255);
        for (int i = 0; i < 3; ++i)
            frame->addView(new CSlider(CRect(1400, 150 + i * 120, 1630, 190 + i * 120), nullptr,
                                       100 + i, CPoint(), 200, handle, groove));
        auto* tooltip =
            new CTextLabel(CRect(180, 760, 1380, 840), "Controls the left channel delay time.",
                           nullptr, kShadowText);
        tooltip->setFont(font);
        tooltip->setTransparency(true);
        frame->addView(tooltip);
        window->render();
    }
    ~Scene() { frame->close(); }

    VSTGUIEditorInterface editor;
    CFrame* frame = nullptr;
    Platform::HeadlessWindow* window = nullptr;
    std::vector<CAnimKnob*> knobs;
};

void fullRepaint(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
    {
        // Marks the whole frame dirty so each timed render covers the full 1710 x 840 area.
        scene.frame->invalid();
        benchmark::DoNotOptimize(scene.window->render());
    }
    state.SetLabel("1710 x 840, 40 knobs, 44 labels, 3 sliders");
}
BENCHMARK(fullRepaint)->Unit(benchmark::kMillisecond);

void oneKnobRepaint(benchmark::State& state)
{
    Scene scene;
    float value = 0;
    for (auto _ : state)
    {
        // Steps by 0.01 and wraps to 0 once the value passes 0.99, so each iteration sets a new
        // value.
        value = value > 0.99f ? 0 : value + 0.01f;
        scene.knobs[17]->setValueNormalized(value);
        // Only this knob's rectangle is invalidated, unlike the whole frame in fullRepaint.
        scene.knobs[17]->invalid();
        benchmark::DoNotOptimize(scene.window->render());
    }
}
BENCHMARK(oneKnobRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

// Argument handling, including the Google Benchmark flags, is left to BenchmarkCommandLine::run
// with this usage text.
int main(int argc, char** argv)
{
    constexpr const char* usage = "usage: kit-bench [Google Benchmark flags]\n"
                                  "Repaint costs of the GUI kit at the editor's largest size.\n";
    return BenchmarkCommandLine::run(argc, argv, usage);
}
