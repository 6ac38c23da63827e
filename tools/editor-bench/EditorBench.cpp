// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's costs at its largest size (200 %, 2052 x 1008) on the headless back end, which
// paints with the same code as the X11 window: opening it (the view's open message to the first
// frame drawn), a full repaint, one mouse event of a knob drag with the repaint it causes, and
// a timer tick when nothing changed. Heap figures are reported as counters.
#include "editor/StereoDelayVSTGUI.h"
#include "editor/kit/CControl.h"
#include "editor/kit/CFrame.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"
#include "editor/views/ZDGUIScoreboardDisplay.h"
#include "tools/common/BenchmarkCommandLine.h"
#include "tools/editor-snapshot/HeadlessEditorHost.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>

namespace
{
constexpr float kLargestScale = 1.2f;
constexpr int32_t kDuckingTag = 18;

// Heap in use, large (mapped) blocks such as image pixels included.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

// An open editor at 200 % whose first frame has been drawn and whose opening hold has ended.
struct OpenLargeEditor
{
    OpenLargeEditor()
    {
        host.plugIn().editorScale = kLargestScale;
        host.open();
        host.window().render();
        host.tick();
        host.window().render();
    }
    HeadlessEditorHost host;
};

// The first editor of the process: the skin is decoded and the fonts are set up. The argument
// is the screen's content scale in percent; each case is meaningful only as the first thing a
// process does (run one with --benchmark_filter).
void BM_FirstOpenInProcess(benchmark::State& state)
{
    double addedBytes = 0.0;
    for (auto _ : state)
    {
        HeadlessEditorHost host;
        host.plugIn().editorScale = kLargestScale;
        host.screenScale = static_cast<double>(state.range(0)) / 100.0;
        const double before = heapBytes();
        host.open();
        host.window().render();
        addedBytes = heapBytes() - before;
        state.PauseTiming();
        host.close();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_with_decoded_skin"] = addedBytes;
}
BENCHMARK(BM_FirstOpenInProcess)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Opens and closes the editor of `host` once per iteration, timing each open up to its first
// frame drawn, with the heap the open editor adds.
void timeOpensToFirstFrame(benchmark::State& state, HeadlessEditorHost& host)
{
    host.plugIn().editorScale = kLargestScale;
    double addedBytes = 0.0;
    for (auto _ : state)
    {
        const double before = heapBytes();
        host.open();
        host.window().render();
        addedBytes = heapBytes() - before;
        state.PauseTiming();
        host.close();
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_open_editor"] = addedBytes;
}

// Later opens: the decoded skin is kept.
void BM_OpenToFirstFrame(benchmark::State& state)
{
    HeadlessEditorHost host;
    timeOpensToFirstFrame(state, host);
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second editor while the first is open: the skin pixels are shared.
void BM_OpenSecondEditor(benchmark::State& state)
{
    OpenLargeEditor first;
    HeadlessEditorHost second;
    timeOpensToFirstFrame(state, second);
}
BENCHMARK(BM_OpenSecondEditor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FullRepaint(benchmark::State& state)
{
    OpenLargeEditor editor;
    Kit::CFrame& frame = *editor.host.editor()->getFrame();
    for (auto _ : state)
    {
        frame.invalid();
        benchmark::DoNotOptimize(editor.host.window().render());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

double areaOf(const Kit::CRect& rect)
{
    return rect.getWidth() * rect.getHeight();
}

double areaInside(Kit::CRect rect, const Kit::CRect& limit)
{
    return rect.bound(limit).isEmpty() ? 0.0 : areaOf(rect);
}

// One mouse-move of a drag on a knob and the repaint it causes; reports the pixels painted
// outside the knob and the value display (0 when only those two are repainted).
void BM_KnobDragEvent(benchmark::State& state)
{
    OpenLargeEditor editor;
    Kit::Platform::HeadlessWindow& window = editor.host.window();
    const Kit::CPoint centre = editor.host.centreOf(kDuckingTag);
    const Kit::CControl* knob = editor.host.control(kDuckingTag);
    const Kit::CRect knobRect = knob->translateToFrame(knob->getViewSize());
    const auto* display = editor.host.editor()->getViews().display;
    const Kit::CRect displayRect = display->translateToFrame(display->getViewSize());
    window.mouseDown(centre);
    window.render(); // the hover's tooltip and value: not part of a drag event
    double paintedOutside = 0.0;
    int step = 0;
    for (auto _ : state)
    {
        step = (step + 1) % 100;
        window.mouseMove({centre.x, centre.y - step}, Kit::kLButton);
        for (const Kit::CRect& rect : window.render())
            paintedOutside = std::max(paintedOutside, areaOf(rect) - areaInside(rect, knobRect) -
                                                          areaInside(rect, displayRect));
    }
    window.mouseUp({centre.x, centre.y - step});
    state.counters["pixels_painted_outside_knob_and_display"] = paintedOutside;
}
BENCHMARK(BM_KnobDragEvent)->Unit(benchmark::kMicrosecond);

void BM_IdleTick(benchmark::State& state)
{
    OpenLargeEditor editor;
    for (auto _ : state)
    {
        editor.host.tick();
        benchmark::DoNotOptimize(editor.host.window().render());
    }
}
BENCHMARK(BM_IdleTick)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    constexpr const char* usage =
        "usage: murmex-editor-bench [Google Benchmark flags]\n"
        "The editor's costs at 200 % on the headless back end: opening, a "
        "full repaint,\n"
        "one knob-drag event, an idle timer tick; heap figures as counters.\n";
    return BenchmarkCommandLine::run(argc, argv, usage);
}
