// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-render: renders audio through the delay offline.
#include "tools/render/RenderApplication.h"
#include "tools/render/RendererFactory.h"

#include <string_view>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    RenderApplication application(RendererFactory::create, stdout, stderr);
    return application.run(arguments);
}
