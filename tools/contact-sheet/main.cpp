// SPDX-License-Identifier: GPL-3.0-or-later
// murmex-contact-sheet OUTPUT.png [SCHEME [SCALE]]: every skin image of colour scheme SCHEME
// (0 to 11, default 0) at editor scale SCALE (0.25 to 2.0, default 1.0; 0.6 is "100%"), with
// its resource name, on one picture.
#include "ContactSheet.h"

#include "tools/common/CommandLine.h"
#include "tools/common/TextNumber.h"

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// Combined with the empty option table by CommandLine::usage to give the text printed for help and
// errors.
constexpr const char* kUsage =
    "usage: murmex-contact-sheet [options] OUTPUT.png [SCHEME [SCALE]]\n"
    "Every skin image of colour scheme SCHEME (0 to 11, default 0) at editor scale SCALE\n"
    "(0.25 to 2.0, default 1.0; 0.6 is \"100%\"), with its resource name, on one picture.";

// The defaults stand when SCHEME or SCALE is left out; scheme is a long long for parseInteger and
// is narrowed only after its range check.
struct SheetRequest
{
    std::string outputPath;
    long long scheme = 0;
    double scale = 1.0;
};

// The positionals, or false with a message.
bool readRequest(std::span<const std::string_view> positionals, SheetRequest& request,
                 std::string& error)
{
    // One to three positionals: the output path, then the scheme, then the scale.
    if (positionals.empty() || positionals.size() > 3)
    {
        error = "expected OUTPUT.png and at most a scheme and a scale";
        return false;
    }
    request.outputPath = positionals[0];
    // The scheme must parse as a whole number within 0 to 11 inclusive, so "12" or "2.5" gives an
    // error.
    if (positionals.size() > 1 && !(TextNumber::parseInteger(positionals[1], request.scheme) &&
                                    request.scheme >= 0 && request.scheme <= 11))
    {
        error = "the scheme is a whole number from 0 to 11, not \"" + std::string(positionals[1]) +
                "\"";
        return false;
    }
    // The scale bounds are inclusive: 0.25 and 2.0 are accepted, 0.2 is not.
    if (positionals.size() > 2 && !(TextNumber::parseDouble(positionals[2], request.scale) &&
                                    request.scale >= 0.25 && request.scale <= 2.0))
    {
        error =
            "the scale is a number from 0.25 to 2.0, not \"" + std::string(positionals[2]) + "\"";
        return false;
    }
    return true;
}

// Missing images are reported even when the sheet is written; the exit code is 1 when writing
// fails or any image is missing, and 0 only when neither happens.
int renderSheet(const SheetRequest& request)
{
    ContactSheet sheet(static_cast<int32_t>(request.scheme), static_cast<float>(request.scale));
    const bool written = sheet.render(request.outputPath);
    for (const std::string& name : sheet.missingImages())
        std::fprintf(stderr, "murmex-contact-sheet: missing %s\n", name.c_str());
    if (!written)
    {
        std::fprintf(stderr, "murmex-contact-sheet: cannot write %s\n", request.outputPath.c_str());
        return 1;
    }
    return sheet.missingImages().empty() ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const std::span<const OptionSyntax> noOptions;
    const std::string usage = CommandLine::usage(kUsage, noOptions);
    std::vector<CommandLine::OptionUse> uses;
    CommandLineRest rest;
    SheetRequest request;
    std::string error;
    // readRequest is skipped when help is asked, so --help without an output path still prints the
    // usage; any other bad command line exits with 2.
    if (!CommandLine::read(arguments, noOptions, uses, rest, error) ||
        (!rest.helpAsked && !readRequest(rest.positionals, request, error)))
    {
        std::fprintf(stderr, "murmex-contact-sheet: %s\n%s", error.c_str(), usage.c_str());
        return 2;
    }
    if (rest.helpAsked)
    {
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    return renderSheet(request);
}
