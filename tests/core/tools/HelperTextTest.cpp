/*
 * Exercises the help line through a recording subclass that keeps what it is told to show, and its
 * link with the cursors. A tracking text lies over a default text; clearing it brings the default
 * back, and setting the arrow cursor clears it too.
 */
#include "core/tools/PlatformCursors.h"
#include "support/RecordingCursors.h"
#include "support/RecordingHelperText.h"

#include <gtest/gtest.h>

namespace Tavolin::test {
namespace {

// A text without parameters is dropped when it is already showing, but one with parameters may
// carry new numbers and goes through each time: one entry plus two makes three.
TEST(HelperText, RepeatedTrackingTextShowsOnceButParametersEveryTime)
{
    RecordingHelperText help;
    ASSERT_EQ(HelperText::Get(), &help);
    help.SetTrackingHelpText(kHelpStretchSurface, nullptr);
    help.SetTrackingHelpText(kHelpStretchSurface, nullptr);
    std::list<std::wstring> const size{L"3", L"4"};
    help.SetTrackingHelpText(kHelpSurfaceMeasurement, &size);
    help.SetTrackingHelpText(kHelpSurfaceMeasurement, &size);
    ASSERT_EQ(help.shown.size(), 3u);
    EXPECT_EQ(help.shown[0].value, kHelpStretchSurface);
    EXPECT_FALSE(help.shown[0].hasParameters);
    EXPECT_EQ(help.shown[2].parameters, size);
}

TEST(HelperText, DefaultAndClearingShowOnlyChanges)
{
    RecordingHelperText help;
    help.ClearTrackingHelpText(); // nothing tracked
    help.SetDefaultHelpText(kHelpHandTool);
    help.SetTrackingHelpText(kHelpMoveSurface, nullptr);
    // Neither this call nor the second clearing below changes what is shown, so the three entries
    // are the default, the tracking text and the default again.
    help.SetDefaultHelpText(kHelpHandTool); // same default, even over a tracking text
    help.ClearTrackingHelpText();
    help.ClearTrackingHelpText();
    ASSERT_EQ(help.shown.size(), 3u);
    EXPECT_EQ(help.shown[0].value, kHelpHandTool);
    EXPECT_EQ(help.shown[1].value, kHelpMoveSurface);
    EXPECT_EQ(help.shown[2].value, kHelpHandTool);
    EXPECT_EQ(help.GetCurrentHelpText(), kHelpHandTool);
}

TEST(PlatformCursors, ArrowClearsTheTrackingTextAndUnknownIdsDoNothing)
{
    RecordingHelperText help;
    RecordingCursors cursors;
    help.SetTrackingHelpText(kHelpSelectSurface, nullptr);
    PlatformCursors::SetCursor(kHandCursor);
    EXPECT_EQ(help.GetCurrentHelpText(), kHelpSelectSurface);
    PlatformCursors::SetCursor(kArrowCursor);
    EXPECT_EQ(help.GetCurrentHelpText(), kHelpNone);
    // Ids without a cursor must leave no record, so the list below holds just the hand and the
    // arrow.
    PlatformCursors::SetCursor(static_cast<ECursorID>(999));
    PlatformCursors::SetCursor(static_cast<ECursorID>(1036));
    EXPECT_EQ(cursors.shown, (std::vector<ECursorID>{kHandCursor, kArrowCursor}));
    {
        // The wait cursor lasts as long as the returned object, so it has to be kept in a variable
        // until the block ends.
        auto wait = PlatformCursors::GetWaitCursorContext();
        EXPECT_EQ(cursors.waitCursorsAlive, 1);
    }
    EXPECT_EQ(cursors.waitCursorsAlive, 0);
}

} // namespace
} // namespace Tavolin::test
