/*
 * Runs the command through popen, appending its output in reads of up to 4096 bytes; the exit
 * status from pclose is ignored.
 */
#include "support/command_output.h"

#include <cstdio>

namespace qxtest {

std::string command_output(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

}  // namespace qxtest
