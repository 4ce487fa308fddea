/*
 * Sends letter keys and tool double clicks to a PlaneCanvas and checks what they do to the current
 * tool, the zoom and the planes. Key reports whether the press was taken, and a press that is not
 * taken has to leave the tool alone. Double clicks arrive as broadcasts from the document data:
 * zoom and hand change only the view, while create-plane adds a plane as an undoable step.
 */
#include "core/tools/ToolKeysLayer.h"
#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "support/BoxBuilders.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

namespace Tavolin::test {
namespace {

TEST(ToolKeysLayer, LettersSelectToolsFromTheMapOfADocumentWithOrWithoutPlanes)
{
    struct Case {
        char key;
        ToolID withPlanes;
        ToolID withoutPlanes; // kNoTool: not taken
    } const cases[] = {
        {'V', kToolEditPlane, kNoTool},
        {'C', kToolCreatePlane, kToolCreatePlane},
        {'M', kToolMarquee, kNoTool},
        {'S', kToolCloneStamp, kNoTool},
        {'B', kToolBrush, kNoTool},
        {'T', kToolTransform, kNoTool},
        {'I', kToolEyedropper, kToolEyedropper},
        {'R', kToolMeasure, kNoTool},
        {'Z', kToolZoom, kToolZoom},
        {'H', kToolHand, kToolHand},
        {'A', kNoTool, kNoTool},
        {'E', kNoTool, kNoTool},
    };
    for (bool planes : {true, false}) {
        for (Case const& c : cases) {
            SCOPED_TRACE(testing::Message() << c.key << (planes ? " with planes" : " without planes"));
            // A new canvas for each of the 24 combinations keeps a tool chosen by one key from
            // hiding a failure of the next.
            PlaneCanvas canvas;
            if (planes)
                canvas.Add(PerspectiveBox(Point<double>(300, 500), Point<double>(600, 480), Point<double>(310, 300),
                                          Point<double>(1800, 400), Point<double>(400, -1500)));
            ToolID const expected = planes ? c.withPlanes : c.withoutPlanes;
            // The starting tool must differ from the expected one, or a key that did nothing would
            // pass. For 'I' the start is the hand, for the rest the eyedropper.
            ToolID const before = expected == kToolEyedropper ? kToolHand : kToolEyedropper;
            canvas.Data().SetCurTool(before);
            EXPECT_EQ(canvas.Key(c.key), expected != kNoTool);
            EXPECT_EQ(canvas.Data().GetCurTool(), expected != kNoTool ? expected : before);
        }
    }
}

TEST(ToolKeysLayer, CommandOnlySelectsTheTransformToolAndOtherModifiersAndRepeatsAreNotTaken)
{
    PlaneCanvas canvas;
    canvas.Add(PerspectiveBox(Point<double>(300, 500), Point<double>(600, 480), Point<double>(310, 300),
                              Point<double>(1800, 400), Point<double>(400, -1500)));
    EXPECT_TRUE(canvas.Key('T', kCommandKey));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolTransform);
    // With a plane present, plain 'V' and 'C' would be taken, so these refusals come from the
    // modifier or the event type alone. The last check shows that none of them switched the tool
    // in passing.
    EXPECT_FALSE(canvas.Key('V', kCommandKey));
    EXPECT_FALSE(canvas.Key('C', kShiftKey));
    EXPECT_FALSE(canvas.Key('C', kOptionKey));
    EXPECT_FALSE(canvas.Key('C', kNoModifiers, KeyEvent::kKeyRepeat));
    EXPECT_FALSE(canvas.Key('C', kNoModifiers, KeyEvent::kKeyUp));
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolTransform);
}

TEST(ToolKeysLayer, DoubleClickingTheZoomAndHandToolsShowsTheImageWholeOrAtFullSize)
{
    PlaneCanvas canvas(Point<int>(4000, 3000), Point<int>(800, 600));
    // Starts off centre and at another zoom, so that both the full size and the move to the
    // image's middle, (2000, 1500), become visible.
    canvas.view.SetZoom(0.5, Point<double>(100, 100));
    canvas.Data().BroadcastToolDblClick(kToolZoom);
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 1.0);
    Rect<double> const port = canvas.fake.ViewPortDataArea();
    EXPECT_NEAR(port.x + port.width / 2, 2000, 1);
    EXPECT_NEAR(port.y + port.height / 2, 1500, 1);

    canvas.Data().BroadcastToolDblClick(kToolHand);
    // The pane's height of 600 less 4 units, over the image height of 3000, gives about 0.1987.
    // The width would allow 796 / 4000 = 0.199, so the height decides.
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 596.0 / 3000);
    // A tool without a double-click action keeps the zoom just set.
    canvas.Data().BroadcastToolDblClick(kToolMarquee);
    EXPECT_DOUBLE_EQ(canvas.view.GetZoomFactor().x, 596.0 / 3000);
    EXPECT_EQ(canvas.Undoer().Count(), 0u);
}

TEST(ToolKeysLayer, DoubleClickingTheCreatePlaneToolLaysAPlaneOverTheWholeImage)
{
    PlaneCanvas canvas(Point<int>(1200, 800), Point<int>(1000, 700));
    canvas.Data().SetCurTool(kToolCreatePlane);
    canvas.Data().BroadcastToolDblClick(kToolCreatePlane);
    ASSERT_EQ(canvas.Planes().size(), 1u);
    Surface* const plane = *canvas.Planes().begin();
    Box<double> const b = plane->GetSurfaceBox().GetBox();
    std::vector<Point<double>> corners{b.c0, b.c1, b.c2, b.c3};
    for (Point<double> const expected :
         {Point<double>(0, 0), Point<double>(1200, 0), Point<double>(1200, 800), Point<double>(0, 800)}) {
        // Corners are matched in any order. The 0.3 leaves room for the quarter unit by which a
        // box pushes parallel edges apart.
        bool found = false;
        for (Point<double> const& c : corners)
            found = found || (std::abs(c.x - expected.x) < 0.3 && std::abs(c.y - expected.y) < 0.3);
        EXPECT_TRUE(found) << expected.x << ", " << expected.y;
    }
    EXPECT_TRUE(plane->GetSurfaceBox().IsValid());
    EXPECT_EQ(canvas.Undoer().Count(), 1u);
    EXPECT_EQ(canvas.Data().GetCurTool(), kToolEditPlane);
    canvas.Undoer().Undo();
    EXPECT_TRUE(canvas.Planes().empty());
}

TEST(ToolKeysLayer, AnEmptyImageGetsNoWholeImagePlane)
{
    // An image of 0 by 0 would give a plane whose corners coincide. The double click has to add
    // neither a plane nor an empty undo step.
    PlaneCanvas canvas(Point<int>(0, 0), Point<int>(400, 300));
    canvas.Data().BroadcastToolDblClick(kToolCreatePlane);
    EXPECT_TRUE(canvas.Planes().empty());
    EXPECT_EQ(canvas.Undoer().Count(), 0u);
}

} // namespace
} // namespace Tavolin::test
