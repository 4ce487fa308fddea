// What marrowick-host edit says, headless, when a run cannot go on: an event script that
// ends while the dialog is still open, and a Return 3D Layer whose export folder is
// blocked, each in plain words with the documented exit status 1.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "HostEditRun.h"

namespace {

class PlainMessages : public support::HostEditRun {};

TEST_F(PlainMessages, AScriptThatEndsWithTheDialogOpenSaysSo)
{
    EXPECT_EQ(1, Run({"edit", "-o", dir / "out.png", "--script", Script("s.txt", "window\nwait 1\n")})) << messages;
    EXPECT_NE(messages.find("Error: The event script ended with the dialog \"Orthelion\" still open.\n"),
              std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("could not be completed"), std::string::npos) << messages;
}

// A file where the user's private temporary folder, which holds the run's temporary
// items and in them the 3D layer's export folder, belongs: the run with Return 3D Layer
// on says that the folder is not one, naming it and how to mend it.
TEST_F(PlainMessages, AnExportFolderBlockedByAFileIsReportedWithItsRemedy)
{
    const std::string temporary = dir / ("kalvex-" + std::to_string(::geteuid()));
    std::ofstream(temporary) << "in the way";
    const std::string script = std::string("window\nwait 0.3\n") + support::kCameraPlaneCorners
        + "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\nkey Return\nwait 0.5\nkey Escape\n";
    EXPECT_EQ(1, Run({"edit", "-o", dir / "out.png", "--script", Script("blocked.txt", script)})) << messages;
    EXPECT_NE(messages.find("Error: " + temporary
                            + ": refused as this user's private temporary folder, it is not a folder: remove it or "
                              "move it away"),
              std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("unknown operating system error"), std::string::npos) << messages;
}

} // namespace
