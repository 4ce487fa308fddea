#pragma once
// A program run as a child of a test with exactly the environment it is given: its
// standard error kept in a log file and handed back, its exit status answered (128
// plus the signal that ended it). In a sanitizer build a spawned host's leak check is
// told to leave out the font library's caches, which live as long as the process.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace support {

inline std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

#ifdef ORTH_HOST_LSAN_SUPPRESSIONS
// The environment entry that gives a spawned host the leak suppressions, and keeps the
// leak checker's tracer from misreading dynamic TLS at exit (see scripts/test).
inline std::string HostLeakOptions()
{
    return std::string("LSAN_OPTIONS=intercept_tls_get_addr=0:suppressions=") + ORTH_HOST_LSAN_SUPPRESSIONS;
}
#endif

// Why a run on the desktop under the window manager cannot be tested here: no display,
// no window manager, or one of the X tools that act as another client missing. Empty
// when it can.
inline std::string WhyNoWindowManager(std::initializer_list<const char*> tools = {"xdotool"})
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "no display";
    if (!std::getenv("ORTH_WINDOW_MANAGER"))
        return "no window manager";
    for (const char* tool : tools)
        if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
            return std::string("no ") + tool;
    return {};
}

// The environment of a run on the desktop back end of the test's display; empty without
// a display.
inline std::vector<std::string> DesktopRunEnvironment()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return {};
    return {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
            "NO_AT_BRIDGE=1"};
}

// A shell command that waits (up to 20 s) for the window with the title to show, then
// runs the commands with its id in $w.
inline std::string OnWindowNamed(const std::string& title, const std::string& commands)
{
    return "w=$(timeout 20 xdotool search --sync --name '^" + title + "$' | head -n 1) && " + commands;
}

// The display's window with the title as another client finds it (xdotool), waiting up
// to the seconds given for it to show; 0 when none did.
inline unsigned long WindowNamed(const std::string& title, int seconds = 0)
{
    const std::string search = "xdotool search " + std::string(seconds > 0 ? "--sync " : "") + "--name '^" + title
        + "$' 2>/dev/null | head -n 1";
    FILE* out = popen((seconds > 0 ? "timeout " + std::to_string(seconds) + " " + search : search).c_str(), "r");
    if (!out)
        return 0;
    unsigned long id = 0;
    if (std::fscanf(out, "%lu", &id) != 1)
        id = 0;
    pclose(out);
    return id;
}

// Starts the program without waiting for it; argv[0] is its path. With a log path the
// child's standard error goes there. Answers its process id.
inline pid_t StartChild(std::vector<std::string> argv, std::vector<std::string> env, const std::string& log = {})
{
    std::vector<char*> cargv, cenv;
    for (auto& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (auto& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (!log.empty()) {
            FILE* out = freopen(log.c_str(), "w", stderr);
            (void)out;
        }
        execve(cargv[0], cargv.data(), cenv.data());
        _exit(127);
    }
    return pid;
}

// The exit status of a child StartChild started, once it ended.
inline int WaitChild(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// argv[0] is the program's path. With a log path the child's standard error goes
// there and its text comes back in messages.
inline int RunChild(std::vector<std::string> argv, std::vector<std::string> env, const std::string& log = {},
                    std::string* messages = nullptr)
{
    const int status = WaitChild(StartChild(std::move(argv), std::move(env), log));
    if (messages && !log.empty())
        *messages = ReadText(log);
    return status;
}

} // namespace support
