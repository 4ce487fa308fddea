// marrowick-host about on the product bundle: the about box opens, shows its picture
// and texts, and a click closes it; on the desktop back end (under a private X server)
// the display shows what the headless back end draws.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HostChild.h"
#include "ScratchFolder.h"
#include "host/PngFile.h"

namespace {

class AboutRun : public ::testing::Test {
protected:
    int Run(const std::string& script, const std::vector<std::string>& display = {})
    {
        std::vector<std::string> env = {"XDG_STATE_HOME=" + (dir / "state"),
                                        "XDG_DATA_HOME=" + (dir / "data"),
                                        "XDG_CONFIG_HOME=" + (dir / "config"),
                                        "HOME=" + dir.Path(),
                                        "TMPDIR=" + dir.Path(),
                                        support::HostLeakOptions()};
        env.insert(env.end(), display.begin(), display.end());
        std::vector<std::string> argv = {ORTH_HOST_PROGRAM,    "about", "--script", script, "--plugin",
                                         ORTH_ORTHELION_BUNDLE};
        if (display.empty())
            argv.push_back("--headless");
        return support::RunChild(argv, env, dir / "host.log", &messages);
    }
    // Shows the box, takes its picture and clicks on its body text to close it.
    std::string Script(const std::string& name, const std::string& shot)
    {
        const std::string path = dir / name;
        std::ofstream(path) << "window\nwait 0.5\nscreenshot " << shot << "\nclick 200 300\n";
        return path;
    }
    static unsigned Pixel(const Host::PngImage& p, int x, int y)
    {
        const std::size_t i = (std::size_t(y) * std::size_t(p.width) + std::size_t(x)) * p.channels;
        return unsigned(p.pixels[i]) << 16 | unsigned(p.pixels[i + 1]) << 8 | p.pixels[i + 2];
    }
    // Pixels of two pictures of one size further apart than text antialiasing makes them.
    static int Differing(const Host::PngImage& a, const Host::PngImage& b)
    {
        int differing = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const unsigned p = Pixel(a, x, y), q = Pixel(b, x, y);
                for (int shift : {0, 8, 16})
                    if (std::abs(int((p >> shift) & 255) - int((q >> shift) & 255)) > 48) {
                        ++differing;
                        break;
                    }
            }
        return differing;
    }

    ScratchFolder dir;
    std::string messages;
};

TEST_F(AboutRun, TheBoxShowsItsPictureAndTextsAndAClickClosesIt)
{
    const std::string shot = dir / "about.png";
    ASSERT_EQ(0, Run(Script("about.txt", shot))) << messages;
    const Host::PngImage box = Host::ReadPng(shot, Host::PngForm::kColor);
    ASSERT_EQ(box.width, 400);
    ASSERT_EQ(box.height, 350);
    // The picture: a dark sky at the top, the light band behind the texts.
    const unsigned sky = Pixel(box, 20, 10), band = Pixel(box, 20, 330);
    EXPECT_LT((sky >> 16) + ((sky >> 8) & 255) + (sky & 255), 3u * 90);
    EXPECT_GT((band >> 16) + ((band >> 8) & 255) + (band & 255), 3u * 200);
    // Dark text pixels on the band in the title's and the body's rectangles.
    int title = 0, body = 0;
    for (int y = 220; y < 342; ++y)
        for (int x = 13; x < 387; ++x) {
            const unsigned v = Pixel(box, x, y);
            if ((v >> 16) + ((v >> 8) & 255) + (v & 255) < 3u * 100)
                ++(y < 240 ? title : body);
        }
    EXPECT_GT(title, 100);
    EXPECT_GT(body, 300);
}

// Under a private X server (scripts/with-xvfb): the same box from the display.
TEST_F(AboutRun, OnTheDesktopTheDisplayShowsWhatTheHeadlessBackEndDraws)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        GTEST_SKIP() << "no display";
    const std::string headless = dir / "headless.png", desktop = dir / "desktop.png";
    ASSERT_EQ(0, Run(Script("h.txt", headless))) << messages;
    ASSERT_EQ(0, Run(Script("d.txt", desktop), support::DesktopRunEnvironment())) << messages;
    const Host::PngImage a = Host::ReadPng(headless, Host::PngForm::kColor);
    const Host::PngImage b = Host::ReadPng(desktop, Host::PngForm::kColor);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The same up to text antialiasing: no pixel further apart than that.
    EXPECT_EQ(Differing(a, b), 0);
}

