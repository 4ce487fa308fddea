// The options bar's grid size set in marrowick-host edit by a press on the field's
// popup button, a drag along the popup's slider while the button is held and a release
// after the double-click time, headless and on the desktop: the floor's grid takes the
// dragged size, pixel for pixel of the slider, and the popup closes on the release.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FakeShellAccess.h"

namespace {

// The edit tool with the floor selected shows its grid size, 100, in the bar's first
// field, whose popup button is at (160, 23).
const std::string kFloorSelected = std::string(support::kFloorAndWall) + support::kSelectTheFloor;

// Pressed on the button, dragged onto the popup's slider and along it to x, held there
// past the double-click time, released there.
std::string PressDragTo(int x)
{
    const std::string at = std::to_string(x) + " 48\n";
    return "down 160 23\ndrag 100 48\nwait 0.3\ndrag " + at + "wait 0.4\nup " + at + "wait 0.3\n";
}

class GridSizePressDrag : public support::HostEditRun {
protected:
    // Runs the session to OK (the first Return enters the field the popup gave its value
    // to); the grid size of the floor's group it keeps.
    std::optional<double> StoredGridSize(const std::string& name, const std::string& steps,
                                         const std::vector<std::string>& display = {})
    {
        support::FakeShellAccess shell(1.0f);
        return KeptGridSize(name, kFloorSelected + steps + "key Return\nwait 0.2\nkey Return\n", display);
    }
    // The popup is open while the button is held and has closed after the release: the
    // bar's strip under the field shows it, then shows what it showed before the press.
    void ExpectThePopupClosesOnRelease(const std::vector<std::string>& display = {})
    {
        const std::string before = dir / "before.png", held = dir / "held.png", after = dir / "after.png";
        Run({"edit", "-o", dir / "shots.png", "--script",
             Script("shots.txt",
                    kFloorSelected + "screenshot " + before
                        + "\ndown 160 23\ndrag 100 48\nwait 0.3\ndrag 112 48\nwait 0.4\nscreenshot " + held
                        + "\nup 112 48\nwait 0.3\nscreenshot " + after + "\nkey Escape\n")},
            display);
        const Host::PngImage b = Host::ReadPng(before, Host::PngForm::kColor),
                             h = Host::ReadPng(held, Host::PngForm::kColor),
                             a = Host::ReadPng(after, Host::PngForm::kColor);
        ASSERT_GT(b.width, 0);
        ASSERT_GT(h.width, 0);
        ASSERT_GT(a.width, 0);
        // Left of the field's button and below the bar, where the popup opens.
        EXPECT_GT(support::Differing(b, h, 60, 44, 140, 52, false), 50) << "the popup is shown while held";
        EXPECT_EQ(support::Differing(b, a, 60, 44, 140, 52, false), 0) << "and gone after the release";
    }
};

TEST_F(GridSizePressDrag, ThePressThatOpensThePopupDragsItsSliderAndTheGridFollows)
{
    const std::optional<double> untouched = StoredGridSize("untouched", "");
    const std::optional<double> near = StoredGridSize("near", PressDragTo(102));
    const std::optional<double> far = StoredGridSize("far", PressDragTo(122));
    ASSERT_TRUE(untouched && near && far);
    EXPECT_DOUBLE_EQ(100, *untouched);
    EXPECT_GT(*near, *untouched + 300) << "dragged well to the right of the indicator";
    // 101 positions for sizes 1 to 1000: 20 pixels further is 20 x 9.99 larger, give or
    // take the field's rounding of each.
    EXPECT_NEAR(199.8, *far - *near, 1.0);
    ExpectThePopupClosesOnRelease();
}

TEST_F(GridSizePressDrag, OnTheDesktopThePressDragSetsTheGridSizeToo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::optional<double> near = StoredGridSize("near", PressDragTo(102), desktop);
    const std::optional<double> far = StoredGridSize("far", PressDragTo(122), desktop);
    ASSERT_TRUE(near && far);
    EXPECT_GT(*near, 400);
    EXPECT_NEAR(199.8, *far - *near, 1.0);
    ExpectThePopupClosesOnRelease(desktop);
}

} // namespace
