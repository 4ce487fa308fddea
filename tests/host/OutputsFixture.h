#pragma once
// Runs of the host whose three outputs (OUT, OUT.marrowick and the state file) a test
// replaces together, kills among the renames of their commit, or holds there.
#include <errno.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "CommandFixture.h"
#include "HostFixtures.h"
#include "host/FileCommit.h"
#include "host/HostFiles.h"
#include "host/PngFile.h"

namespace HostTest {

// A process id that no process has now.
inline int DeadPid()
{
    for (int pid = 4000000; pid > 1000; --pid)
        if (kill(pid, 0) != 0 && errno == ESRCH)
            return pid;
    return 0;
}

// The number of renames after which the child of a test is killed.
inline int stopAfter = 0;

class HostOutputs : public HostCommands {
protected:
    void SetUp() override
    {
        HostCommands::SetUp();
        in = Image(HostTest::Pattern(6, 4, 3, 8));
        out = dir / "out.png";
        state = dir / "state/marrowick-host/state";
    }
    // Earlier outputs, unlike any the probe makes, that a run must either replace
    // together or leave alone.
    void Earlier()
    {
        std::ofstream(out, std::ios::binary) << Host::EncodePng(HostTest::Pattern(3, 3, 3, 8), {});
        Host::SidecarContents earlier;
        earlier.resources[HOST_FOURCC('T', 'v', 'l', 'n')] = {"earlier planes"};
        std::ofstream(out + ".marrowick", std::ios::binary) << Host::FormatSidecar(earlier);
        ASSERT_EQ(mkdir((dir / "state").c_str(), 0700), 0);
        ASSERT_EQ(mkdir((dir / "state/marrowick-host").c_str(), 0700), 0);
        std::ofstream(state, std::ios::binary) << Host::FormatState(std::string("earlier"));
        before = {ReadAll(out), ReadAll(out + ".marrowick"), ReadAll(state)};
    }
    // Leaves the test's folder with the image alone, as before Earlier.
    void ClearOutputs()
    {
        for (const std::string& name : Names(dir.Path(), "probe.log"))
            if (name != "picture.png" && name != "state")
                unlink((dir / name).c_str());
        unlink(state.c_str());
        rmdir((dir / "state/marrowick-host").c_str());
        rmdir((dir / "state").c_str());
    }
    void ExpectEarlierKept(const std::string& why)
    {
        EXPECT_EQ(ReadAll(out), before[0]) << why;
        EXPECT_EQ(ReadAll(out + ".marrowick"), before[1]) << why;
        EXPECT_EQ(ReadAll(state), before[2]) << why;
    }
    // A run of apply, killed as SIGKILL kills it once its commit has made `renames` renames.
    void KillAfterRenames(int renames)
    {
        stopAfter = renames;
        const pid_t child = fork();
        if (child == 0) {
            Host::FileCommit::afterRename = [](int made) {
                if (made == stopAfter)
                    raise(SIGKILL);
            };
            Run({"apply", in, "-o", out});
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "killed after " << renames << " renames";
    }
    std::vector<std::string> Edit(std::vector<std::string> args)
    {
        args.insert(args.end(), {"--headless", "--script", Script()});
        return args;
    }
    // A run of the command in a child, prepared there first; what it said is kept for
    // Said, outside the test's folder. Answers its process id.
    pid_t StartRun(const std::vector<std::string>& args, void (*prepare)() = nullptr)
    {
        const pid_t child = fork();
        if (child == 0) {
            if (prepare)
                prepare();
            const int status = Run(args);
            std::ofstream(talk / std::to_string(getpid())) << messages.str();
            _exit(status);
        }
        return child;
    }
    // Its exit status once it ends, or 128 plus the signal that ended it.
    int Wait(pid_t child)
    {
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::string Said(pid_t child) { return ReadAll(talk / std::to_string(child)); }

    ScratchFolder talk;
    std::string in, out, state;
    std::vector<std::string> before;
};

} // namespace HostTest
