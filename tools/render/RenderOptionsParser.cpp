// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/render/RenderOptionsParser.h"

#include "tools/common/CommandLine.h"
#include "tools/common/TextNumber.h"

#include <array>

namespace
{
// Limits that keep a render finite and inside what the plug-in can be prepared for.
constexpr double maxSeconds = 3600.0;
// The generated signal's sample rate must lie in this range, the same one RenderApplication
// applies to input files.
constexpr long long minSampleRate = 8000;
constexpr long long maxSampleRate = 384000;
constexpr long long maxBlockFrames = 65536;
// The plug-in ignores host tempi outside this open interval.
constexpr double minTempoBpm = 10.0;
// The tempo check excludes both bounds: 10 and 400 are rejected, 10.5 and 399.9 pass.
constexpr double maxTempoBpm = 400.0;

// Reads a length in seconds for the option named by what; allowZero decides whether 0 is in range,
// so "--tail 0" passes and "--seconds 0" fails. A value for which every comparison is false, such
// as NaN, also fails.
bool readSeconds(std::string_view value, std::string_view what, bool allowZero, double& seconds,
                 std::string& error)
{
    if (TextNumber::parseDouble(value, seconds) && seconds <= maxSeconds &&
        (allowZero ? seconds >= 0.0 : seconds > 0.0))
        return true;
    // The message names the option and repeats the typed text, for example: --seconds must be a
    // number of seconds above 0 up to 3600, not "-1".
    error = std::string(what) + " must be a number of seconds " +
            (allowZero ? "from 0" : "above 0") + " up to 3600, not \"" + std::string(value) + "\"";
    return false;
}

// Both bounds are inclusive, and text that does not parse as a whole number gets the same message
// as a value out of range.
bool readInteger(std::string_view value, std::string_view what, long long minimum,
                 long long maximum, long long& number, std::string& error)
{
    if (TextNumber::parseInteger(value, number) && number >= minimum && number <= maximum)
        return true;
    error = std::string(what) + " must be a whole number from " + std::to_string(minimum) + " to " +
            std::to_string(maximum) + ", not \"" + std::string(value) + "\"";
    return false;
}

// SignalGenerator::parse fills error itself, and generatedSignal is set only on success.
bool applyGen(RenderOptions& options, std::string_view value, std::string& error)
{
    SignalSpec spec;
    if (!SignalGenerator::parse(value, spec, error))
        return false;
    options.generatedSignal = spec;
    return true;
}

// A test signal must have a positive length, so zero is refused here, unlike the tail.
bool applySeconds(RenderOptions& options, std::string_view value, std::string& error)
{
    double seconds = 0.0;
    if (!readSeconds(value, "--seconds", false, seconds, error))
        return false;
    options.generatedSeconds = seconds;
    return true;
}

bool applyRate(RenderOptions& options, std::string_view value, std::string& error)
{
    long long rate = 0;
    if (!readInteger(value, "--rate", minSampleRate, maxSampleRate, rate, error))
        return false;
    options.generatedSampleRate = static_cast<int32_t>(rate);
    return true;
}

// Only the presence of an '=' is checked here; splitting into name and value and finding the
// control happen when RenderApplication resolves controlSettings against the renderer. Texts keep
// command-line order, so a later --set for the same control wins.
bool applySet(RenderOptions& options, std::string_view value, std::string& error)
{
    if (value.find('=') == std::string_view::npos)
    {
        error = "--set needs NAME=VALUE, as in --set \"Delay Left=375\", not \"" +
                std::string(value) + "\"";
        return false;
    }
    options.controlSettings.emplace_back(value);
    return true;
}

// The tempo is stored only once it passes; without --tempo tempoBpm stays empty.
bool applyTempo(RenderOptions& options, std::string_view value, std::string& error)
{
    double bpm = 0.0;
    if (!TextNumber::parseDouble(value, bpm) || bpm <= minTempoBpm || bpm >= maxTempoBpm)
    {
        error = "--tempo must be a number of BPM above 10 and below 400, not \"" +
                std::string(value) + "\"";
        return false;
    }
    options.tempoBpm = bpm;
    return true;
}

// A block holds from one to maxBlockFrames frames, both included.
bool applyBlock(RenderOptions& options, std::string_view value, std::string& error)
{
    long long frames = 0;
    if (!readInteger(value, "--block", 1, maxBlockFrames, frames, error))
        return false;
    options.blockFrames = static_cast<int32_t>(frames);
    return true;
}

// Writes straight into tailSeconds; zero is allowed and means no silence is appended after the
// input.
bool applyTail(RenderOptions& options, std::string_view value, std::string& error)
{
    return readSeconds(value, "--tail", true, options.tailSeconds, error);
}

// Shared by all path options: an empty value is refused with the option's name, and anything else
// is stored as typed, without checking that the file exists.
bool applyPath(std::string& path, std::string_view value, std::string_view what, std::string& error)
{
    if (value.empty())
    {
        error = std::string(what) + " needs a path";
        return false;
    }
    path = value;
    return true;
}

bool applyPlugin(RenderOptions& options, std::string_view value, std::string& error)
{
    return applyPath(options.pluginPath, value, "--plugin", error);
}

bool applyStateIn(RenderOptions& options, std::string_view value, std::string& error)
{
    return applyPath(options.stateInPath, value, "--state-in", error);
}

bool applyStateOut(RenderOptions& options, std::string_view value, std::string& error)
{
    return applyPath(options.stateOutPath, value, "--state-out", error);
}

// The name is kept as typed; PresetLocator turns a bare name into a file later.
bool applyPreset(RenderOptions& options, std::string_view value, std::string& error)
{
    return applyPath(options.presetInPath, value, "--preset", error);
}

bool applySavePreset(RenderOptions& options, std::string_view value, std::string& error)
{
    return applyPath(options.presetOutPath, value, "--save-preset", error);
}

bool applyAuthor(RenderOptions& options, std::string_view value, std::string&)
{
    options.presetAuthor = std::string(value);
    return true;
}

bool applyDescription(RenderOptions& options, std::string_view value, std::string&)
{
    options.presetDescription = std::string(value);
    return true;
}

// Flag options ignore the value and cannot fail.
bool applyListParams(RenderOptions& options, std::string_view, std::string&)
{
    options.listControls = true;
    return true;
}

bool applyPresetsFolder(RenderOptions& options, std::string_view, std::string&)
{
    options.showPresetsFolder = true;
    return true;
}

bool applySummary(RenderOptions& options, std::string_view, std::string&)
{
    options.printSummary = true;
    return true;
}

using OptionSpec = CommandLineOption<RenderOptions>;
// Options appear in usage() in this order; each pairs a name, value placeholder and help text with
// the handler that stores it, and the entries with an empty placeholder are the flags whose
// handlers ignore the value.
constexpr std::array optionTable{
    OptionSpec{{"--gen", "KIND", "render a test signal: impulse, sine:HZ, noise or silence"},
               applyGen},
    OptionSpec{{"--seconds", "S", "length of the test signal (default 1)"}, applySeconds},
    OptionSpec{{"--rate", "HZ", "sample rate of the test signal (default 48000)"}, applyRate},
    OptionSpec{{"--set", "NAME=VALUE",
                "set a control before processing, in its units or by item text (repeatable)"},
               applySet},
    OptionSpec{{"--tempo", "BPM", "host tempo handed to the plug-in every block"}, applyTempo},
    OptionSpec{{"--block", "N", "frames per processing block (default 512)"}, applyBlock},
    OptionSpec{{"--tail", "S", "seconds of silence appended to the input (default 2)"}, applyTail},
    OptionSpec{{"--plugin", "PATH",
                "render through a built .vst3 bundle or .clap plug-in, loaded like a host does"},
               applyPlugin},
    OptionSpec{{"--state-in", "FILE", "load the effect's saved state first (needs --plugin)"},
               applyStateIn},
    OptionSpec{{"--state-out", "FILE", "save the effect's state after rendering (needs --plugin)"},
               applyStateOut},
    OptionSpec{{"--preset", "FILE",
                "apply a preset file first (--set values override it); a bare NAME is looked up "
                "in the User and Factory preset folders, then the project's factory presets"},
               applyPreset},
    OptionSpec{{"--save-preset", "FILE",
                "write the settings as a preset file (with no output file: only save)"},
               applySavePreset},
    OptionSpec{{"--author", "TEXT", "author written by --save-preset"}, applyAuthor},
    OptionSpec{{"--description", "TEXT", "description written by --save-preset"}, applyDescription},
    OptionSpec{{"--summary", "", "print levels and echo times after rendering"}, applySummary},
    OptionSpec{{"--list-params", "", "list the controls and exit"}, applyListParams},
    OptionSpec{{"--presets-folder", "", "print the user's presets folder (User, Factory) and exit"},
               applyPresetsFolder},
};

} // namespace

