/*
 * Tests how SurfacesTool reacts to a press: which tracker it hands the drag to, or which action it
 * performs at once. A table of cases runs against a fresh Scene each time: the test selects
 * planes, sets the tool, computes the position and calls BeginTracking. It then compares the kind
 * of delegate and the first cursor and runs the case's own check on the scene. Two plain tests
 * cover the scene's own make-up, pending corners and a drag without a delegate.
 */
#include "core/tools/SurfacesTool.h"
#include "core/model/LineGeometry.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/CreateSurfaceTracker.h"
#include "core/tools/EditSurfaceTracker.h"
#include "core/tools/MoveSurfaceTracker.h"
#include "core/tools/ResizeSurfaceTracker.h"
#include "core/tools/RotateSurfaceTracker.h"
#include "core/tools/TearOffSurfaceTool.h"
#include "support/BoxBuilders.h"
#include "support/PlaneCanvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Tavolin::test {
namespace {

// A plane in two-point perspective with its origin corner region at o.
SurfaceBox PerspectiveAt(Point<double> o)
{
    return PerspectiveBox(o + Point<double>(0, 200), o + Point<double>(300, 180), o + Point<double>(10, 0),
                          o + Point<double>(1500, 100), o + Point<double>(100, -1800));
}

// Rays 1 and 5 converge, 7 and 3 stand upright: a group without a valid
// projection.
SurfaceBox OnePointAt(Point<double> o)
{
    // With o = (0, 0): c0 = (0, 200), c2 = (0, 0) and va = (1200, 120), so c1 lies a quarter of
    // the way to va, at (300, 180).
    Point<double> const c0 = o + Point<double>(0, 200);
    Point<double> const c2 = o;
    Point<double> const va = o + Point<double>(1200, 120);
    Point<double> const c1 = c0 + (va - c0) * 0.25;
    // Goes a quarter of a unit past c1 along the edge from c0 and keeps the x part: 300 + 300 *
    // 0.25 / 300.67, about 300.25.
    double const x3 = c1.x + (c1 - c0).x * (0.25 / PointDistance(c0, c1));
    // Finds the point with that x on the line from c2 to va, here about (300.25, 30.02). The
    // corner therefore lies on ray 5, and the side from c1 up to it is very nearly vertical.
    Point<double> const c3 = c2 + (va - c2) * ((x3 - c2.x) / (va.x - c2.x));
    // The two upright rays are given another corner as their second point, where the converging
    // ones are given va.
    return SurfaceBox(VanishRay(c0, va, false, kVP0, VanishRay::kRay1),
                      VanishRay(c2, va, false, kVP0, VanishRay::kRay5), VanishRay(c0, c2, true, kVP1, VanishRay::kRay7),
                      VanishRay(c1, c3, true, kVP1, VanishRay::kRay3));
}

// Four groups side by side: a single plane (constraint 0), a root with a
// child at a right angle (constraint 1), a root with two children (2), and a
// single plane whose group has no valid projection.
struct Scene {
    Scene()
    {
        // The groups stand far enough apart for a press in one not to meet another.
        single = canvas.Add(PerspectiveAt(Point<double>(-500, 300)));
        root = canvas.Add(PerspectiveAt(Point<double>(300, 300)));
        child = canvas.TearOff(root, SurfaceGeometry::kStretch1, Point<double>(0, 40));
        crowded = canvas.Add(PerspectiveAt(Point<double>(1000, 300)));
        canvas.TearOff(crowded, SurfaceGeometry::kStretch1, Point<double>(0, 40));
        canvas.TearOff(crowded, SurfaceGeometry::kStretch3, Point<double>(40, 0));
        flat = canvas.Add(OnePointAt(Point<double>(300, 900)));
        // New planes arrive selected, so the selection is cleared to let each case choose its own.
        canvas.Planes().DeselectAll();
        // From here on an undo count of 0 means that the case itself recorded nothing.
        canvas.Undoer().Reset();
        canvas.Data().SetCurTool(kToolEditPlane);
        // The recorders are emptied last, so nothing shown during the set-up is taken for a
        // reaction to the press.
        canvas.cursors.shown.clear();
        canvas.help.shown.clear();
    }

    // The mean of the four corners, which lies inside any convex box whatever the order of its
    // corners.
    static Point<double> Inside(Surface const* plane)
    {
        Box<double> const b = plane->GetSurfaceBox().GetBox();
        return Point<double>((b.c0.x + b.c1.x + b.c2.x + b.c3.x) / 4, (b.c0.y + b.c1.y + b.c2.y + b.c3.y) / 4);
    }

