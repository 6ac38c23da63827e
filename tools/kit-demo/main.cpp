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
#include "tools/common/CommandLine.h"

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Parses the command line into a DemoRequest, then either renders the demo headless into a PNG or
// opens it in a host window driven by a polling run loop. renderSnapshot attaches a headless
// window to the editor's frame, opens the menu if asked, and saves the image. runWindow installs
// the loop, opens the frame in a native host window and spins until that window closes. The exit
// status is 0 on success or help, 1 when no window or image can be made, and 2 for bad arguments.
int renderSnapshot(const std::string& path, bool openMenu)
{
    DemoEditor editor;
    auto* window = Kit::Platform::HeadlessWindow::attach(*editor.getFrame());
    if (!window)
        return 1;
    // The menu is opened after the window is attached and before saving, so it appears in the
    // image.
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
    // The loop is installed before any host window or editor exists, and is uninstalled only after
    // the inner block has destroyed both.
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
                // runUntil can return while the window is still open, so it is called again until
                // the host reports that it is closed.
                while (!host->isClosed())
                    loop.runUntil([&] { return host->isClosed(); }, 1000);
                // The result stays 1 when there is no host or the frame fails to open.
                result = 0;
            }
        }
    }
    Kit::RunLoopRegistry::uninstall(&loop);
    return result;
}

constexpr const char* kUsage = "usage: kit-demo [--snapshot OUT.png [--open-menu]]\n"
                               "Without --snapshot, opens a window (needs an X server).";

struct DemoRequest
{
    std::string snapshotPath;
    bool openMenu = false;
};

bool applySnapshot(DemoRequest& request, std::string_view value, std::string& error)
{
    if (value.empty())
    {
        error = "--snapshot needs a file name";
        return false;
    }
    request.snapshotPath = value;
    return true;
}

bool applyOpenMenu(DemoRequest& request, std::string_view, std::string&)
{
    request.openMenu = true;
    return true;
}

using Option = CommandLineOption<DemoRequest>;
constexpr std::array optionTable{
    Option{{"--snapshot", "OUT.png", "render headless into OUT.png instead of a window"},
           applySnapshot},
    Option{{"--open-menu", "", "with --snapshot: the pop-up menu open"}, applyOpenMenu},
};

bool checkRequest(const DemoRequest& request, const CommandLineRest& rest, std::string& error)
{
    if (!rest.positionals.empty())
        error = "unexpected \"" + std::string(rest.positionals.front()) + "\"";
    else if (request.openMenu && request.snapshotPath.empty())
        error = "--open-menu goes with --snapshot OUT.png";
    return error.empty();
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::string usage = CommandLine::usage<DemoRequest>(kUsage, optionTable);
    DemoRequest request;
    CommandLineRest rest;
    std::string error;
    if (!CommandLine::parse<DemoRequest>(arguments, optionTable, request, rest, error) ||
        (!rest.helpAsked && !checkRequest(request, rest, error)))
    {
        std::fprintf(stderr, "kit-demo: %s\n%s", error.c_str(), usage.c_str());
        return 2;
    }
    if (rest.helpAsked)
    {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    return request.snapshotPath.empty() ? runWindow()
                                        : renderSnapshot(request.snapshotPath, request.openMenu);
}
