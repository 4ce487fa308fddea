// marrowick-host edit with Return 3D Layer on, driven by an event script: the plug-in
// writes the scene into its own folder of the user's private temporary folder, which
// earlier versions left open to every user. Whatever was planted there, a link, a FIFO,
// another user's file, the export neither follows, opens nor replaces it; and a failure
// that is a file's says the file's reason, not that the planes are wrong.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "HostEditRun.h"

namespace {

class Layer3DRun : public support::HostEditRun {
protected:
    // The plug-in's export folder of the run's private temporary folder (TMPDIR is the
    // scratch folder), as an earlier version left it: open to everyone.
    std::string OpenExportFolder()
    {
        const std::string base = dir / ("kalvex-" + std::to_string(::geteuid()));
        const std::string folder = base + "/_OT_EXPORT_TEMP_";
        EXPECT_EQ(::mkdir(base.c_str(), 0700), 0);
        EXPECT_EQ(::mkdir(folder.c_str(), 0777), 0);
        EXPECT_EQ(::chmod(folder.c_str(), 0777), 0);
        return folder;
    }
    // The plane a camera fits, Return 3D Layer from the flyout, then OK; with `then`, the
    // steps after the OK (the dialog goes on when the OK fails).
    std::string LayerScript(const std::string& then = "")
    {
        return Script("layer.txt",
                      std::string("window\nwait 0.3\n") + support::kCameraPlaneCorners
                          + "click 21 24\nwait 0.3\nclick 90 128\nwait 0.3\nkey Return\n" + then);
    }
};

mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode : 0;
}

// A host the export would block for ever is ended after this long.
const std::vector<std::string> kBounded = {"/usr/bin/timeout", "-s", "KILL", "90"};
// No file over 64 KiB: the scene and the exchange file are far smaller, a screenshot
// of an alert too, the floor's texture is not.
const std::vector<std::string> kFileSizeLimit = {"/usr/bin/prlimit", "--fsize=65536"};

// Links were followed, their targets written (or made); a FIFO blocked the run in open.
TEST_F(Layer3DRun, LinksAndAFifoInTheFolderAreReplacedNeitherFollowedNorOpened)
{
    const std::string folder = OpenExportFolder();
    const std::string notes = dir / "notes.txt", made = dir / "made-through-a-link.png";
    std::ofstream(notes) << "the user's notes";
    ASSERT_EQ(::symlink(notes.c_str(), (folder + "/temp.3ds").c_str()), 0);
    ASSERT_EQ(::symlink(made.c_str(), (folder + "/temp0.png").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder + "/temp.orx").c_str(), 0600), 0);

    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", LayerScript()}, {}, kBounded)) << messages;
    EXPECT_EQ(support::ReadText(notes), "the user's notes");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(made))) << "nothing made through the link";
    for (const char* name : {"temp.3ds", "temp.orx", "temp0.png"})
        EXPECT_TRUE(S_ISREG(ModeOf(folder + "/" + name))) << name << " is the export's own file now";
    EXPECT_EQ(ModeOf(folder) & 0777, 0700u) << "the folder is closed again";
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "out"), 1);
    EXPECT_GT(Host::ReadPng(out, Host::PngForm::kColor).width, 0);
}

