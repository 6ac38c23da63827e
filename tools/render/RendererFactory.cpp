// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RendererFactory.h"

#include "tools/render/PlugInRenderer.h"

std::unique_ptr<Renderer> RendererFactory::create(const RenderOptions&, std::string&)
{
    return std::make_unique<PlugInRenderer>();
}
