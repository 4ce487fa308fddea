/*
 * Starts the host program as a child process on the built test filter bundle and judges the bundle
 * by exit status and captured messages. Each test hands its arguments and scripted answers to one
 * shared runner, which adds the environment, the bundle and an empty dialog script. The last test
 * starts no host and reads the bundle's dynamic symbols with nm instead.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "HostChild.h"
#include "ScratchFolder.h"
#include "host/HostFixtures.h"
#include "host/PngFile.h"

namespace {

// Runs marrowick-host on the test filter's bundle with the hooks' answers in the
// environment; answers its exit status.
class Bundle : public ::testing::Test {
protected:
    int Run(const std::vector<std::string>& args, const std::vector<std::string>& answers)
    {
        // State, data, home and temporary folders all point into the scratch folder, so the child
        // keeps its files there and not in the user's own.
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"), "XDG_DATA_HOME=" + (dir / "data"),
                                        "HOME=" + dir.Path(), "TMPDIR=" + dir.Path()};
        if (const char* path = getenv("PATH"))
            env.push_back(std::string("PATH=") + path);
        // An answer such as ABOUT=std reaches the child as TEST_FILTER_ABOUT=std.
        for (const std::string& a : answers)
            env.push_back("TEST_FILTER_" + a);
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        argv.push_back("--plugin");
        argv.push_back(ORTH_TEST_FILTER_BUNDLE);
        // The test filter shows no dialog: a script of no steps.
        const std::string script = dir / "nothing.events";
        std::ofstream(script) << "\n";
        argv.insert(argv.end(), {"--headless", "--script", script});
        return support::RunChild(argv, env, dir / "host.log", &messages);
    }
    std::string Image()
    {
        const std::string path = dir / "picture.png";
        std::ofstream(path, std::ios::binary) << Host::EncodePng(HostTest::Pattern(8, 6, 3, 8), {});
        return path;
    }

    ScratchFolder dir;
    std::string messages;
};

TEST_F(Bundle, AboutExitsAsItsResultSays)
{
    EXPECT_EQ(Run({"about"}, {}), 0) << messages;
    EXPECT_EQ(Run({"about"}, {"ABOUT=host:-50"}), 2) << messages;
    EXPECT_NE(messages.find("-50"), std::string::npos) << messages;
    EXPECT_EQ(Run({"about"}, {"ABOUT=std"}), 1) << messages;
}

TEST_F(Bundle, EditExitsAsTheSelectorsAnswer)
{
    // A hook that refuses (false) or throws (std, cstring) ends in status 1, a host error code in
    // status 2, whichever selector it comes from.
    const struct {
        const char* answer;
        int status;
    } table[] = {
        {"START=true", 0},    {"START=false", 1},   {"PARAMETERS=host:-30900", 2}, {"PREPARE=std", 1},
        {"START=cstring", 1}, {"PREPARE=false", 1}, {"FINISH=host:-128", 2},
    };
    const std::string image = Image();
    for (const auto& row : table) {
        EXPECT_EQ(Run({"edit", image, "-o", dir / "out.png"}, {row.answer}), row.status) << row.answer << "\n"
                                                                                         << messages;
    }
}

TEST_F(Bundle, TheBundleExportsTheEntryAlone)
{
    const std::string library = std::string(ORTH_TEST_FILTER_BUNDLE) + "/TestFilter.so";
    const std::string listing = dir / "symbols";
    const std::string command = "nm -D --defined-only '" + library + "' > '" + listing + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(listing);
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.rfind(' ');
        // With 64-bit addresses nm prints sixteen hex digits and a space, so the type letter
        // stands at index 17. Shorter lines count as a blank type and are skipped.
        const char type = line.size() > 17 ? line[17] : ' ';
        if (type == 'T' || type == 'D' || type == 'B' || type == 'R')
            names.push_back(line.substr(space + 1));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"EntryFI"}));
}

} // namespace