    PlaneCanvas canvas;
    Surface* single = nullptr;
    Surface* root = nullptr;
    Surface* child = nullptr;
    Surface* crowded = nullptr;
    Surface* flat = nullptr;
};

// Names a selection instead of pointing at planes, because the table is built before any Scene
// exists.
enum Selection { kNone, kSingle, kRoot, kChild, kCrowded, kFlat, kSingleAndRoot };

struct Case {
    char const* name;
    Selection selected;
    // A function for the same reason: the position depends on planes that are created when the
    // case runs.
    std::function<Point<double>(Scene const&)> at;
    ToolID tool;
    EKeyModifiers modifiers;
    // Passed to BeginTracking as its last argument. A probe asks what a press would do, and the
    // rows that check the scene after one expect it unchanged.
    bool probe;
    char const* delegate;
    int cursor; // 0: none shown
    std::function<void(Scene const&)> check;
};

// Turns the delegate's type into the word used in the table. The first cast that succeeds decides,
// so a tracker derived from one tested earlier would get the earlier name. No case expects
// "other", so an unlisted type makes its case fail.
std::string DelegateName(Tracker const* t)
{
    if (t == nullptr)
        return "none";
    if (dynamic_cast<CreateSurfaceTracker const*>(t))
        return "create";
    if (dynamic_cast<MoveSurfaceTracker const*>(t))
        return "move";
    if (dynamic_cast<ResizeSurfaceTracker const*>(t))
        return "resize";
    if (dynamic_cast<RotateSurfaceTracker const*>(t))
        return "rotate";
    if (dynamic_cast<EditSurfaceTracker const*>(t))
        return "edit";
    if (dynamic_cast<TearOffSurfaceTool const*>(t))
        return "tear off";
    return "other";
}

Point<double> Node(Surface const* plane, SurfaceGeometry::EditNode node)
{
    return PlaneCanvas::NodePosition(plane, node);
}

// Must miss every plane, or the cases on empty canvas would test a hit instead; flat begins
// further down, at y = 900.
auto const kEmpty = [](Scene const&) { return Point<double>(450, 780); };
auto const kInSingle = [](Scene const& s) { return Scene::Inside(s.single); };
auto const kInChild = [](Scene const& s) { return Scene::Inside(s.child); };
auto const kInRoot = [](Scene const& s) { return Scene::Inside(s.root); };
auto const kInCrowded = [](Scene const& s) { return Scene::Inside(s.crowded); };

void Nothing(Scene const&) {}

// Walks over all planes, so a wrongly selected one fails as well as a missing one. With a null
// plane nothing matches, and every plane has to be unselected.
void OnlySelected(Scene const& s, Surface const* plane)
{
    for (Surface* p : s.canvas.Planes())
        EXPECT_EQ(p->selected, p == plane) << "plane at " << Scene::Inside(p).x;
}

void NoneSelected(Scene const& s)
{
    OnlySelected(s, nullptr);
}

// Needs the position functions above to be initialised first, which their order in the file
// ensures. The three corner rows without modifiers follow the group's constraint: 0 (single) and 1
// (root) allow the edit, 2 (crowded) refuses it. Several rows pair a probe with a click at the
// same place, such as Command and Option inside a child: the click makes it the root, the probe
// leaves the group alone.
std::vector<Case> const kCases = {
    {"probe over an unselected plane", kNone, kInSingle, kToolEditPlane, kNoModifiers, true, "none",
     kSelectSurfaceCursor,
     [](Scene const& s) {
         // Looks at the latest help message, since the test empties the cursor record but not this
         // one after setting the tool.
         EXPECT_EQ(s.canvas.help.shown.back().value, kHelpSelectSurface);
         NoneSelected(s);
     }},
    {"click selects a single-plane group and moves it", kRoot, kInSingle, kToolEditPlane, kNoModifiers, false, "move",
     kArrowCursor, [](Scene const& s) { OnlySelected(s, s.single); }},
    {"shift click adds to the selection", kRoot, kInSingle, kToolEditPlane, kShiftKey, false, "move", kArrowCursor,
     [](Scene const& s) {
         EXPECT_TRUE(s.single->selected);
         EXPECT_TRUE(s.root->selected);
     }},
    {"click selects a plane of a bigger group without moving it", kNone, kInChild, kToolEditPlane, kNoModifiers, false,
     "none", kArrowCursor, [](Scene const& s) { OnlySelected(s, s.child); }},
    {"stretch node resizes", kSingle, [](Scene const& s) { return Node(s.single, SurfaceGeometry::kStretch3); },
     kToolEditPlane, kNoModifiers, false, "resize", 0, Nothing},
    {"option on a stretch node rotates", kChild,
     [](Scene const& s) { return Node(s.child, SurfaceGeometry::kStretch5); }, kToolEditPlane, kOptionKey, true,
     "rotate", 0, Nothing},
    {"option on a stretch node without a valid projection refuses", kFlat,
     [](Scene const& s) { return Node(s.flat, SurfaceGeometry::kStretch1); }, kToolEditPlane, kOptionKey, false, "none",
     kRefusalCursor, [](Scene const& s) { OnlySelected(s, s.flat); }},
    {"corner edits a single plane", kSingle, [](Scene const& s) { return Node(s.single, SurfaceGeometry::kCorner0); },
     kToolEditPlane, kNoModifiers, false, "edit", 0, Nothing},
    {"corner edits a plane at a right angle to its child", kRoot,
     [](Scene const& s) { return Node(s.root, SurfaceGeometry::kCorner3); }, kToolEditPlane, kNoModifiers, false,
     "edit", 0, Nothing},
    {"corner in a group of three refuses and keeps the selection", kCrowded,
     [](Scene const& s) { return Node(s.crowded, SurfaceGeometry::kCorner2); }, kToolEditPlane, kNoModifiers, false,
     "none", kRefusalCursor, [](Scene const& s) { OnlySelected(s, s.crowded); }},
    {"shift probe inside a selected plane", kSingle, kInSingle, kToolEditPlane, kShiftKey, true, "none",
     kSelectSurfaceCursor, [](Scene const& s) { OnlySelected(s, s.single); }},
    {"shift click inside a selected plane toggles it off", kSingle, kInSingle, kToolEditPlane, kShiftKey, false, "none",
     0, NoneSelected},
    {"click inside a selected single plane moves it", kSingle, kInSingle, kToolEditPlane, kNoModifiers, false, "move",
     0, Nothing},
    {"probe inside a selected plane of a bigger group shows the arrow", kRoot, kInRoot, kToolEditPlane, kNoModifiers,
     true, "none", kArrowCursor, [](Scene const& s) { OnlySelected(s, s.root); }},
    {"command on a corner node goes to the tear-off tool", kSingle,
     [](Scene const& s) { return Node(s.single, SurfaceGeometry::kCorner1); }, kToolEditPlane, kCommandKey, false,
     "tear off", 0, Nothing},
    {"create tool on a stretch node tears off", kSingle,
     [](Scene const& s) { return Node(s.single, SurfaceGeometry::kStretch7); }, kToolCreatePlane, kNoModifiers, true,
     "tear off", 0, Nothing},
    {"command option inside a child makes it the root", kChild, kInChild, kToolEditPlane, kCommandKey | kOptionKey,
     false, "none", 0,
     [](Scene const& s) {
         // The child has taken over the group, so it no longer hangs from another plane.
         EXPECT_EQ(s.child->GetRelations()->GetRootSurface(), s.child);
         EXPECT_EQ(s.child->GetCalibrationSurface(), nullptr);
     }},
    {"command option probe inside a child changes nothing", kChild, kInChild, kToolEditPlane, kCommandKey | kOptionKey,
     true, "none", 0,
     [](Scene const& s) {
         EXPECT_EQ(s.child->GetRelations()->GetRootSurface(), s.root);
         OnlySelected(s, s.child);
     }},
    {"command option inside a root goes on and deselects", kRoot, kInRoot, kToolEditPlane, kCommandKey | kOptionKey,
     false, "none", kArrowCursor, NoneSelected},
    {"click on empty canvas deselects", kSingleAndRoot, kEmpty, kToolEditPlane, kNoModifiers, false, "none",
     kArrowCursor, NoneSelected},
    {"probe on empty canvas only shows the arrow", kSingleAndRoot, kEmpty, kToolEditPlane, kNoModifiers, true, "none",
     kArrowCursor,
     [](Scene const& s) {
         // The same press without the probe flag clears both, as the row before shows.
         EXPECT_TRUE(s.single->selected);
         EXPECT_TRUE(s.root->selected);
     }},
    {"create tool on empty canvas starts a plane", kNone, kEmpty, kToolCreatePlane, kNoModifiers, false, "create", 0,
     Nothing},
    {"create tool inside a selected plane starts a plane", kCrowded, kInCrowded, kToolCreatePlane, kNoModifiers, true,
     "create", 0, Nothing},
};

class SurfacesToolDecision : public ::testing::TestWithParam<Case> {};

TEST_P(SurfacesToolDecision, ChoosesTheTrackerOrActsAtOnce)
{
    Case const& c = GetParam();
    // Built anew for each case, because a click may change the selection or even the root of a
    // group.
    Scene scene;
    switch (c.selected) {
    case kSingle:
        scene.canvas.SelectOnly(scene.single);
        break;
    case kRoot:
        scene.canvas.SelectOnly(scene.root);
        break;
    case kChild:
        scene.canvas.SelectOnly(scene.child);
        break;
    case kCrowded:
        scene.canvas.SelectOnly(scene.crowded);
        break;
    case kFlat:
        scene.canvas.SelectOnly(scene.flat);
        break;
    case kSingleAndRoot:
        // Both go in one call, as a second Select would replace the first.
        scene.canvas.Planes().Select(std::list<Selectable*>{scene.single, scene.root});
        break;
    case kNone:
        break;
    }
    scene.canvas.Data().SetCurTool(c.tool);
    // Repeated after the tool change, so that the first cursor on record comes from BeginTracking.
    scene.canvas.cursors.shown.clear();
    // Created directly on the scene's document and view, so the layer that normally supplies it
    // plays no part.
    SurfacesTool tool(&scene.canvas.document, &scene.canvas.view);
    tool.BeginTracking(c.modifiers, c.at(scene), c.probe);
    EXPECT_EQ(DelegateName(tool.GetDelegate()), c.delegate);
    // A case with cursor 0 skips this check. Otherwise the first cursor shown counts, and later
    // ones are ignored.
    if (c.cursor != 0) {
        ASSERT_FALSE(scene.canvas.cursors.shown.empty());
        EXPECT_EQ(scene.canvas.cursors.shown.front(), c.cursor);
    }
    c.check(scene);
    // Nothing the decision does is an undo step.
    EXPECT_EQ(scene.canvas.Undoer().Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, SurfacesToolDecision, ::testing::ValuesIn(kCases),
                         [](::testing::TestParamInfo<Case> const& info) {
                             // GoogleTest accepts just letters, digits and underscores here and
                             // needs unique names. "click on empty canvas deselects" becomes
                             // "click_on_empty_canvas_deselects", so two rows must differ in more
                             // than punctuation. The cast keeps isalnum defined where char is
                             // signed.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

TEST(SurfacesTool, TheSceneHasItsConstraints)
{
    Scene scene;
    // In these groups the constraint equals the number of planes besides the root.
    EXPECT_EQ(scene.single->GetRelations()->GetConstraint(), 0);
    EXPECT_EQ(scene.root->GetRelations()->GetConstraint(), 1);
    EXPECT_EQ(scene.crowded->GetRelations()->GetConstraint(), 2);
    // One for single, two for root and child, three for crowded and its children, one for flat.
    EXPECT_EQ(scene.canvas.Planes().size(), 7u);
}

TEST(SurfacesTool, PendingCornersTakeEveryPressAndAToolWithoutDelegateIgnoresTheDrag)
{
    Scene scene;
    scene.canvas.SelectOnly(scene.single);
    // One pending corner is enough to change the decision.
    scene.canvas.Planes().creationPoints = {Point<double>(10, 10)};
    SurfacesTool tool(&scene.canvas.document, &scene.canvas.view);
    // Command, a stretch node of a selected plane and a probe all point elsewhere, yet the press
    // goes to the pending plane.
    tool.BeginTracking(kCommandKey, Node(scene.single, SurfaceGeometry::kStretch1), true);
    EXPECT_EQ(DelegateName(tool.GetDelegate()), "create");

    // Otherwise the second tool would also carry on with the pending plane and get a delegate.
    scene.canvas.Planes().creationPoints.clear();
    SurfacesTool idle(&scene.canvas.document, &scene.canvas.view);
    idle.BeginTracking(kNoModifiers, kEmpty(scene), false);
    // The rest is meaningful only without a delegate, so the test stops here if there is one.
    ASSERT_EQ(idle.GetDelegate(), nullptr);
    auto const before = scene.canvas.Boxes();
    // Any automatic scrolling found below must come from the drag.
    scene.canvas.fake.ClearRecords();
    // Both calls must cope with the null delegate. The far-off point would make a drag that still
    // had an effect show up as scrolling or as changed boxes.
    idle.ContinueTracking(kNoModifiers, Point<double>(5000, 5000));
    idle.EndTracking(kNoModifiers, Point<double>(5000, 5000));
    EXPECT_TRUE(scene.canvas.fake.autoScrolls.empty());
    EXPECT_TRUE(scene.canvas.Boxes() == before);
}

} // namespace
} // namespace Tavolin::test
