// An event script's screenshot, written by the product bundle's platform inside the
// host's run: it replaced IMAGE (or any other file the run reads or writes) and wrote
// through a link to whatever file the link led to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "CommandFixture.h"
#include "HostChild.h"
#include "HostFixtures.h"
#include "host/PngFile.h"

namespace {

using HostTest::ReadAll;

class ScreenshotRuns : public HostTest::HostCommands {
protected:
    void SetUp() override
    {
        HostCommands::SetUp();
        bundle = ORTH_ORTHELION_BUNDLE;
        // The plug-in keeps its options and its exports' temporaries out of the user's.
        Set("XDG_CONFIG_HOME", (dir / "config").c_str());
        Set("TMPDIR", dir.Path().c_str());
        Set("HOME", dir.Path().c_str());
#ifdef ORTH_HOST_LSAN_SUPPRESSIONS
        const std::string leaks = support::HostLeakOptions();
        Set("LSAN_OPTIONS", leaks.substr(std::strlen("LSAN_OPTIONS=")).c_str());
#endif
        in = Image(HostTest::Pattern(40, 30, 3, 8), "photo.png");
        out = dir / "out.png";
        std::ofstream(out, std::ios::binary) << Host::EncodePng(HostTest::Pattern(40, 30, 3, 8), {});
        mask = Image(HostTest::Pattern(40, 30, 1, 8), "mask.png");
    }
    // The script that takes a screenshot at PATH in its third line, then cancels.
    std::string ShotScript(const std::string& path)
    {
        const std::string script = dir / "shot.events";
        std::ofstream(script) << "window\nwait 0.2\nscreenshot " << path << "\nkey Escape\n";
        return script;
    }

    void ShootAtLinks(bool desktop);

    std::string in, out, mask;
};

// A screenshot of a file of the run stops the run as a script that cannot be played
// does, naming the line, before any input is read (the clipboard named is no PNG, and
// nothing says so); the files stay as they were.
TEST_F(ScreenshotRuns, AScreenshotOfAFileOfTheRunIsRefusedBeforeAnyInputIsRead)
{
    const std::string link = dir / "mask-link.png";
    ASSERT_EQ(symlink(mask.c_str(), link.c_str()), 0);
    const std::string junk = dir / "junk.png";
    std::ofstream(junk) << "no PNG";
    ASSERT_EQ(mkdir((dir / "sub").c_str(), 0700), 0);
    const std::string state = dir / "state/marrowick-host/state";
    const struct {
        std::string shot, what;
    } cases[] = {
        {in, "the image edited"},
        {dir / "sub/../photo.png", "the image edited"},
        {out, "the output"},
        {out + ".marrowick", "the sidecar of the output"},
        {in + ".marrowick", "the sidecar of the image edited"},
        {link, "the --selection image"},
        {mask, "the --selection image"}, // what the link leads to, which the run reads
        {junk, "the --clipboard image"},
        {state, "the host's state file"},
    };
    const std::string before[] = {ReadAll(in), ReadAll(out), ReadAll(mask)};
    for (const auto& c : cases) {
        const std::string script = ShotScript(c.shot);
        EXPECT_EQ(RunHost({"edit", in, "-o", out, "--selection", link, "--clipboard", junk, "--headless", "--script",
                           script}),
                  Host::kExitFailure)
            << c.shot;
        EXPECT_NE(programErr.find(script + ": event script line 3: screenshot \"" + c.shot + "\" would replace "
                                  + c.what + ": a screenshot goes to a file the run neither reads nor writes"),
                  std::string::npos)
            << programErr;
        EXPECT_EQ(programErr.find("not a PNG file"), std::string::npos) << programErr;
        EXPECT_EQ(ReadAll(in), before[0]);
        EXPECT_EQ(ReadAll(out), before[1]);
        EXPECT_EQ(ReadAll(mask), before[2]);
        struct stat st;
        EXPECT_EQ(lstat(link.c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
        EXPECT_NE(access((in + ".marrowick").c_str(), F_OK), 0);
        EXPECT_NE(access(state.c_str(), F_OK), 0);
    }
    // A name with a backslash, which the host's list escapes, is the same name to the player.
    const std::string odd = Image(HostTest::Pattern(40, 30, 3, 8), "back\\slash.png");
    EXPECT_EQ(RunHost({"edit", odd, "--headless", "--script", ShotScript(odd)}), Host::kExitFailure);
    EXPECT_NE(programErr.find("would replace the image edited"), std::string::npos) << programErr;
    // about reads its script and settings.
    const std::string script = ShotScript(dir / "shot.events");
    EXPECT_EQ(RunHost({"about", "--headless", "--script", script}), Host::kExitFailure);
    EXPECT_NE(programErr.find("would replace the --script file"), std::string::npos) << programErr;
}

// A screenshot at a link replaces the link: the file it led to (here IMAGE, and another
// of the user's) keeps its bytes, and no temporary is left beside it.
void ScreenshotRuns::ShootAtLinks(bool desktop)
{
    const std::string kept = dir / "kept.txt";
    std::ofstream(kept) << "the user's own file";
    const std::string toImage = dir / "shot-image.png", toKept = dir / "shot-kept.png";
    ASSERT_EQ(symlink(in.c_str(), toImage.c_str()), 0);
    ASSERT_EQ(symlink(kept.c_str(), toKept.c_str()), 0);
    const std::string image = ReadAll(in);
    const std::string script = dir / "shots.events";
    std::ofstream(script) << "window\nwait 0.5\nscreenshot " << toImage << "\nscreenshot " << toKept
                          << "\nkey Escape\n";
    std::vector<std::string> args = {"edit", in, "-o", out, "--script", script};
    if (!desktop)
        args.push_back("--headless");
    EXPECT_EQ(RunHost(args), Host::kExitCancelled) << programErr;
    for (const std::string& shot : {toImage, toKept}) {
        struct stat st;
        ASSERT_EQ(lstat(shot.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << shot << " is the screenshot, no longer a link";
        EXPECT_GT(Host::ReadPng(shot, Host::PngForm::kColor).width, 400) << shot;
    }
    EXPECT_EQ(ReadAll(in), image);
    EXPECT_EQ(ReadAll(kept), "the user's own file");
    for (const std::string& name : HostTest::Names(dir.Path()))
        EXPECT_EQ(name.find(".replacing-"), std::string::npos) << name;
    // Kept for a look beside the build's other desktop pictures.
    if (desktop)
        std::ofstream(std::string(ORTH_BUILD_DIR) + "/screenshot-at-link-desktop.png", std::ios::binary)
            << ReadAll(toKept);
}

TEST_F(ScreenshotRuns, AScreenshotAtALinkReplacesTheLink)
{
    ShootAtLinks(false);
}

TEST_F(ScreenshotRuns, OnTheDesktopAScreenshotAtALinkReplacesTheLink)
{
    const std::vector<std::string> desktop = support::DesktopRunEnvironment();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    for (const std::string& entry : desktop) {
        const std::size_t equals = entry.find('=');
        Set(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str());
    }
    ShootAtLinks(true);
}

} // namespace
