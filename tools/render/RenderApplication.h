// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tools/render/AudioBuffer.h"
#include "tools/render/RenderOptions.h"
#include "tools/render/Renderer.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The murmex-render program: reads the command line, prepares the input, runs a renderer
// and writes the output. Which renderer runs is the factory's choice.
class RenderApplication
{
public:
    using RendererFactory =
        std::function<std::unique_ptr<Renderer>(const RenderOptions& options, std::string& error)>;

    static constexpr int exitSuccess = 0;
    static constexpr int exitFailure = 1;
    static constexpr int exitUsage = 2;

    RenderApplication(RendererFactory factory, std::FILE* out, std::FILE* err);
    int run(std::span<const std::string_view> arguments);

private:
    int render(const RenderOptions& options, Renderer& renderer);
    bool loadInput(const RenderOptions& options, AudioBuffer& input, std::string& error) const;
    int fail(const std::string& message, int exitCode) const;

    RendererFactory createRenderer;
    std::FILE* out;
    std::FILE* err;
};
