// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/RenderOptions.h"
#include "tools/render/Renderer.h"

#include <memory>
#include <string>

// Chooses the renderer the command line asks for.
class RendererFactory
{
public:
    static std::unique_ptr<Renderer> create(const RenderOptions& options, std::string& error);
};
