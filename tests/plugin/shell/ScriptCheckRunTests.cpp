// An event script the plug-in cannot play stops marrowick-host before it reads its
// inputs or opens the dialog: the run ends at once, naming the script's line, with
// nothing written.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "HostEditRun.h"

namespace {

class ScriptCheckRun : public support::HostEditRun {};

TEST_F(ScriptCheckRun, ABadStepStopsTheRunBeforeTheInputsAreRead)
{
    // Not a PNG: read first, it would be the run's error.
    const std::string image = dir / "image.png";
    std::ofstream(image) << "not a picture";
    const std::string out = dir / "out.png";
    struct Case {
        std::string script, says;
    };
    const Case cases[] = {
        {"window\nwait 0.3\nfrobnicate 3\n", "event script line 3: unknown step \"frobnicate\""},
        {"window\ncolor-panel choose 1 2 300\n", "event script line 2: red, green and blue from 0 to 255"},
        // The script's bytes are shown, not sent to the terminal.
        {"window\n\x1b[2J\n", "event script line 2: unknown step \"\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        const std::string script = Script("bad.txt", c.script);
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"edit", image, "-o", out}, std::vector<std::string>{"edit", "-o", out},
              std::vector<std::string>{"about"}}) {
            std::vector<std::string> run = args;
            run.insert(run.end(), {"--script", script});
            EXPECT_EQ(3, Run(run)) << messages;
            EXPECT_NE(messages.find("marrowick-host: " + script + ": " + c.says), std::string::npos) << messages;
            EXPECT_EQ(messages.find("not a PNG"), std::string::npos) << messages;
            EXPECT_EQ(messages.find('\x1b'), std::string::npos) << messages;
        }
    }
    EXPECT_FALSE(std::ifstream(out).good()) << "nothing written";
}

} // namespace
