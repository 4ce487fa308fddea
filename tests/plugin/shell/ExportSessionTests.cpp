// marrowick-host edit on the room, driven by an event script whose save-panel steps
// answer the exports' panels: Command-E exports DXF under a bare name, which lands in
// the image's folder with the extension added; Command-Shift-E exports 3DS to an
// absolute path; the flyout's last export writes the exchange file. On the desktop
// back end (under a private X server) the panels are the toolkit's file chooser, and
// the same script writes the same files byte for byte.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HostChild.h"
#include "ScratchFolder.h"
#include "host/PngFile.h"

namespace {

// The floor plane from four corners, the room at 74.3 %.
const std::string kFloor = "window\nwait 0.3\nkey c\n"
                           "click 553 509\nwait 0.6\nclick 924 509\nwait 0.6\n"
                           "click 1240 761\nwait 0.6\nclick 237 761\nwait 0.6\n";

class ExportSession : public ::testing::Test {
protected:
    int Run(const std::string& out, const std::string& scriptName, const std::vector<std::string>& display = {})
    {
        return RunScript(scriptName, Script(out), display);
    }
    int RunScript(const std::string& scriptName, const std::string& text, const std::vector<std::string>& display = {},
                  const std::vector<std::string>& runAs = {})
    {
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"), "XDG_DATA_HOME=" + (dir / "data"),
                                        "XDG_CONFIG_HOME=" + (dir / "config"), "HOME=" + dir.Path(),
                                        "TMPDIR=" + dir.Path()};
        env.insert(env.end(), display.begin(), display.end());
        env.push_back(support::HostLeakOptions());
        const std::string script = dir / scriptName;
        std::ofstream(script) << text;
        std::vector<std::string> argv = runAs;
        for (const std::string& arg :
             {std::string(ORTH_HOST_PROGRAM), std::string("edit"), std::string("-o"), dir / "edited.png",
              std::string("--script"), script, std::string("--plugin"), std::string(ORTH_ORTHELION_BUNDLE)})
            argv.push_back(arg);
        if (display.empty())
            argv.push_back("--headless");
        return support::RunChild(argv, env, dir / "host.log", &messages);
    }
    // The floor plane from four corners (the room at 74.3 %), then the three exports.
    static std::string Script(const std::string& out)
    {
        return kFloor
            + "mods command\nkey e\nmods\n"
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

// A floor, a wall torn off its far side, then DXF to OUT/x and 3DS to OUT/y; the
// dialog is cancelled, so that the host itself writes nothing.
std::string FloorWallAndExports(const std::string& out)
{
    return "window\nwait 0.3\n"
           "move 600 500\nclick 600 500\nmove 900 470\nclick 900 470\n"
           "move 1100 700\nclick 1100 700\nmove 450 740\nclick 450 740\nwait 0.3\n"
           "mods command\nmove 750 485\nwait 0.2\ndown 750 485\n"
           "drag 750 460\ndrag 750 430\ndrag 750 400\ndrag 750 350\ndrag 750 300\nup 750 300\nmods\nwait 0.3\n"
           "mods command\nkey e\nmods\nsave-panel save "
        + out
        + "/x\nwait 0.3\n"
          "mods command shift\nkey e\nmods\nsave-panel save "
        + out + "/y.3ds\nwait 1\nkey Escape\n";
}

// The files in a folder, with their inode numbers.
std::map<std::string, ino_t> Inodes(const std::string& folder)
{
    std::map<std::string, ino_t> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) == 0)
            found[e.path().filename().string()] = st.st_ino;
    }
    return found;
}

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

