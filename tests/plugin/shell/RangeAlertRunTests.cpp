// The options bar's range alert in marrowick-host edit, as a user meets it: 5000 typed
// into the Grid Size field (1 to 1000) and entered. The alert's text breaks its line
// where the framework's text has a carriage return, after "is": headless in the text the
// run prints, on the desktop in the alert's window. Command-1 typed over the alert leaves
// the dialog's zoom as it was, and once the alert is answered the dialog has the keys
// again: Escape cancels it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostEditRun.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"

namespace {

const char* const kMessage = "A value between 1 and 1000 is\nrequired. Closest value inserted.";

// The field given 5000, entered; ALERT stands for the steps while the alert is up (the
// desktop's, where it waits for its answer; headless it has answered itself).
std::string Session(const std::string& before, const std::string& alert, const std::string& after)
{
    return "window\nwait 0.5\nscreenshot " + before
        + "\nclick 125 23\nwait 0.2\nmods command\nkey a\nmods\nkey 5\nkey 0\nkey 0\nkey 0\nkey Return\nwait 1\n"
        + alert + "wait 1\nscreenshot " + after + "\nkey Escape\n";
}

// The canvas: right of the tool set, under the options bar, above the zoom strip.
int CanvasDiffering(const Host::PngImage& a, const Host::PngImage& b)
{
    return support::Differing(a, b, 50, 46, 1426, 793, false);
}

class RangeAlertRun : public support::HostEditRun {};

TEST_F(RangeAlertRun, TheAlertsTextBreaksItsLineAtTheCarriageReturn)
{
    EXPECT_EQ(1,
              Run({"edit", "-o", dir / "out.png", "--script",
                   Script("range.txt", Session(dir / "before.png", "", dir / "after.png"))}))
        << messages;
    EXPECT_NE(messages.find(kMessage), std::string::npos) << messages;
    EXPECT_EQ(messages.find('\r'), std::string::npos) << "no carriage return reaches the terminal";
}

TEST_F(RangeAlertRun, OnTheDesktopTheAlertShowsTwoLinesAndTheDialogHasTheKeysAgain)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::string before = dir / "before.png", after = dir / "after.png", alert = dir / "alert.png";
    EXPECT_EQ(1,
              Run({"edit", "-o", dir / "out.png", "--script",
                   Script("range.txt",
                          Session(before, "screenshot " + alert + "\nmods command\nkey 1\nmods\nwait 0.3\nkey Return\n",
                                  after))},
                  desktop, {"/usr/bin/timeout", "-s", "KILL", "120"}))
        << "a dialog without the keys never ends: " << messages;
    // The alert's text column (right of its icon): rows with dark ink, in bands of rows
    // that lie close together.
    const Host::PngImage shot = Host::ReadPng(alert, Host::PngForm::kColor);
    ASSERT_GT(shot.width, 0) << "the alert was the front window";
    struct Band {
        int top, bottom, right;
    };
    std::vector<Band> bands;
    for (int y = 0; y + 48 < shot.height; ++y)
        for (int x = 84; x < 404 && x < shot.width; ++x) {
            const std::uint8_t* p = support::ShotPixel(shot, x, y);
            if (p[0] >= 100 || p[1] >= 100 || p[2] >= 100)
                continue;
            if (bands.empty() || y > bands.back().bottom + 3)
                bands.push_back({y, y, x});
            bands.back().bottom = y;
            bands.back().right = std::max(bands.back().right, x);
        }
    ASSERT_EQ(bands.size(), 2u) << "two lines";
    // The first line ends with "is", where the text's carriage return stands: short of
    // what the line would hold with "required." (so the break is not the wrap's).
    const auto font = Native::Font::BoldSystemFontOfSize(Native::Font::SystemFontSize());
    const double upToTheBreak = Native::GraphicsContext::TextSize("A value between 1 and 1000 is", *font).width;
    const double withTheNextWord =
        Native::GraphicsContext::TextSize("A value between 1 and 1000 is required.", *font).width;
    ASSERT_LT(withTheNextWord, 320) << "the next word would fit on the line";
    EXPECT_NEAR(bands[0].right + 1 - 84, upToTheBreak, 3);
    // Command-1 over the alert left the zoom; the dialog took Escape after it.
    EXPECT_EQ(
        CanvasDiffering(Host::ReadPng(before, Host::PngForm::kColor), Host::ReadPng(after, Host::PngForm::kColor)), 0);
}

} // namespace
