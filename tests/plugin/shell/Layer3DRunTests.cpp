// marrowick-host edit with Return 3D Layer on, driven by an event script: the plug-in
// writes the scene into its own folder of the run's own temporary items, in the user's
// private temporary folder. Whatever was planted in the folder earlier versions shared,
// open to every user (a link, a FIFO, another user's file), the export neither follows,
// opens, replaces nor minds it; a killed run's temporary items go with the next run; and
// a failure that is a file's says the file's reason, not that the planes are wrong.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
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
    // The user's private temporary folder of the runs (TMPDIR is the scratch folder).
    std::string PrivateFolder() const { return dir / ("kalvex-" + std::to_string(::geteuid())); }
    // The export folder all runs of earlier versions shared, as they left it: open to
    // everyone.
    std::string OpenExportFolder()
    {
        const std::string folder = PrivateFolder() + "/_OT_EXPORT_TEMP_";
        EXPECT_EQ(::mkdir(PrivateFolder().c_str(), 0700), 0);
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
// of an alert too, the floor's texture is not. A soft limit: the plug-in meets it, while
// a hard one below the edited image would have the host refuse the run before the dialog.
const std::vector<std::string> kFileSizeLimit = {"/usr/bin/prlimit", "--fsize=65536:unlimited"};

// Links there were followed, their targets written (or made); a FIFO blocked the run in
// open; another user's file or link, or a folder at a file's name, failed the layer.
// Now none of it is the run's: it stays as it was and the layer is made all the same.
TEST_F(Layer3DRun, WhatIsPlantedInTheFolderEarlierVersionsSharedIsLeftAlone)
{
    constexpr uid_t kAnother = 4321;
    const std::string folder = OpenExportFolder();
    const std::string notes = dir / "notes.txt", made = dir / "made-through-a-link.png";
    std::ofstream(notes) << "the user's notes";
    ASSERT_EQ(::symlink(notes.c_str(), (folder + "/temp.3ds").c_str()), 0);
    ASSERT_EQ(::symlink(made.c_str(), (folder + "/temp0.png").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder + "/temp.orx").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((folder + "/temp1.png").c_str(), 0700), 0);
    std::vector<std::string> planted = {"temp.3ds", "temp0.png", "temp.orx", "temp1.png"};
    if (::geteuid() == 0) {
        std::ofstream(folder + "/temp2.png") << "another user's";
        ASSERT_EQ(::chown((folder + "/temp2.png").c_str(), kAnother, kAnother), 0);
        ASSERT_EQ(::lchown((folder + "/temp.3ds").c_str(), kAnother, kAnother), 0);
        planted.push_back("temp2.png");
    }
    std::vector<struct stat> before(planted.size());
    for (std::size_t i = 0; i < planted.size(); ++i)
        ASSERT_EQ(::lstat((folder + "/" + planted[i]).c_str(), &before[i]), 0) << planted[i];

    const std::string out = dir / "out.png";
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", LayerScript()}, {}, kBounded)) << messages;
    EXPECT_EQ(support::ReadText(notes), "the user's notes");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(made))) << "nothing made through the link";
    for (std::size_t i = 0; i < planted.size(); ++i) {
        struct stat after {};
        ASSERT_EQ(::lstat((folder + "/" + planted[i]).c_str(), &after), 0) << planted[i];
        EXPECT_EQ(after.st_ino, before[i].st_ino) << planted[i];
        EXPECT_EQ(after.st_uid, before[i].st_uid) << planted[i];
        EXPECT_EQ(after.st_mode, before[i].st_mode) << planted[i];
    }
    if (::geteuid() == 0) {
        EXPECT_EQ(support::ReadText(folder + "/temp2.png"), "another user's");
    }
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "out"), 1);
    EXPECT_GT(Host::ReadPng(out, Host::PngForm::kColor).width, 0);
}

// A killed run leaves its temporary items (their lock free, whatever its process id):
// the next run removes them, links there removed, never followed, while those of a run
// still alive (the lock held) stay.
TEST_F(Layer3DRun, AKilledRunsTemporaryItemsGoWithTheNextRunALiveOnesStay)
{
    ASSERT_EQ(::mkdir(PrivateFolder().c_str(), 0700), 0);
    const std::string killed = PrivateFolder() + "/.TemporaryItems.run-4000000-Ab12Cd";
    const std::string live = PrivateFolder() + "/.TemporaryItems.run-4000001-Ef34Gh";
    const std::string notes = dir / "notes.txt";
    std::ofstream(notes) << "the user's notes";
    for (const std::string& folder : {killed, live}) {
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir((folder + "/_OT_EXPORT_TEMP_").c_str(), 0700), 0);
        std::ofstream(folder + "/_OT_EXPORT_TEMP_/temp.3ds") << "a scene";
        ASSERT_EQ(::symlink(notes.c_str(), (folder + "/_OT_EXPORT_TEMP_/temp0.png").c_str()), 0);
    }
    const int held = ::open(live.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_EQ(0, Run({"edit", "-o", dir / "out.png", "--script", LayerScript()}, {}, kBounded)) << messages;
    EXPECT_EQ(ModeOf(killed), 0u) << "the killed run's temporary items went";
    EXPECT_EQ(support::ReadText(notes), "the user's notes");
    EXPECT_EQ(support::RunFoldersIn(dir.Path()), std::vector<std::string>{live}) << "only the live run's stay";
    EXPECT_EQ(support::ReadText(live + "/_OT_EXPORT_TEMP_/temp.3ds"), "a scene");
    ::close(held);
    std::filesystem::remove_all(live);
    EXPECT_EQ(support::ExpectThe3DLayerBeside(dir.Path(), "out"), 1);
}