// Exports over earlier files keep their modes and take along the temporaries a killed
// export left; an export past the file-size limit says so and leaves every earlier file
// of the set as it was, the scene, the exchange file and the textures alike.
TEST_F(ExportSession, AnExportSetChangesAsAWholeKeepsTheModesAndSaysWhyItFailed)
{
    const std::string out = Folder("out");
    const std::vector<std::string> files = {"x.dxf", "y.3ds", "y.orx", "y0.png", "y1.png"};
    for (const std::string& name : files) {
        std::ofstream(out + "/" + name) << "earlier";
        ::chmod((out + "/" + name).c_str(), 0600);
    }
    // What an export killed while it wrote its first texture leaves beside it.
    const std::string killed = out + "/.y0.png.replacing-4000000-Ab12Cd";
    std::ofstream(killed) << std::string(100000, 'k');
    ASSERT_EQ(1, RunScript("exports.txt", FloorWallAndExports(out))) << messages;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        EXPECT_NE(support::ReadText(out + "/" + name), "earlier");
        struct stat st {};
        ASSERT_EQ(::stat((out + "/" + name).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "a replaced file keeps its mode";
    }
    EXPECT_EQ(Inodes(out).size(), files.size()) << "the killed export's temporary is gone";
    EXPECT_GT(Host::ReadPng(out + "/y1.png", Host::PngForm::kColor).width, 0) << "the wall's texture";

    // The same exports again, with no file allowed over 16 KiB: the DXF and the scene
    // are small enough, the textures are not.
    const std::map<std::string, ino_t> before = Inodes(out);
    std::map<std::string, std::string> contents;
    for (const std::string& name : files)
        contents[name] = support::ReadText(out + "/" + name);
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    struct rlimit small = saved;
    small.rlim_cur = 16384;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int status = RunScript("again.txt", FloorWallAndExports(out));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(1, status) << messages;
    // The limit, not the disk, which has room.
    EXPECT_NE(messages.find("The file would be larger than the file size limit allows."), std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("The disk is full."), std::string::npos) << messages;
    EXPECT_NE(Inodes(out).at("x.dxf"), before.at("x.dxf")) << "the DXF, a set of its own, was written";
    std::map<std::string, ino_t> after = Inodes(out);
    after.erase("x.dxf");
    std::map<std::string, ino_t> scene = before;
    scene.erase("x.dxf");
    EXPECT_EQ(after, scene) << "no file of the scene was replaced, and no temporary is left";
    for (const char* name : {"y.3ds", "y.orx", "y0.png", "y1.png"})
        EXPECT_EQ(support::ReadText(out + "/" + name), contents[name]) << name;
}

// The 3DS export (Command-Shift-E) under NAME in OUT, and the panel's answer; then the
// exchange file's (the flyout's last export).
std::string SceneExport(const std::string& out, const std::string& name)
{
    return "mods command shift\nkey e\nmods\nsave-panel save " + out + "/" + name + "\nwait 0.3\n";
}
std::string ExchangeExport(const std::string& out, const std::string& name)
{
    return "click 21 24\nwait 0.3\nclick 90 200\nwait 1\nsave-panel save " + out + "/" + name + "\nwait 0.3\n";
}

// A texture's name is five characters of the export's and an index: "scenery" writes
// scene0.png, which the export "scene" wrote before it. The panel asked only about the
// file chosen, and the other export's texture was replaced without a word; now its
// question names every file the choice would replace, and a choice that replaces
// nothing asks nothing. (Headless, the question takes its default answer, Replace.)
TEST_F(ExportSession, TheReplaceQuestionNamesEveryFileTheExportWouldReplace)
{
    const std::string out = Folder("out");
    ASSERT_EQ(1,
              RunScript("exports.txt",
                        kFloor + SceneExport(out, "scene") + SceneExport(out, "scenery")
                            + ExchangeExport(out, "scene.orx") + SceneExport(out, "other") + "key Escape\n"))
        << messages;
    const std::string asked = "“scene0.png” already exists. Do you want to replace it? Saving “scenery.3ds” "
                              "writes a file of this name in the folder too. Replacing it will overwrite its contents.";
    EXPECT_NE(messages.find(asked), std::string::npos) << messages;
    const std::string all = "“scene.orx”, “scene.3ds” and “scene0.png” already exist. Do you want to replace them? "
                            "Saving “scene.orx” writes files of these names in the folder.";
    EXPECT_NE(messages.find(all), std::string::npos) << messages;
    EXPECT_EQ(messages.find("already exist", messages.find(all) + all.size()), std::string::npos)
        << "the export \"other\" replaces nothing and asks nothing: " << messages;
    EXPECT_EQ(messages.find("“scene.3ds” already exists"), std::string::npos)
        << "the first export asked nothing, the second only of the texture" << messages;
    for (const char* name :
         {"scene.3ds", "scene.orx", "scene0.png", "scenery.3ds", "scenery.orx", "other.3ds", "other.orx", "other0.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(out + "/" + name)) << name;
}

// On the desktop the question is a window over the toolkit's chooser: declined
// (Escape), it replaces nothing, and the panel asks again for another name.
TEST_F(ExportSession, OnTheDesktopDecliningTheQuestionReplacesNothingAndThePanelAsksAgain)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    const std::string out = Folder("out");
    ASSERT_EQ(1, RunScript("first.txt", kFloor + SceneExport(out, "scene") + "key Escape\n")) << messages;
    const std::map<std::string, ino_t> first = Inodes(out);
    ASSERT_EQ(first.count("scene0.png"), 1u);
    const std::string declined = "mods command shift\nkey e\nmods\nsave-panel save " + out
        + "/scenery\nwait 1\nscreenshot " + out + "/question.png\nmove 200 60\nkey Escape\nwait 0.5\n"
        + "save-panel save " + out + "/fresh\nwait 0.5\nkey Escape\n";
    ASSERT_EQ(1,
              RunScript("declined.txt", kFloor + declined,
                        {std::string("DISPLAY=") + display, "ORTHELION_DISPLAY=desktop", "GDK_CORE_DEVICE_EVENTS=1",
                         "NO_AT_BRIDGE=1"}))
        << messages;
    const Host::PngImage question = Host::ReadPng(out + "/question.png", Host::PngForm::kColor);
    EXPECT_EQ(question.width, 420) << "the question, not the chooser or the dialog, was in front";
    std::map<std::string, ino_t> after = Inodes(out);
    after.erase("question.png");
    for (const char* name : {"fresh.3ds", "fresh.orx", "fresh0.png"})
        EXPECT_EQ(after.erase(name), 1u) << name << ", of the name given when the panel asked again";
    EXPECT_EQ(after, first) << "the declined name wrote nothing, and scene0.png is the first export's";
}

// A file that no one may rename or replace until the guard ends.
class Immutable {
public:
    explicit Immutable(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
        int flags = 0;
        set_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0
            && (flags |= FS_IMMUTABLE_FL, ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0);
    }
    ~Immutable()
    {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            (void)::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    bool Set() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

// Where the system refuses a second link to an old file (another user's, which the one
// exporting may not write, under protected hard links), an export whose last file
// cannot take its name still puts back every earlier file it had replaced.
TEST_F(ExportSession, AFailedSetPutsBackOldFilesThatCannotBeLinked)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to run the host as one user over another's files";
    if (support::ReadText("/proc/sys/fs/protected_hardlinks").substr(0, 1) != "1"
        || ::access("/usr/bin/setpriv", X_OK) != 0)
        GTEST_SKIP() << "no protected hard links, or no setpriv";
    constexpr uid_t kRunner = 65534, kOwner = 4321;
    const std::string out = Folder("out");
    const std::vector<std::string> names = {"y.3ds", "y.orx", "y0.png", "y1.png"};
    ASSERT_EQ(::chown(dir.Path().c_str(), kRunner, kRunner), 0);
    ASSERT_EQ(::chown(out.c_str(), kRunner, kRunner), 0);
    for (const std::string& name : names) {
        std::ofstream(out + "/" + name) << "earlier " << name;
        ASSERT_EQ(::chown((out + "/" + name).c_str(), kOwner, kOwner), 0);
        ASSERT_EQ(::chmod((out + "/" + name).c_str(), 0644), 0);
    }
    // The last texture of the set cannot be replaced.
    Immutable last(out + "/y1.png");
    if (!last.Set())
        GTEST_SKIP() << "the file system keeps no immutable flag";
    const std::map<std::string, ino_t> before = Inodes(out);

    const std::string runner = std::to_string(kRunner);
    EXPECT_EQ(1,
              RunScript("exports.txt", FloorWallAndExports(out), {},
                        {"/usr/bin/setpriv", "--reuid=" + runner, "--regid=" + runner, "--clear-groups"}))
        << messages;
    EXPECT_NE(messages.find("A write permissions error has occurred."), std::string::npos) << messages;
    std::map<std::string, ino_t> after = Inodes(out);
    EXPECT_EQ(after.erase("x.dxf"), 1u) << "the DXF, a set of its own, was written";
    EXPECT_EQ(after, before) << "every earlier file is back under its name, and no temporary is left";
    for (const std::string& name : names)
        EXPECT_EQ(support::ReadText(out + "/" + name), "earlier " + name) << name;
}

} // namespace
