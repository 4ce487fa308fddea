// The plug-in's preferences through marrowick-host on an account whose configuration
// folder does not exist yet: the run makes it as the base-directory rules ask (0700)
// and keeps the options there, so that the next run opens with them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "HostEditRun.h"

namespace {

using support::HostEditRun;

// The options bar's grid size field, in window pixels.
std::vector<std::uint8_t> GridSizeField(const Host::PngImage& shot)
{
    std::vector<std::uint8_t> field;
    for (int y = 12; y < 36; ++y)
        for (int x = 108; x < 150; ++x) {
            const std::uint8_t* p = support::ShotPixel(shot, x, y);
            field.insert(field.end(), p, p + 3);
        }
    return field;
}

class PreferencesRun : public HostEditRun {};

TEST_F(PreferencesRun, AMissingConfigurationFolderIsMadeAndTheOptionsComeBackNextRun)
{
    const std::string config = dir / "config";
    struct stat st {};
    ASSERT_NE(::stat(config.c_str(), &st), 0) << "no configuration folder before the first run";
    const std::string first = dir / "first.png", next = dir / "next.png";
    // The usual umask, under which a folder made as any other would be readable by all.
    struct Umask {
        mode_t was = ::umask(022);
        ~Umask() { ::umask(was); }
    } umask;
    // The grid size set to 50, then the dialog cancelled: the options are kept anyway.
    ASSERT_EQ(1,
              Run({"edit", "--script",
                   Script("set.txt",
                          "window\nwait 0.3\nscreenshot " + first
                              + "\nclick 130 23\nwait 0.2\nmods command\nkey a\nmods\n"
                                "key 5\nkey 0\nkey Tab\nwait 0.3\nkey Escape\n")}))
        << messages;
    ASSERT_EQ(::stat(config.c_str(), &st), 0) << "the configuration folder was made";
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The folder the file is written to is made private too.
    const std::string settings = config + "/Velmora Marrowick ZR 2025 Settings";
    ASSERT_EQ(::stat(settings.c_str(), &st), 0) << settings;
    EXPECT_EQ(st.st_mode & 0777, 0700u) << settings;
    const std::string prefs = settings + "/Orthelion Prefs.twp";
    EXPECT_FALSE(support::ReadText(prefs).empty()) << prefs;

    ASSERT_EQ(1,
              Run({"edit", "--script", Script("show.txt", "window\nwait 0.3\nscreenshot " + next + "\nkey Escape\n")}))
        << messages;
    const Host::PngImage before = Host::ReadPng(first, Host::PngForm::kColor);
    const Host::PngImage after = Host::ReadPng(next, Host::PngForm::kColor);
    ASSERT_EQ(before.width, after.width);
    EXPECT_NE(GridSizeField(before), GridSizeField(after)) << "the next run shows the grid size kept, not the default";
}

} // namespace
