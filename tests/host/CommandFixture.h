#pragma once
// The host's commands run in-process on the probe bundle: each test has its own state
// and data folders, probe log and variables, put back when it ends.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostFixtures.h"
#include "ScratchFolder.h"
#include "host/Commands.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace HostTest {

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(path));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A folder's entries, sorted, but the one named `but`.
inline std::vector<std::string> Names(const std::string& folder, const std::string& but = "")
{
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != ".." && e->d_name != but)
                names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The selectors the probe saw, in order.
inline std::vector<std::string> Selectors(const std::vector<std::string>& log)
{
    std::vector<std::string> s;
    for (auto& line : log)
        if (line.rfind("selector ", 0) == 0)
            s.push_back(line.substr(9));
    return s;
}

inline std::string LineStarting(const std::vector<std::string>& log, const std::string& prefix)
{
    for (auto& line : log)
        if (line.rfind(prefix, 0) == 0)
            return line;
    return "";
}

// Each test has its own state and data folders, probe log and variables.
class HostCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        Set("XDG_STATE_HOME", (dir / "state").c_str());
        Set("XDG_DATA_HOME", (dir / "data").c_str());
        Set("PROBE_LOG", log.c_str());
        Set("PROBE_MAKE_FOLDER", nullptr);
        Set("PROBE_REMOVE_FILE", nullptr);
        Set("PROBE_RETURN_FILE", nullptr);
        Set("PROBE_HOLD", nullptr);
        for (int s = 0; s <= 5; ++s)
            Set(("PROBE_ANSWER_" + std::to_string(s)).c_str(), nullptr);
        // The commands set these for the plug-in; they are put back after each test.
        Set("ORTHELION_DISPLAY", nullptr);
        Set("ORTHELION_EVENT_SCRIPT", nullptr);
    }
    void TearDown() override
    {
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second.first)
                setenv(it->first.c_str(), it->second.second.c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void Set(const char* name, const char* value)
    {
        const char* old = getenv(name);
        saved.push_back({name, {old != nullptr, old ? old : ""}});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    std::string Image(const Host::PngImage& image, const std::string& name = "picture.png")
    {
        std::string path = dir / name;
        std::ofstream(path, std::ios::binary) << Host::EncodePng(image, {});
        return path;
    }
    int Run(std::vector<std::string> args, bool probe = true)
    {
        if (probe) {
            args.push_back("--plugin");
            args.push_back(ORTH_PROBE_BUNDLE);
        }
        messages.str("");
        return Host::RunCommand(args, messages);
    }
    // An event script of no steps, for a headless run of a plug-in that shows no dialog.
    std::string Script()
    {
        std::string path = dir / "nothing.events";
        std::ofstream(path) << "# nothing to play\n";
        return path;
    }
    // marrowick-host as a child with the test's variables on `bundle`, in the folder
    // `cwd` when it is given, its output and messages kept; fileLimit (bytes, 0 for
    // none) caps the size of any file it writes; usage, when given, receives what the
    // run used (its peak resident memory among it). Answers the exit status, or 128
    // plus the signal that ended it.
    int RunHost(std::vector<std::string> args, rlim_t fileLimit = 0, struct rusage* usage = nullptr)
    {
        args.insert(args.begin(), {ORTH_HOST_PROGRAM, "--plugin", bundle});
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = dir / "program.out", err = dir / "program.err";
        pid_t pid = fork();
        if (pid == 0) {
            if (!cwd.empty() && chdir(cwd.c_str()) != 0)
                _exit(126);
            if (fileLimit) {
                struct rlimit limit = {fileLimit, fileLimit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(o, 1);
            dup2(e, 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        struct rusage used {};
        wait4(pid, &status, 0, &used);
        if (usage)
            *usage = used;
        programOut = ReadAll(out);
        programErr = ReadAll(err);
        unlink(out.c_str());
        unlink(err.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string StateSlot()
    {
        auto slot = Host::ParseState(ReadAll(dir / "state/marrowick-host/state"));
        return slot ? *slot : "none";
    }

    ScratchFolder dir;
    std::string log = dir / "probe.log";
    std::ostringstream messages;
    std::string programOut, programErr;
    std::string bundle = ORTH_PROBE_BUNDLE;
    std::string cwd;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> saved;
};

} // namespace HostTest
