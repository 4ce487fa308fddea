// An event script the plug-in cannot play stops marrowick-host before it reads its
// inputs or opens the dialog: the run ends at once, naming the script's line, with
// nothing written. On the desktop, a run that ends with keys or a button of the script's
// held down lets them go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "HostEditRun.h"

// After ours: Xlib's macros (None, Bool, ...) would rewrite our names.
#include <X11/Xlib.h>
#include <X11/keysym.h>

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

// The session cancelled by Escape on the desktop while the script holds Shift, a key and
// the left button down (a drag on the canvas): once the run has ended, the display has
// them up again, where they stayed down for whatever came next, the user's typing or the
// next run's keys and clicks, which then came with them.
TEST_F(ScriptCheckRun, OnTheDesktopARunEndedWithTheScriptsKeysAndButtonDownLetsThemGo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::string script = std::string(support::kFloor)
        + "down 700 400\ndrag 720 420\nmods shift\nkeydown a\nkey Escape\nwait 1\nkeyup a\nmods\nup 720 420\n";
    ASSERT_EQ(1, Run({"edit", "-o", dir / "out.png", "--script", Script("held.txt", script)}, desktop)) << messages;
    Display* x = XOpenDisplay(std::getenv("DISPLAY"));
    ASSERT_NE(x, nullptr);
    char keys[32] = {};
    XQueryKeymap(x, keys);
    const auto down = [&](KeySym sym) {
        const KeyCode code = XKeysymToKeycode(x, sym);
        return code && (keys[code / 8] & (1 << (code % 8)));
    };
    EXPECT_FALSE(down(XK_Shift_L)) << "Shift is held";
    EXPECT_FALSE(down(XK_a)) << "A is held";
    ::Window root = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rx, &ry, &wx, &wy, &mask);
    EXPECT_EQ(mask & Button1Mask, 0u) << "the left button is held";
    XCloseDisplay(x);
}

} // namespace
