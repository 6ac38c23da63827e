// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command line of the benchmark tools: Google Benchmark's flags, with --help printing the
// tool's own usage before them and exiting 0.
class BenchmarkCommandLine
{
public:
    // Hands the arguments to Google Benchmark, which removes those it knows. False, after a
    // message, when any is left that neither the tool nor the library knows.
    static bool initialize(int& argc, char** argv, const char* usage);
    // initialize, then every registered benchmark with the console reporter; the exit code.
    static int run(int argc, char** argv, const char* usage);
};
