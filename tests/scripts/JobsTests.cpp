// The scripts that take JOBS refuse a count of no jobs however it is written, before
// they run anything, and hand a good count on as it is.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class JobsScripts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stand-ins that say they were called and do nothing: nothing is built or set up.
        ASSERT_EQ(mkdir(tools.c_str(), 0700), 0);
        for (const char* tool : {"cmake", "ctest", "apt-get", "sudo"}) {
            const std::string path = tools + "/" + tool;
            std::ofstream(path) << "#!/bin/sh\necho \"" << tool << " $*\" >> " << calls << "\n";
            ASSERT_EQ(chmod(path.c_str(), 0700), 0);
        }
    }
    // Runs the script with JOBS set; answers its exit status, its messages in err.
    int Run(const std::string& script, const std::string& jobs)
    {
        unlink(calls.c_str());
        const std::string path = std::string(ORTH_SOURCE_DIR) + "/scripts/" + script;
        const std::string errors = dir / "errors";
        const pid_t child = fork();
        if (child == 0) {
            setenv("JOBS", jobs.c_str(), 1);
            setenv("PATH", (tools + ":" + getenv("PATH")).c_str(), 1);
            const int e = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int o = open("/dev/null", O_WRONLY);
            dup2(e, 2);
            dup2(o, 1);
            execl("/bin/bash", "bash", path.c_str(), "release", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        err = ReadAll(errors);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    }

    ScratchFolder dir;
    std::string tools = dir / "bin";
    std::string calls = dir / "calls";
    std::string err;
};

// JOBS=00 passed the check and then failed inside cmake.
TEST_F(JobsScripts, NoJobsIsRefusedHoweverItIsWritten)
{
    for (const std::string script : {"build", "test"})
        for (const std::string jobs : {"0", "00", "000", "x", "4x", "-1", " 4", "1.5"}) {
            EXPECT_EQ(Run(script, jobs), 2) << script << " JOBS=" << jobs;
            EXPECT_NE(
                err.find(script + ": JOBS must be a whole number of parallel jobs, at least 1 (it is '" + jobs + "')"),
                std::string::npos)
                << err;
            EXPECT_EQ(ReadAll(calls), "") << script << " JOBS=" << jobs << ": nothing was run";
        }
}

TEST_F(JobsScripts, AGoodCountGoesToTheBuild)
{
    for (const std::string jobs : {"1", "4", "04", "16"}) {
        EXPECT_EQ(Run("build", jobs), 0) << jobs << ": " << err;
        EXPECT_NE(ReadAll(calls).find("cmake --build build -j" + jobs), std::string::npos) << ReadAll(calls);
    }
}

} // namespace
