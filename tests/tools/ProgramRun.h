// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// A built program run the way users and scripts run it, through the shell, its output kept.
struct ProgramRun
{
    int exitCode = -1; // -1 when the program did not exit normally
    std::string out;
    std::string err;

    // environment: "NAME=value" settings the program gets on top of the test's own.
    static ProgramRun run(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment = {});
};
