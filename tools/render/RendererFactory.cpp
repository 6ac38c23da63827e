// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RendererFactory.h"

#include "tools/render/PlugInRenderer.h"
#include "tools/render/Vst3BundleRenderer.h"

std::unique_ptr<Renderer> RendererFactory::create(const RenderOptions& options, std::string& error)
{
    if (!options.pluginPath.empty())
        return Vst3BundleRenderer::load(options.pluginPath, error);
    return std::make_unique<PlugInRenderer>();
}
