// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/tools/ProgramRun.h"

#include "tests/tools/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{
// Wraps the argument in single quotes. Each quote inside it becomes '\'', which closes the
// quoting, adds an escaped quote and reopens, so it's becomes 'it'\''s'.
std::string quotedForShell(const std::string& argument)
{
    std::string quoted = "'";
    for (const char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string readText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Turns each "NAME=value" entry into NAME='value' placed before the command. The shell then sets
// the variable for that program alone. The value is quoted, but the name is used as written.
std::string environmentPrefix(const std::vector<std::string>& environment)
{
    std::string prefix;
    for (const auto& setting : environment)
    {
        const size_t equals = setting.find('=');
        prefix +=
            setting.substr(0, equals) + "=" + quotedForShell(setting.substr(equals + 1)) + " ";
    }
    return prefix;
}
} // namespace

// The command runs through std::system, so it goes through the shell. Its stdout and stderr are
// redirected into files in a temporary folder. Those files are read back after the program ends
// and before the folder is destroyed on return.
ProgramRun ProgramRun::run(const std::string& program, const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment)
{
    const TemporaryFolder logs;
    std::string command = environmentPrefix(environment) + quotedForShell(program);
    for (const auto& argument : arguments)
        command += " " + quotedForShell(argument);
    const std::string outPath = logs.file("stdout.txt");
    const std::string errPath = logs.file("stderr.txt");
    command += " >" + quotedForShell(outPath) + " 2>" + quotedForShell(errPath);
    const int status = std::system(command.c_str());
    ProgramRun result;
    // A program that ends by a signal has no exit status, and the result shows -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
}