// Each failure that is a file's gives the file's reason in the alert, keeps every entry
// planted in the folder as it was, and leaves the dialog to go on (here to Cancel).
TEST_F(Layer3DRun, AFailureOfAFileSaysTheFilesReasonAndReplacesNothing)
{
    constexpr uid_t kAnother = 4321;
    struct Case {
        const char* what;
        // Plants its entry in the folder; answers the entry's path.
        std::function<std::string(const std::string& folder, const std::string& notes)> plant;
        std::vector<std::string> through;
        const char* reason;
    };
    const Case cases[] = {
        {"another user's file",
         [](const std::string& folder, const std::string&) {
             const std::string file = folder + "/temp0.png";
             std::ofstream(file) << "another user's";
             EXPECT_EQ(::chown(file.c_str(), kAnother, kAnother), 0);
             return file;
         },
         {},
         "A write permissions error has occurred."},
        {"another user's link",
         [](const std::string& folder, const std::string& notes) {
             const std::string link = folder + "/temp.3ds";
             EXPECT_EQ(::symlink(notes.c_str(), link.c_str()), 0);
             EXPECT_EQ(::lchown(link.c_str(), kAnother, kAnother), 0);
             return link;
         },
         {},
         "A write permissions error has occurred."},
        {"a folder at a file's name",
         [](const std::string& folder, const std::string&) {
             const std::string sub = folder + "/temp.orx";
             EXPECT_EQ(::mkdir(sub.c_str(), 0700), 0);
             return sub;
         },
         {},
         "A file or directory already exists with the same name."},
        {"a file-size limit", [](const std::string&, const std::string&) { return std::string(); }, kFileSizeLimit,
         "The file would be larger than the file size limit allows."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool strangers = std::string(c.what).find("another") != std::string::npos;
        if (strangers && ::geteuid() != 0) {
            ADD_FAILURE() << "needs root, to give an entry to another user";
            continue;
        }
        std::filesystem::remove_all(dir / ("kalvex-" + std::to_string(::geteuid())));
        const std::string folder = OpenExportFolder();
        const std::string notes = dir / "notes.txt";
        std::ofstream(notes) << "the user's notes";
        const std::string planted = c.plant(folder, notes);
        struct stat before {};
        if (!planted.empty()) {
            ASSERT_EQ(::lstat(planted.c_str(), &before), 0);
        }
        std::vector<std::string> through = kBounded;
        through.insert(through.end(), c.through.begin(), c.through.end());

        const std::string out = dir / "out.png";
        EXPECT_EQ(1, Run({"edit", "-o", out, "--script", LayerScript("wait 0.3\nkey Escape\n")}, {}, through))
            << messages;
        EXPECT_NE(messages.find(std::string("Error: Cannot Export a Marrowick 3D Layer ") + c.reason),
                  std::string::npos)
            << messages;
        EXPECT_EQ(messages.find("Ensure all your planes"), std::string::npos) << messages;
        EXPECT_EQ(support::ReadText(notes), "the user's notes");
        if (!planted.empty()) {
            struct stat after {};
            ASSERT_EQ(::lstat(planted.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (S_ISREG(after.st_mode)) {
                EXPECT_TRUE(support::ReadText(planted) == "another user's") << "the planted file is as it was";
            }
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".replacing-"), std::string::npos)
                << "no temporary is left: " << entry.path();
        EXPECT_FALSE(std::filesystem::exists(out)) << "the dialog was cancelled after the alert";
        EXPECT_FALSE(std::filesystem::exists(dir / "out-3d.3ds"));
    }
}

// Under a private X server on which the dialog has its headless size: the alert of a 3D
// layer past the file-size limit stands over the dialog with that reason, Return (the
// pointer over it) answers it, and the dialog goes on to Cancel.
TEST_F(Layer3DRun, OnTheDesktopTheAlertOfAFileSizeLimitGivesThatReason)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    OpenExportFolder();
    const std::string shot = dir / "alert.png";
    std::vector<std::string> through = kBounded;
    through.insert(through.end(), kFileSizeLimit.begin(), kFileSizeLimit.end());
    EXPECT_EQ(1,
              Run({"edit", "-o", dir / "out.png", "--script",
                   LayerScript("wait 0.5\nscreenshot " + shot + "\nmove 200 60\nkey Return\nwait 0.3\nkey Escape\n")},
                  desktop, through))
        << messages;
    const Host::PngImage alert = Host::ReadPng(shot, Host::PngForm::kColor);
    EXPECT_EQ(alert.width, 420) << "the alert, not the dialog, was in front";
    // Its critical look: the red square at the top left.
    const std::uint8_t* red = support::ShotPixel(alert, 40, 40);
    EXPECT_GT(int(red[0]), 150);
    EXPECT_LT(int(red[1]), 80);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

} // namespace