// The user's private temporary folder another user's (made 0700 or 0777 before this user
// ran), a link or a file: the alert of a run with Return 3D Layer (of any run that needs
// the folder, for its swap files or its temporary items) said only "A write permissions
// error has occurred." It names the folder and how to mend it, as the host's refusals of
// its private folder do, and what is at the folder's name stays as it is.
TEST_F(Layer3DRun, APrivateTemporaryFolderThatIsRefusedIsNamedWithTheRemedy)
{
    const std::string folder = PrivateFolder(), elsewhere = dir / "elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    struct Case {
        const char* what;
        bool needsRoot;
        std::string says;
        void (*make)(const std::string& folder, const std::string& elsewhere);
    };
    const Case cases[] = {
        {"another user's, 0700", true, "it is another user's (user 4321)",
         [](const std::string& f, const std::string&) {
             ASSERT_EQ(::mkdir(f.c_str(), 0700), 0);
             ASSERT_EQ(::chown(f.c_str(), 4321, 4321), 0);
         }},
        {"another user's, 0777", true, "it is another user's (user 4321)",
         [](const std::string& f, const std::string&) {
             ASSERT_EQ(::mkdir(f.c_str(), 0700), 0);
             ASSERT_EQ(::chmod(f.c_str(), 0777), 0);
             ASSERT_EQ(::chown(f.c_str(), 4321, 4321), 0);
         }},
        {"a link", false, "it is a symbolic link",
         [](const std::string& f, const std::string& e) { ASSERT_EQ(::symlink(e.c_str(), f.c_str()), 0); }},
        {"a file", false, "it is not a folder",
         [](const std::string& f, const std::string&) { std::ofstream(f) << ""; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && ::geteuid() != 0)
            continue;
        std::filesystem::remove_all(folder);
        c.make(folder, elsewhere);
        struct stat before {};
        ASSERT_EQ(::lstat(folder.c_str(), &before), 0);
        const std::string out = dir / "out.png";
        EXPECT_EQ(1, Run({"edit", "-o", out, "--script", LayerScript("wait 0.3\nkey Escape\n")}, {}, kBounded))
            << messages;
        EXPECT_NE(messages.find("Error: " + folder + ": refused as this user's private temporary folder, " + c.says
                                + ": remove it or move it away (in a folder such as /tmp only its owner or an "
                                  "administrator may), or set TMPDIR to a folder of this user's own"),
                  std::string::npos)
            << messages;
        EXPECT_EQ(messages.find("write permissions error"), std::string::npos) << messages;
        struct stat after {};
        ASSERT_EQ(::lstat(folder.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_TRUE(std::filesystem::is_empty(elsewhere)) << "nothing made through the link";
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    std::filesystem::remove_all(folder);
}

// A failure that is a file's gives the file's reason in the alert, and leaves the dialog
// to go on (here to Cancel): past the file-size limit, nothing of the layer is copied
// and no temporary is left.
TEST_F(Layer3DRun, AFailureOfAFileSaysTheFilesReason)
{
    std::vector<std::string> through = kBounded;
    through.insert(through.end(), kFileSizeLimit.begin(), kFileSizeLimit.end());
    const std::string out = dir / "out.png";
    EXPECT_EQ(1, Run({"edit", "-o", out, "--script", LayerScript("wait 0.3\nkey Escape\n")}, {}, through)) << messages;
    EXPECT_NE(messages.find("Error: Cannot Export a Marrowick 3D Layer The file would be larger than the file size "
                            "limit allows."),
              std::string::npos)
        << messages;
    EXPECT_EQ(messages.find("Ensure all your planes"), std::string::npos) << messages;
    EXPECT_EQ(support::RunFoldersIn(dir.Path()), std::vector<std::string>{}) << "nor its temporary items";
    EXPECT_FALSE(std::filesystem::exists(out)) << "the dialog was cancelled after the alert";
    EXPECT_FALSE(std::filesystem::exists(dir / "out-3d.3ds"));
}

// Under a private X server on which the dialog has its headless size: the alert of a 3D
// layer past the file-size limit stands over the dialog with that reason, Return (the
// pointer over it) answers it, and the dialog goes on to Cancel.
TEST_F(Layer3DRun, OnTheDesktopTheAlertOfAFileSizeLimitGivesThatReason)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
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
