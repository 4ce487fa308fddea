// The tool buttons' tips in marrowick-host edit, headless and on the desktop: with a
// plane in the room every tool but transform is able, and the pointer resting on its
// button shows a tip under it, as wide as its text, which a click on the button or a
// key takes away at once, and a modifier key leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HostEditRun.h"

namespace {

// The palette's buttons in the layout's order, one cell of 25 a button from the
// window's top at 45, their middles at x 22.
struct Button {
    const char* tool;
    const char* tip;
    bool able; // with planes and no floating selection
};
const Button kButtons[] = {
    {"arrow", "Edit Plane Tool (V)", true},
    {"create", "Create Plane Tool (C)", true},
    {"marquee", "Marquee Tool (M)", true},
    {"stamp", "Clone Stamp Tool (S)", true},
    {"brush", "Brush Tool (B)", true},
    {"transform", "Transform Tool (T)", false},
    {"eyedropper", "Eyedropper Tool (I)", true},
    {"measure", "Measure Tool (R)", true},
    {"hand", "Hand Tool (H)", true},
    {"zoom", "Zoom Tool (Z)", true},
};
constexpr int kButtonX = 22;
int ButtonY(std::size_t i)
{
    return 57 + 25 * int(i);
}

// The tip's pale yellow, opaque or at its opacity over the dialog's grey.
bool TipColoured(const std::uint8_t* p)
{
    return p[0] >= 230 && p[1] >= 220 && p[1] <= 250 && p[2] >= 165 && p[2] <= 205;
}

// The columns of tip colour in the band under a button: how many, from the first to
// the last; 0 when there is none.
int TipWidthUnder(const Host::PngImage& shot, int buttonY)
{
    int first = -1, last = -1;
    for (int x = 0; x < std::min(shot.width, 400); ++x)
        for (int y = buttonY + 8; y < std::min(shot.height, buttonY + 50); ++y)
            if (TipColoured(support::ShotPixel(shot, x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

class ToolTipRun : public support::HostEditRun {
protected:
    // Rests on each button, then clicks it; the tip widths under the buttons at rest and
    // after the click.
    void Hover(const std::vector<std::string>& display, std::vector<int>& resting, std::vector<int>& clicked)
    {
        std::string steps = support::kFloorAndWall;
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            const std::string x = std::to_string(kButtonX), y = std::to_string(ButtonY(i));
            const std::string x1 = std::to_string(kButtonX + 1), y1 = std::to_string(ButtonY(i) + 1);
            steps += "move 400 400\nwait 0.3\nmove " + x + " " + y + "\nmove " + x1 + " " + y1 + "\nwait 1.5\n"
                + "screenshot DIR/rest" + std::to_string(i) + ".png\n";
            if (kButtons[i].able)
                steps += "click " + x1 + " " + y1 + "\nwait 0.2\nscreenshot DIR/clicked" + std::to_string(i) + ".png\n";
        }
        // On the hand button again: Shift pressed and let go, then a key that does nothing here.
        const std::string hand = std::to_string(ButtonY(8));
        steps += "move 400 400\nwait 0.3\nmove 22 " + hand + "\nmove 23 " + hand + "\nwait 1.5\n"
            + "mods shift\nwait 0.2\nmods\nwait 0.2\nscreenshot DIR/shifted.png\n"
            + "key F5\nwait 0.2\nscreenshot DIR/typed.png\n";
        steps += "move 400 400\nkey Return\n";
        ASSERT_EQ(0, Run({"edit", "-o", dir / "out.png", "--script", Script("tips.txt", steps)}, display)) << messages;
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            const std::string n = std::to_string(i);
            resting.push_back(
                TipWidthUnder(Host::ReadPng(dir / ("rest" + n + ".png"), Host::PngForm::kColor), ButtonY(i)));
            clicked.push_back(kButtons[i].able ? TipWidthUnder(
                                  Host::ReadPng(dir / ("clicked" + n + ".png"), Host::PngForm::kColor), ButtonY(i))
                                               : 0);
        }
        shifted = TipWidthUnder(Host::ReadPng(dir / "shifted.png", Host::PngForm::kColor), ButtonY(8));
        typed = TipWidthUnder(Host::ReadPng(dir / "typed.png", Host::PngForm::kColor), ButtonY(8));
    }
    void Check(const std::vector<std::string>& display)
    {
        std::vector<int> resting, clicked;
        Hover(display, resting, clicked);
        ASSERT_EQ(std::size(kButtons), resting.size());
        for (std::size_t i = 0; i < std::size(kButtons); ++i) {
            SCOPED_TRACE(kButtons[i].tool);
            if (kButtons[i].able) {
                // About 6 points a character and 12 of margin.
                const int text = int(std::string(kButtons[i].tip).size());
                EXPECT_GT(resting[i], text * 4) << "a tip under the button";
                EXPECT_LT(resting[i], text * 9 + 12);
            } else {
                EXPECT_EQ(0, resting[i]) << "a disabled button's parent has no tip";
            }
            EXPECT_EQ(0, clicked[i]) << "the click takes the tip away";
        }
        // The longest text gives a wider tip than the shortest.
        EXPECT_GT(resting[1], resting[8] + 30) << "Create Plane Tool (C) against Hand Tool (H)";
        EXPECT_EQ(resting[8], shifted) << "a modifier change leaves the tip";
        EXPECT_EQ(0, typed) << "a key takes it away";
    }
    int shifted = -1, typed = -1;
};

TEST_F(ToolTipRun, EachAbleToolButtonShowsItsTipAtRestAndAClickTakesItAway)
{
    Check({});
}

TEST_F(ToolTipRun, OnTheDesktopEachAbleToolButtonShowsItsTipToo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    Check(desktop);
}

} // namespace
