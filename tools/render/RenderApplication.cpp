// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RenderApplication.h"

#include "core/UserFolders.h"
#include "tools/render/AudioFile.h"
#include "tools/render/AudioFileWriter.h"
#include "tools/render/ControlListing.h"
#include "tools/render/OfflineRender.h"
#include "tools/render/PresetLocator.h"
#include "tools/render/PresetSettings.h"
#include "tools/render/ProgressBar.h"
#include "tools/render/RenderOptionsParser.h"
#include "tools/render/RenderSummary.h"

#include <cmath>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace
{
// Input files must have a sample rate in this range, the same one the option parser allows for
// --rate.
constexpr int32_t minSampleRate = 8000;
constexpr int32_t maxSampleRate = 384000;

// An installed program finds the factory presets installed with it (PREFIX/bin beside
// PREFIX/share); a program in a build tree takes the project's own.
std::string shippedFactoryPresetsFolder()
{
    // One error code serves both calls: is_directory runs only when read_symlink succeeded, and
    // any failure selects the build-time folder.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // A program at PREFIX/bin/murmex-render gives PREFIX/share/murmexdelay/presets/Factory.
    const std::filesystem::path installed =
        program.parent_path().parent_path() / "share/murmexdelay/presets/Factory";
    return !error && std::filesystem::is_directory(installed, error) ? installed.string()
                                                                     : MURMEX_FACTORY_PRESETS_DIR;
}
} // namespace

RenderApplication::RenderApplication(RendererFactory factory, std::FILE* outStream,
                                     std::FILE* errStream)
    : createRenderer(std::move(factory)), out(outStream), err(errStream)
{
}

// Every message is prefixed with the program name and goes to the error stream; the exit code is
// passed through so callers can return it directly.
int RenderApplication::fail(const std::string& message, int exitCode) const
{
    std::fprintf(err, "murmex-render: %s\n", message.c_str());
    return exitCode;
}

int RenderApplication::run(std::span<const std::string_view> arguments)
{
    RenderOptions options;
    std::string error;
    // With no arguments at all the usage goes to the error stream and the exit code is 2, unlike
    // --help, which prints to out and succeeds.
    if (arguments.empty())
    {
        std::fputs(RenderOptionsParser::usage().c_str(), err);
        return exitUsage;
    }
    if (!RenderOptionsParser::parse(arguments, options, error))
        return fail(error, exitUsage);
    // Help and the presets folder are handled before a renderer is made, so they work even when
    // the renderer cannot be created.
    if (options.showHelp)
    {
        std::fputs(RenderOptionsParser::usage().c_str(), out);
        return exitSuccess;
    }
    if (options.showPresetsFolder)
    {
        const std::string folder = UserFolders::presetsFolderPath();
        if (folder.empty())
            return fail("the user's documents folder is unknown (HOME is not set)", exitFailure);
        std::fprintf(out, "%s\n", folder.c_str());
        return exitSuccess;
    }
    // The factory reports its own reason in error when it returns null, which becomes a failure
    // with exit code 1.
    const std::unique_ptr<Renderer> renderer = createRenderer(options, error);
    if (!renderer)
        return fail(error, exitFailure);
    // Listing the controls needs the renderer, since the controls come from it.
    if (options.listControls)
    {
        std::fputs(ControlListing::format(renderer->describeControls()).c_str(), out);
        return exitSuccess;
    }
    return render(options, *renderer);
}