// CommandLine::parse runs the handlers and leaves the non-option arguments in rest, along with
// whether help was asked for; the positional checks then run on the filled options.
bool RenderOptionsParser::parse(std::span<const std::string_view> arguments, RenderOptions& options,
                                std::string& error)
{
    CommandLineRest rest;
    if (!CommandLine::parse<RenderOptions>(arguments, optionTable, options, rest, error))
        return false;
    options.showHelp = rest.helpAsked;
    return checkPositionals(rest.positionals, options, error);
}

bool RenderOptionsParser::checkPositionals(std::span<const std::string_view> positionals,
                                           RenderOptions& options, std::string& error)
{
    // A help request skips every later check, so --help beside otherwise invalid options still
    // prints the usage.
    if (options.showHelp)
        return true;
    // State files only apply to an effect loaded with --plugin.
    if (options.pluginPath.empty() &&
        !(options.stateInPath.empty() && options.stateOutPath.empty()))
    {
        error = "--state-in and --state-out need --plugin BUNDLE";
        return false;
    }
    // presetAuthor and presetDescription are optionals, so even an empty --author "" trips this
    // check.
    if (options.presetOutPath.empty() && (options.presetAuthor || options.presetDescription))
    {
        error = "--author and --description go with --save-preset FILE";
        return false;
    }
    // --list-params and --presets-folder stand alone; given with file names they fall through, and
    // the names are checked as for a render.
    if ((options.listControls || options.showPresetsFolder) && positionals.empty())
        return true;
    // Saving a preset needs no audio at all.
    if (!options.presetOutPath.empty() && positionals.empty() && !options.generatedSignal)
        return true;
    // A --seconds or --rate without --gen is reported rather than ignored.
    if (!options.generatedSignal && (options.generatedSeconds || options.generatedSampleRate))
    {
        error = "--seconds and --rate apply only to a test signal made with --gen";
        return false;
    }
    // With --gen only the output is named; otherwise input then output, so "in.wav out.wav" sets
    // inputPath to in.wav and outputPath to out.wav.
    const size_t expected = options.generatedSignal ? 1 : 2;
    if (positionals.size() != expected)
    {
        error = options.generatedSignal ? "expected one output file after --gen KIND"
                                        : "expected an input file and an output file";
        return false;
    }
    if (!options.generatedSignal)
        options.inputPath = positionals.front();
    // The last name is the output in both forms, so back() covers the one-name and two-name cases.
    options.outputPath = positionals.back();
    return true;
}

std::string RenderOptionsParser::usage()
{
    return CommandLine::usage<RenderOptions>("usage: murmex-render [options] IN.wav OUT.wav\n"
                                             "       murmex-render [options] --gen KIND OUT.wav\n"
                                             "       murmex-render --list-params",
                                             optionTable);
}