// The box has no close box: the window manager's close request changes nothing, and a
// script that ends with the box open is told so by the box's name, the plug-in's.
TEST_F(AboutRun, ACloseRequestLeavesTheBoxWhichIsNamedAfterThePlugIn)
{
    const std::string path = dir / "close.txt";
    std::ofstream(path) << "window\nclose\nwait 0.3\n";
    EXPECT_EQ(1, Run(path)) << messages;
    EXPECT_NE(messages.find("The event script ended with the dialog \"Orthelion\" still open."), std::string::npos)
        << messages;
}

// Under the window manager: the box is named, offers neither a move, a size nor a close
// and has no frame (the Motif hints' functions and decorations both 0), keeps its size
// (equal minimum and maximum sizes), and stays through a close request until a click.
TEST_F(AboutRun, OnTheDesktopTheWindowManagerNeitherMovesSizesNorClosesTheBox)
{
    if (const std::string why = support::WhyNoWindowManager({"xdotool", "xprop"}); !why.empty())
        GTEST_SKIP() << why;
    const std::string hints = dir / "hints.txt", shot = dir / "about.png", path = dir / "close.txt";
    std::ofstream(path) << "window\nwait 1.5\nclose\nwait 0.5\nscreenshot " << shot << "\nclick 200 300\n";
    const std::string look = support::OnWindowNamed(
        "Orthelion", "xprop -id \"$w\" _MOTIF_WM_HINTS WM_NORMAL_HINTS WM_NAME > '" + hints + "'");
    int looked = -1;
    std::thread looker([&] { looked = std::system(look.c_str()); });
    const int status = Run(path, support::DesktopRunEnvironment());
    looker.join();
    ASSERT_EQ(0, status) << messages;
    ASSERT_EQ(0, looked) << "the window manager knows the box as Orthelion";
    const std::string said = support::ReadText(hints);
    EXPECT_NE(said.find("_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x0, 0x0,"), std::string::npos) << said;
    EXPECT_NE(said.find("minimum size: 400 by 350"), std::string::npos) << said;
    EXPECT_NE(said.find("maximum size: 400 by 350"), std::string::npos) << said;
    const Host::PngImage box = Host::ReadPng(shot, Host::PngForm::kColor);
    EXPECT_EQ(box.width, 400) << "the box was still there after the close request";
    EXPECT_EQ(box.height, 350);
    std::filesystem::copy_file(shot, std::string(ORTH_BUILD_DIR) + "/about-after-close.png",
                               std::filesystem::copy_options::overwrite_existing);
}

// Under the window manager: another client (xdotool) asks the box to take 800 x 600;
// the box, which cannot size, keeps 400 x 350 on the display and shows what the
// headless back end draws, its texts on its picture as before.
TEST_F(AboutRun, OnTheDesktopTheBoxKeepsItsSizeWhenAnotherClientAsksForAnother)
{
    if (const std::string why = support::WhyNoWindowManager({"xdotool"}); !why.empty())
        GTEST_SKIP() << why;
    const std::string headless = dir / "headless.png", desktop = dir / "desktop.png", geometry = dir / "geometry.txt";
    ASSERT_EQ(0, Run(Script("h.txt", headless))) << messages;
    const std::string path = dir / "sized.txt";
    std::ofstream(path) << "window\nwait 2.5\nscreenshot " << desktop << "\nclick 200 300\n";
    const std::string size = support::OnWindowNamed(
        "Orthelion",
        "sleep 0.5 && xdotool windowsize \"$w\" 800 600 && sleep 0.7 && xdotool getwindowgeometry --shell \"$w\" > '"
            + geometry + "'");
    int sized = -1;
    std::thread sizer([&] { sized = std::system(size.c_str()); });
    const int status = Run(path, support::DesktopRunEnvironment());
    sizer.join();
    ASSERT_EQ(0, status) << messages;
    ASSERT_EQ(0, sized) << "the box was asked for another size";
    const std::string where = support::ReadText(geometry);
    EXPECT_NE(where.find("WIDTH=400\n"), std::string::npos) << where;
    EXPECT_NE(where.find("HEIGHT=350\n"), std::string::npos) << where;
    const Host::PngImage a = Host::ReadPng(headless, Host::PngForm::kColor);
    const Host::PngImage b = Host::ReadPng(desktop, Host::PngForm::kColor);
    ASSERT_EQ(b.width, 400);
    ASSERT_EQ(b.height, 350);
    EXPECT_EQ(Differing(a, b), 0);
    std::filesystem::copy_file(desktop, std::string(ORTH_BUILD_DIR) + "/about-asked-to-size.png",
                               std::filesystem::copy_options::overwrite_existing);
}

} // namespace