bool RenderApplication::loadInput(const RenderOptions& options, AudioBuffer& input,
                                  std::string& error) const
{
    // A generated signal ignores inputPath and uses 1 second at 48000 Hz unless --seconds or
    // --rate were given.
    if (options.generatedSignal)
    {
        input = SignalGenerator::generate(
            *options.generatedSignal,
            options.generatedSeconds.value_or(RenderOptions::defaultGeneratedSeconds),
            options.generatedSampleRate.value_or(RenderOptions::defaultGeneratedSampleRate));
        return true;
    }
    if (!AudioFile::read(options.inputPath, input, error))
        return false;
    // Checked after reading, so a file with more than two channels is read in full before being
    // refused.
    if (input.channelCount() > 2)
    {
        error = "\"" + options.inputPath + "\" has " + std::to_string(input.channelCount()) +
                " channels; only mono and stereo input is supported";
        return false;
    }
    if (input.sampleRate < minSampleRate || input.sampleRate > maxSampleRate)
    {
        error = "\"" + options.inputPath + "\" has an unsupported sample rate of " +
                std::to_string(input.sampleRate) + " Hz";
        return false;
    }
    return true;
}

int RenderApplication::render(const RenderOptions& options, Renderer& renderer)
{
    std::string error;
    RenderSetup setup;
    // The --set names are resolved against describeControls, while presets use presetControls; the
    // two lists come from separate calls.
    const ControlSettings settings(renderer.describeControls());
    const std::vector<ControlDescription> presetControls = renderer.presetControls();
    const PresetSettings presets(renderer, presetControls);
    const PresetLocator locator(UserFolders::presetsFolderPath(), shippedFactoryPresetsFolder());
    // Preset values go into the setup first and the --set values are appended after them, so a
    // --set for the same control wins.
    if (!options.presetInPath.empty() &&
        !presets.read(locator.locate(options.presetInPath), setup.controlValues, error))
        return fail(error, exitFailure);
    std::vector<ControlValue> commandLineValues;
    // A --set that names no control or has a bad value is a usage error, exit code 2, while a bad
    // preset file fails with 1.
    if (!settings.resolveAll(options.controlSettings, commandLineValues, error))
        return fail(error, exitUsage);
    setup.controlValues.insert(setup.controlValues.end(), commandLineValues.begin(),
                               commandLineValues.end());
    // The preset is written before the output check, so without an output file the program only
    // saves the preset; it is written even if the render later fails.
    if (!options.presetOutPath.empty() &&
        !presets.write(options.presetOutPath, options.presetAuthor.value_or(""),
                       options.presetDescription.value_or(""), setup.controlValues, error))
        return fail(error, exitFailure);
    if (options.outputPath.empty())
        return exitSuccess;
    AudioBuffer input;
    if (!loadInput(options, input, error))
        return fail(error, exitFailure);
    AudioFileWriter writer;
    // The output is opened before any processing, so an unusable output path fails before the work
    // is done.
    if (!writer.open(options.outputPath, error))
        return fail(error, exitFailure);
    setup.sampleRate = input.sampleRate;
    setup.maxBlockFrames = options.blockFrames;
    setup.tempoBpm = options.tempoBpm;
    if (!options.stateInPath.empty() && !renderer.readStateFile(options.stateInPath, error))
        return fail(error, exitFailure);
    if (!renderer.start(setup, error))
        return fail(error, exitFailure);
    // The bar is enabled only when the error stream is a terminal.
    ProgressBar progressBar(err, isatty(fileno(err)) != 0);
    AudioBuffer output;
    // The tail is rounded to whole frames: 2.0 seconds at 48000 Hz gives 96000 frames.
    const auto tailFrames =
        static_cast<int64_t>(std::llround(options.tailSeconds * input.sampleRate));
    const bool rendered = OfflineRender::run(
        renderer, input, tailFrames, options.blockFrames, output, error,
        [&progressBar](int64_t done, int64_t total) { progressBar.update(done, total); });
    // The bar's line is cleared before any error message, so the message does not land after the
    // bar.
    progressBar.finish();
    if (!rendered || !writer.writeAndCommit(output, error))
        return fail(error, exitFailure);
    // The state is saved after the output is written, so it reflects the effect after processing.
    if (!options.stateOutPath.empty() && !renderer.writeStateFile(options.stateOutPath, error))
        return fail(error, exitFailure);
    if (options.printSummary)
        std::fputs(RenderSummary::format(input, output).c_str(), out);
    return exitSuccess;
}
