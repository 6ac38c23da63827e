// SPDX-License-Identifier: GPL-3.0-or-later
// kit-demo: shows one of each kit control in a window, or renders them headless.
//   kit-demo                     opens a window (needs an X server)
//   kit-demo --snapshot OUT.png  renders headless into OUT.png
//   kit-demo --snapshot OUT.png --open-menu   ... with the pop-up menu open
#include "DemoEditor.h"

#include "editor/kit/PollRunLoop.h"
#include "editor/kit/RunLoopRegistry.h"
#include "editor/kit/platform/WindowFactory.h"
#include "editor/kit/platform/headless/HeadlessWindow.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace
{

int renderSnapshot(const std::string& path, bool openMenu)
{
    DemoEditor editor;
    auto* window = Kit::Platform::HeadlessWindow::attach(*editor.getFrame());
    if (!window)
        return 1;
    if (openMenu)
        editor.openMenu();
    if (!window->savePng(path))
    {
        std::fprintf(stderr, "kit-demo: cannot write %s\n", path.c_str());
        return 1;
    }
    return 0;
}

int runWindow()
{
    Kit::PollRunLoop loop;
    Kit::RunLoopRegistry::install(&loop);
    int result = 1;
    {
        auto host = Kit::Platform::createHostWindow("Murmex kit demo", int32_t(DemoEditor::kWidth),
                                                    int32_t(DemoEditor::kHeight), loop);
        if (!host)
            std::fprintf(stderr, "kit-demo: no X server; try --snapshot OUT.png\n");
        else
        {
            DemoEditor editor;
            if (editor.getFrame()->open(host->getNativeHandle()))
            {
                while (!host->isClosed())
                    loop.runUntil([&] { return host->isClosed(); }, 1000);
                result = 0;
            }
        }
    }
    Kit::RunLoopRegistry::uninstall(&loop);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    std::string snapshot;
    bool openMenu = false;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc)
            snapshot = argv[++i];
        else if (std::strcmp(argv[i], "--open-menu") == 0)
            openMenu = true;
        else
        {
            std::fprintf(stderr, "usage: kit-demo [--snapshot OUT.png [--open-menu]]\n");
            return 2;
        }
    }
    return snapshot.empty() ? runWindow() : renderSnapshot(snapshot, openMenu);
}
