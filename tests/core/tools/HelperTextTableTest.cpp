/*
 * Pins down the mapping from help text numbers to resource keys, the default text for each tool,
 * and the lifetime of the current HelperText instance. The first two are plain lookups, checked at
 * their edges as well as inside. The last test has no help line alive and drives a tracker on a
 * real canvas view, to show that cursor feedback does not depend on one.
 */
#include "core/tools/HelperTextTable.h"
#include "core/tools/CanvasViewBase.h"
#include "core/tools/HelperText.h"
#include "core/tools/MoveSurfaceTracker.h"
#include "support/BoxBuilders.h"
#include "support/DocumentPlanes.h"
#include "support/FakeFrameworkView.h"
#include "support/RecordingCursors.h"
#include "support/RecordingHelperText.h"

#include <gtest/gtest.h>

#include <string>

namespace Tavolin::test {
namespace {

TEST(HelperTextTable, EveryValueHasItsKeyAndOnlyOneThroughThirtyThreeShowText)
{
    struct Case {
        int value;
        char const* text;
    } const cases[] = {
        {0, ""},
        {-1, ""},
        {34, ""},
        {1, "$$$/Orthelion/Tool/HelperText/arrow=Select, edit, move and resize planes."},
        {11, "$$$/Orthelion/Tool/HelperText/actions/select_surface=Click to select the plane."},
        {24,
         "$$$/Orthelion/Tool/HelperText/actions/creating_surface=Nodes may be repositioned by clicking on them.  "
         "Press Backspace or Delete to delete the last node."},
        {27, "$$$/Orthelion/Tool/HelperText/SurfaceMeasurement=Plane is ^0 by ^1."},
        {28, "$$$/Orthelion/Tool/HelperText/SurfaceAngle=Plane angle to parent ^0."},
        {33,
         "$$$/Orthelion/Tool/HelperText/actions/MoveEndPointMeasurement/mac=Shift+drag to constrain length. "
         "Cmd+drag to constrain angle. Opt+drag to constrain to current direction."},
    };
    // The result goes straight into a std::string, which must not be built from a null pointer, so
    // values outside 1 to 33 have to yield an empty string.
    for (Case const& c : cases)
        EXPECT_EQ(std::string(GetHelperTextKey(static_cast<EHelperText>(c.value))), c.text) << c.value;
    for (int v = 1; v <= 33; ++v) {
        std::string const key = GetHelperTextKey(static_cast<EHelperText>(v));
        EXPECT_EQ(key.rfind("$$$/Orthelion/Tool/HelperText/", 0), 0u) << v;
        EXPECT_NE(key.find('='), std::string::npos) << v;
    }
}

// Tool numbers 0 and 11 lie just outside the tools that have a text and must fall back to
// kHelpNone. The last checks compare with plain integers, so renumbering the texts fails here even
// when the names still match.
TEST(HelperTextTable, EachToolHasItsDefaultText)
{
    struct Case {
        int tool;
        EHelperText text;
    } const cases[] = {
        {1, kHelpEditPlaneTool}, {2, kHelpCreatePlaneTool}, {3, kHelpMarqueeTool}, {4, kHelpStampTool},
        {5, kHelpTransformTool}, {6, kHelpHandTool},        {7, kHelpZoomTool},    {8, kHelpEyedropperTool},
        {9, kHelpBrushTool},     {10, kHelpMeasureTool},    {0, kHelpNone},        {11, kHelpNone}};
    for (Case const& c : cases)
        EXPECT_EQ(DefaultHelpTextForTool(static_cast<ToolID>(c.tool)), c.text) << c.tool;
    // The numbers of the texts themselves, as the options bar's table gives them.
    EXPECT_EQ(DefaultHelpTextForTool(kToolTransform), 6);
    EXPECT_EQ(DefaultHelpTextForTool(kToolHand), 9);
    EXPECT_EQ(DefaultHelpTextForTool(kToolBrush), 5);
}

TEST(HelperText, GetIsNullWithoutALiveInstanceAndTrackersCopeWithThat)
{
    EXPECT_EQ(HelperText::Get(), nullptr);
    {
        RecordingHelperText first;
        EXPECT_EQ(HelperText::Get(), &first);
        {
            RecordingHelperText second;
            EXPECT_EQ(HelperText::Get(), &second);
        }
        // Destroying the newer instance does not bring back the older one, although first is still
        // alive: the current instance is simply gone.
        EXPECT_EQ(HelperText::Get(), nullptr);
    }
    EXPECT_EQ(HelperText::Get(), nullptr);

    // A canvas without a help line: a probe only sets the cursor.
    Document document;
    FakeFrameworkView fake(Point<int>(400, 300));
    CanvasViewBase view(&fake);
    fake.SetLayeredView(&view);
    view.ResizeDataSize(Point<int>(400, 300), false);
    view.SetZoom(1, Point<double>(200, 150));
    RecordingCursors cursors;
    support::DocumentPlanes planes(document);
    // The last two points are where opposite edges meet. The edge from (30, 250) through (330,
    // 230) falls 20 for every 300 across and so reaches (1530, 150).
    Surface* const plane =
        planes.Add(planes.NewGroup(),
                   PerspectiveBox(Point<double>(30, 250), Point<double>(330, 230), Point<double>(40, 50),
                                  Point<double>(1530, 150), Point<double>(130, -1750)));
    MoveSurfaceTracker probe(&document, plane, &view);
    // The point lies within the plane: at y 150 its left edge is at x 35 and its right edge near x
    // 322.
    probe.BeginTracking(kNoModifiers, Point<double>(150, 150), true);
    EXPECT_EQ(cursors.Last(), kMoveSurfaceCursor);
}

} // namespace
} // namespace Tavolin::test
