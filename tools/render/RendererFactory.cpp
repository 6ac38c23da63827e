// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RendererFactory.h"

#include "tools/render/ClapPluginRenderer.h"
#include "tools/render/PlugInRenderer.h"
#include "tools/render/Vst3BundleRenderer.h"

// With no plug-in path, the built-in plug-in object is used. A path ending in ".clap" loads a CLAP
// plug-in, and any other path is read as a VST3 bundle or library. The VST3 renderer also gets the
// built-in object's control table, so preset files can still name controls by the product's ids. A
// failed load returns null, with error set by the loader.
std::unique_ptr<Renderer> RendererFactory::create(const RenderOptions& options, std::string& error)
{
    if (options.pluginPath.empty())
        return std::make_unique<PlugInRenderer>();
    if (options.pluginPath.ends_with(".clap"))
        return ClapPluginRenderer::load(options.pluginPath, error);
    std::unique_ptr<Vst3BundleRenderer> bundle =
        Vst3BundleRenderer::load(options.pluginPath, error);
    if (bundle)
        bundle->setProductControls(PlugInRenderer().describeControls());
    return bundle;
}
