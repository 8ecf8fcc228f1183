#include "engine/output/program_launch.h"

#include "platform/process/start_program.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qx {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string trimmed(std::string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && is_blank(text[first]))
        ++first;
    while (last > first && is_blank(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}

}  // namespace

std::vector<std::string> Split_Command_Arguments(std::string_view text)
{
    std::vector<std::string> args;
    std::string current;
    bool in_word = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (is_blank(c)) {
            if (in_word)
                args.push_back(std::move(current));
            current.clear();
            in_word = false;
            ++i;
            continue;
        }
        in_word = true;
        if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            const std::size_t end = close == std::string_view::npos ? text.size() : close;
            current.append(text.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? text.size() : close + 1;
        } else if (c == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size() &&
                    (text[i + 1] == '"' || text[i + 1] == '\\' || text[i + 1] == '$' || text[i + 1] == '`')) {
                    current += text[i + 1];
                    i += 2;
                } else {
                    current += text[i++];
                }
            }
            ++i;  // the closing quote
        } else if (c == '\\' && i + 1 < text.size()) {
            current += text[i + 1];
            i += 2;
        } else {
            current += c;
            ++i;
        }
    }
    if (in_word)
        args.push_back(std::move(current));
    return args;
}

std::string Find_Executable(std::string_view program) { return plat::find_on_path(program); }

std::vector<std::string> Launch_Arguments(std::string_view program, std::string_view parameters)
{
    const std::string target = trimmed(program);
    if (target.empty())
        return {};
    const std::string exe = Find_Executable(target);
    if (!exe.empty()) {
        std::vector<std::string> args{exe};
        for (std::string& a : Split_Command_Arguments(parameters))
            args.push_back(std::move(a));
        return args;
    }
    const std::string opener = Find_Executable("xdg-open");
    return {opener.empty() ? std::string("/usr/bin/xdg-open") : opener, target};
}

bool Launch_Program(const std::string& program, const std::string& parameters, std::uint32_t wait_ms)
{
    (void)wait_ms;  // nothing of the new program can be seen on the desktop layer: no wait
    const std::vector<std::string> args = Launch_Arguments(program, parameters);
    if (args.empty())
        return false;
    // Everything the child needs is made before fork: after it only exec, fork and _exit are called.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The grandchild reports a failed exec through a pipe that closes by itself when the exec succeeds, so
    // a program that cannot be run is not reported as started.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        // The middle process ends at once, so the program is nobody's child to reap.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            ::execv(argv[0], argv.data());
            const int error = errno;
            ssize_t ignored = ::write(report[1], &error, sizeof error);
            (void)ignored;
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    ::close(report[1]);
    int status = 0;
    bool reaped = true;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            reaped = false;  // reaped elsewhere: the pipe still tells
            break;
        }
    }
    if (reaped && !(WIFEXITED(status) && WEXITSTATUS(status) == 0)) {
        ::close(report[0]);
        return false;
    }
    int exec_error = 0;
    ssize_t got;
    while ((got = ::read(report[0], &exec_error, sizeof exec_error)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return got == 0;
}

}  // namespace qx
