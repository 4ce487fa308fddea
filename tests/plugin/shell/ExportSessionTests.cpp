// marrowick-host edit on the room, driven by an event script whose save-panel steps
// answer the exports' panels: Command-E exports DXF under a bare name, which lands in
// the image's folder with the extension added; Command-Shift-E exports 3DS to an
// absolute path; the flyout's last export writes the exchange file. On the desktop
// back end (under a private X server) the panels are the toolkit's file chooser, and
// the same script writes the same files byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "HostChild.h"
#include "ScratchFolder.h"
#include "host/PngFile.h"

namespace {

class ExportSession : public ::testing::Test {
protected:
    int Run(const std::string& out, const std::string& scriptName, const std::vector<std::string>& display = {})
    {
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"), "XDG_DATA_HOME=" + (dir / "data"),
                                        "XDG_CONFIG_HOME=" + (dir / "config"), "HOME=" + dir.Path(),
                                        "TMPDIR=" + dir.Path()};
        env.insert(env.end(), display.begin(), display.end());
        env.push_back(support::HostLeakOptions());
        const std::string script = dir / scriptName;
        std::ofstream(script) << Script(out);
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM, "edit", "-o",       dir / "edited.png",
                                         "--script",        script, "--plugin", ORTH_ORTHELION_BUNDLE};
        if (display.empty())
            argv.push_back("--headless");
        return support::RunChild(argv, env, dir / "host.log", &messages);
    }
    // The floor plane from four corners (the room at 74.3 %), then the three exports.
    static std::string Script(const std::string& out)
    {
        return "window\nwait 0.3\nkey c\n"
               "click 553 509\nwait 0.6\nclick 924 509\nwait 0.6\n"
               "click 1240 761\nwait 0.6\nclick 237 761\nwait 0.6\n"
               "mods command\nkey e\nmods\n"
               "save-panel save plan\nwait 0.3\n"
               "mods command shift\nkey e\nmods\n"
               "save-panel save "
            + out
            + "/scene\nwait 0.3\n"
              // The flyout's "Export for ... (.orx)", the tenth line of its menu.
              "click 21 24\nwait 0.3\nclick 90 200\nwait 1\n"
              "screenshot "
            + out
            + "/panel.png\n"
              "save-panel save "
            + out + "/exchange.orx\nwait 0.3\nkey Return\n";
    }
    std::string Folder(const std::string& name)
    {
        const std::string path = dir / name;
        ::mkdir(path.c_str(), 0700);
        return path;
    }

    ScratchFolder dir;
    std::string messages;
};

const char* const kSceneFiles[] = {"scene.3ds", "scene.orx", "scene0.png", "exchange.3ds", "exchange.orx"};

TEST_F(ExportSession, ScriptedPanelsExportDXFThreeDSAndTheExchangeFileWhereTheyWereAnswered)
{
    const std::string out = Folder("out");
    ASSERT_EQ(0, Run(out, "headless.txt")) << messages;
    // A bare name lies in the folder of the image being edited, never the working folder.
    const std::string dxf = support::ReadText(dir / "data/marrowick-host/plan.dxf");
    ASSERT_GE(dxf.size(), 4u) << "plan.dxf beside the room";
    EXPECT_EQ(dxf.substr(dxf.size() - 4), "EOF\n");
    EXPECT_NE(dxf.find("3DFACE"), std::string::npos) << "the floor plane's face";
    for (const char* name : {"scene.3ds", "exchange.3ds"}) {
        const std::string scene = support::ReadText(out + "/" + name);
        ASSERT_GE(scene.size(), 6u) << name;
        EXPECT_EQ(0x4D, static_cast<unsigned char>(scene[0])) << name;
        EXPECT_EQ(0x4D, static_cast<unsigned char>(scene[1])) << name;
    }
    for (const char* name : {"scene.orx", "exchange.orx"}) {
        const std::string exchange = support::ReadText(out + "/" + name);
        ASSERT_FALSE(exchange.empty()) << name;
        EXPECT_EQ(exchange[0], '<') << name;
    }
    const Host::PngImage texture = Host::ReadPng(out + "/scene0.png", Host::PngForm::kColor);
    EXPECT_GT(texture.width, 0);
}

TEST_F(ExportSession, OnTheDesktopTheChoosersTakeTheSameStepsAndTheFilesAreTheSame)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    const std::string headless = Folder("headless"), desktop = Folder("desktop");
    ASSERT_EQ(0, Run(headless, "headless.txt")) << messages;
    const std::string headlessDxf = support::ReadText(dir / "data/marrowick-host/plan.dxf");
    ::unlink((dir / "data/marrowick-host/plan.dxf").c_str());
    ASSERT_EQ(0,
              Run(desktop, "desktop.txt",
                  {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
                   "NO_AT_BRIDGE=1"}))
        << messages;
    EXPECT_EQ(support::ReadText(dir / "data/marrowick-host/plan.dxf"), headlessDxf);
    for (const char* name : kSceneFiles) {
        const std::string file = support::ReadText(desktop + "/" + name);
        EXPECT_FALSE(file.empty()) << name;
        EXPECT_EQ(file, support::ReadText(headless + "/" + name)) << name;
    }
    // The screenshot step shows the open chooser, the front window then.
    const Host::PngImage chooser = Host::ReadPng(desktop + "/panel.png", Host::PngForm::kColor);
    const Host::PngImage dialog = Host::ReadPng(headless + "/panel.png", Host::PngForm::kColor);
    EXPECT_GT(chooser.width, 400);
    EXPECT_GT(chooser.height, 300);
    EXPECT_NE(chooser.width, dialog.width) << "headless, the dialog behind the panel";
}

} // namespace
