/*
 * Drives a group of linked planes through attempted edits and checks which boxes move, which come
 * back and what is announced. The shared fixture builds a ground plane as root and a wall as its
 * child, both on one corner and both using vanishing point 0. A test then hands the group a new
 * box for one plane and reads the returned pairs, the planes' boxes and the group's vanishing
 * points. An accepted attempt returns the previous boxes of the planes it changed. A rejected or
 * failing one must leave boxes and points as they were.
 */
#include "core/model/SurfaceRelations.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/DocumentPlanes.h"
#include "support/GeometryPrinters.h"
#include "support/LogicErrorText.h"
#include "support/PlaneBoxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace Tavolin;
using support::MakeBox;
using support::WithAngle;

// Without a shell the document's centre of projection is (250, 250).
Point<double> const kCentre{250, 250};
// This point and the next lie on y = 0, so the altitude from the third vanishing point is vertical
// and runs through the centre's x of 250.
Point<double> const kV0{-1000, 0};
Point<double> const kV1{1000, 0};
// With kV0, kV1 and the centre as orthocentre: (C - kV1) . (centre - kV0) = 0 on x = 250.
Point<double> const kV2{250, 3750};
// Every box of the fixture starts at this corner, so linked planes meet there and it stays fixed
// while a vanishing point is dragged.
Point<double> const kCorner{0, 600};
// 200 further out on the same horizon, so a drag here changes the distance to point 0 but not the
// line y = 0.
Point<double> const kDraggedV0{-1200, 0};

// The crossing of the lines a0-a1 and b0-b1, by Cramer's rule.
Point<double> Crossing(Point<double> a0, Point<double> a1, Point<double> b0, Point<double> b1)
{
    // With a0-a1 = (0,0)-(2,2) and b0-b1 = (0,2)-(2,0), u is (2,2), v is (2,-2), den is -8 and t
    // is -4 / -8 = 0.5, which gives (1,1). Parallel lines make den 0, so callers must pass lines
    // that cross.
    double const ux = a1.x - a0.x, uy = a1.y - a0.y, vx = b1.x - b0.x, vy = b1.y - b0.y;
    double const den = ux * vy - uy * vx;
    double const t = ((b0.x - a0.x) * vy - (b0.y - a0.y) * vx) / den;
    return {a0.x + t * ux, a0.y + t * uy};
}

// Compares each axis on its own with an absolute tolerance. A failing axis also prints the other
// coordinate, so that the whole point can be read from one message.
void ExpectNear(Point<double> const& actual, Point<double> const& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << "y " << actual.y;
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << "x " << actual.x;
}

// Holds one document and helpers for three planes that pairwise share a vanishing point: the
// ground uses 0 and 1, the wall 0 and 2, the side wall 1 and 2. A test calls MakePair, or fills
// group, root and child itself, before using them.
class EditPropagation : public ::testing::Test {
protected:
    // The parameter lets a test build the root's box for a drag with its corner, point 1 and size
    // argument unchanged, so only vanishing point 0 differs.
    SurfaceBox Ground(Point<double> v0 = kV0) const { return MakeBox(kCorner, v0, kV1, 0.2); }
    // A wall using vanishing points 0 and 2 (its ray 1 toward 0), grid aligned.
    SurfaceBox Wall() const { return WithAngle(MakeBox(kCorner, kV0, kV2, 0.2, kVP0, kVP2), 0); }
    SurfaceBox SideWall() const { return WithAngle(MakeBox(kCorner, kV1, kV2, 0.3, kVP1, kVP2), 0); }

    void MakePair()
    {
        // The root goes in first because the child's entry names it as the plane it is attached
        // to.
        group = planes.NewGroup();
        root = planes.Add(group, Ground());
        child = planes.Add(group, Wall(), root);
    }

    // Must stay declared before planes, which is constructed from it; members are initialised in
    // declaration order.
    Document doc;
    support::DocumentPlanes planes{doc};
    std::shared_ptr<SurfaceRelations> group;
    Surface* root = nullptr;
    Surface* child = nullptr;
};

TEST_F(EditPropagation, DraggingTheRootsVanishingPointMovesTheChildsRaysToIt)
{
    MakePair();
    // Copies, because the attempt below overwrites the planes' own boxes.
    SurfaceBox const oldRoot = root->GetSurfaceBox();
    SurfaceBox const oldChild = child->GetSurfaceBox();

    auto const changes = group->AttemptSurfaceChange(root, Ground(kDraggedV0), 1);

    ASSERT_TRUE(changes);
    // Turned into a map so that the checks don't depend on the order in which the group lists its
    // planes.
    std::map<Surface*, SurfaceBox> const returned(changes->begin(), changes->end());
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_TRUE(returned.at(root) == oldRoot);
    EXPECT_TRUE(returned.at(child) == oldChild);

    // The child's near corner 1 slides along ray 3 onto the line toward the new point.
    SurfaceBox const& c = child->GetSurfaceBox();
    // Taken from the old box: the corner's path is the old ray 3, from this origin to vanishing
    // point 2, which the drag does not move.
    Point<double> const c1 = oldChild.GetVanishRay(VanishRay::kRay3).origin;
    // Rays 1 and 5 of the wall both run to vanishing point 0, so both have to follow. Ray 7 runs
    // to point 2 and has to stay.
    ExpectNear(c.GetVanishRay(VanishRay::kRay1).location, kDraggedV0);
    ExpectNear(c.GetVanishRay(VanishRay::kRay5).location, kDraggedV0);
    ExpectNear(c.GetVanishRay(VanishRay::kRay1).origin, kCorner);
    ExpectNear(c.GetVanishRay(VanishRay::kRay3).origin, Crossing(c1, kV2, kCorner, kDraggedV0));
    ExpectNear(c.GetVanishRay(VanishRay::kRay7).location, kV2);
    ExpectNear(group->GetVanishPoint(kVP0).location, kDraggedV0);
}

TEST_F(EditPropagation, TheSameDragInAGroupOfThreeIsRejectedAndRestoresEveryBox)
{
    MakePair();
    // The side wall does not use the dragged point 0, but it joins points 1 and 2, which the root
    // and the child use separately.
    Surface* const side = planes.Add(group, SideWall(), root);
    std::vector<SurfaceBox> const before{root->GetSurfaceBox(), child->GetSurfaceBox(), side->GetSurfaceBox()};

    EXPECT_FALSE(group->AttemptSurfaceChange(root, Ground(kDraggedV0), 1));

    EXPECT_TRUE(root->GetSurfaceBox() == before[0]);
    EXPECT_TRUE(child->GetSurfaceBox() == before[1]);
    EXPECT_TRUE(side->GetSurfaceBox() == before[2]);
    // The group keeps its own vanishing points beside the boxes, so restoring the boxes alone
    // would not be enough.
    ExpectNear(group->GetVanishPoint(kVP0).location, kV0);
}

TEST_F(EditPropagation, ScalingTheModelByTheAttemptsFactorMovesNoOtherPlane)
{
    MakePair();
    std::vector<std::pair<Surface*, SurfaceBox>> scaled;
    // Both target boxes are computed before the first attempt, so the child's is scaled from its
    // original box whatever the root's attempt does.
    for (Surface* s : {root, child}) {
        SurfaceBox b = s->GetSurfaceBox();
        b.Scale({2, 2});
        scaled.emplace_back(s, b);
    }
    for (auto const& [plane, box] : scaled) {
        // The factor 2 matches the scale of the box. After the first pass the root is scaled and
        // the child is not, yet the child must wait for its own attempt, so each result holds just
        // the edited plane.
        auto const changes = group->AttemptSurfaceChange(plane, box, 2);
        ASSERT_TRUE(changes);
        ASSERT_EQ(changes->size(), 1u);
        EXPECT_EQ(changes->front().first, plane);
    }
    // Checked after both attempts, to catch the child's attempt disturbing the root's finished
    // box.
    for (auto const& [plane, box] : scaled) {
        EXPECT_TRUE(plane->GetSurfaceBox() == box);
    }
    // Scaling is about the origin, so (250, 3750) becomes (500, 7500).
    ExpectNear(group->GetVanishPoint(kVP2).location, kV2 * 2.0);
}

TEST_F(EditPropagation, WithoutCalculatedProjectionTheFartherUntouchedPointFollowsTheDrag)
{
    // New 0 at (-1200, 0), 1 kept at (1000, 0), orthocentre (250, 250): the third
    // point lies on x = 250 with (1450, 250) . (-750, y) = 0, so y = 4350.
    Point<double> const third{250, 4350};
    struct Case {
        bool calcProjection;
        Point<double> v2;
    };
    for (Case const& k : {Case{true, kV2}, Case{false, third}}) {
        SCOPED_TRACE(k.calcProjection);
        // Each case needs its own document, since the setting belongs to the document and the drag
        // changes the group.
        Document local;
        support::DocumentPlanes p(local);
        local.GetDocumentData()->SetCalcProjection(k.calcProjection);
        auto const g = p.NewGroup();
        Surface* const r = p.Add(g, Ground());
        Surface* const w = p.Add(g, Wall(), r);
        // Makes sure the pair is linked with code 1 in both cases, so the setting alone accounts
        // for the different result.
        ASSERT_EQ(g->GetConstraint(), 1);

        ASSERT_TRUE(g->AttemptSurfaceChange(r, Ground(kDraggedV0), 1));

        // Vanishing point 1 (790 from the centre) is nearer than 2 (3500), so 2 moves.
        ExpectNear(w->GetSurfaceBox().GetVanishRay(VanishRay::kRay7).location, k.v2);
        ExpectNear(w->GetSurfaceBox().GetVanishRay(VanishRay::kRay3).location, k.v2);
        ExpectNear(w->GetSurfaceBox().GetVanishRay(VanishRay::kRay1).location, kDraggedV0);
        // The nearer point keeps its place in both cases; the root's ray 7 still ends there.
        ExpectNear(r->GetSurfaceBox().GetVanishRay(VanishRay::kRay7).location, kV1);
        ExpectNear(g->GetVanishPoint(kVP2).location, k.v2);
    }
}

TEST_F(EditPropagation, WithoutCalculatedProjectionADragLeavingNoThirdPointIsRejected)
{
    doc.GetDocumentData()->SetCalcProjection(false);
    // Both of the root's vanishing points lie right of the centre, so no third
    // point has the centre as orthocentre.
    Point<double> const v0{1000, 0}, v1{3000, 0}, v2{2000, 3000}, corner{2000, 600};
    // The group is built by hand because MakePair uses points on either side of the centre. Here
    // the centre's x of 250 is left of 1000 and 3000, and of 900 after the drag.
    group = planes.NewGroup();
    root = planes.Add(group, MakeBox(corner, v0, v1, 0.2));
    child = planes.Add(group, WithAngle(MakeBox(corner, v0, v2, 0.2, kVP0, kVP2), 0), root);
    SurfaceBox const oldRoot = root->GetSurfaceBox();
    SurfaceBox const oldChild = child->GetSurfaceBox();

    EXPECT_FALSE(group->AttemptSurfaceChange(root, MakeBox(corner, {900, 0}, v1, 0.2), 1));
    EXPECT_TRUE(root->GetSurfaceBox() == oldRoot);
    EXPECT_TRUE(child->GetSurfaceBox() == oldChild);

    // The planes themselves could follow: with the projection calculated the same drag stands.
    doc.GetDocumentData()->SetCalcProjection(true);
    // The rejection above must leave the group usable, as this attempt starts from the restored
    // boxes.
    EXPECT_TRUE(group->AttemptSurfaceChange(root, MakeBox(corner, {900, 0}, v1, 0.2), 1));
}

TEST_F(EditPropagation, AFailureWhileDerivingTheThirdPointRestoresTheGroupAndPassesOn)
{
    doc.GetDocumentData()->SetCalcProjection(false);
    group = planes.NewGroup();
    root = planes.Add(group, Ground());
    // The child shares both of the root's vanishing points: none of the group's
    // planes uses vanishing point 2.
    child = planes.Add(group, WithAngle(MakeBox(kCorner, kV0, kV1, 0.4), 0), root);
    // Shows that the planes do count as a linked pair, so the exception below does not come from
    // an unlinked group.
    ASSERT_EQ(group->GetConstraint(), 1);
    SurfaceBox const oldRoot = root->GetSurfaceBox();
    SurfaceBox const oldChild = child->GetSurfaceBox();

    // The exception has to reach the caller with its text intact, but only after the group has put
    // back the boxes and points checked below.
    EXPECT_EQ(test::LogicErrorText([&] { group->AttemptSurfaceChange(root, Ground(kDraggedV0), 1); }),
              "Invalid VP cache request. (FindCachedVP)");
    EXPECT_TRUE(root->GetSurfaceBox() == oldRoot);
    EXPECT_TRUE(child->GetSurfaceBox() == oldChild);
    ExpectNear(group->GetVanishPoint(kVP0).location, kV0);

    doc.GetDocumentData()->SetCalcProjection(true);
    // The same drag goes through once the third point no longer has to be derived, which also
    // shows that the exception left the group in working order.
    EXPECT_TRUE(group->AttemptSurfaceChange(root, Ground(kDraggedV0), 1));
}

TEST_F(EditPropagation, AttemptsThatChangeNothingReturnNothing)
{
    MakePair();
    SurfaceBox const oldRoot = root->GetSurfaceBox();
    EXPECT_FALSE(group->AttemptSurfaceChange(root, oldRoot, 1)) << "the current box";

    // Disabled through the group. An attempt on a disabled plane gives back nothing and leaves its
    // box alone, even though the requested box is different.
    group->EnableSurface(child, false);
    EXPECT_FALSE(group->AttemptSurfaceChange(child, Ground(kDraggedV0), 1)) << "a disabled plane";
    EXPECT_TRUE(child->GetSurfaceBox() == Wall());

    // A rotation of the grid alone changes the edited plane and nothing else.
    group->EnableSurface(child, true);
    // The corners and vanishing points are those of oldRoot, so the child has nothing to follow
    // and is missing from the result.
    auto const turned = group->AttemptSurfaceChange(root, WithAngle(oldRoot, 45), 1);
    ASSERT_TRUE(turned);
    ASSERT_EQ(turned->size(), 1u);
    EXPECT_EQ(turned->front().first, root);
    EXPECT_TRUE(child->GetSurfaceBox() == Wall());
}

TEST_F(EditPropagation, AGroupOutsideTheDocumentTakesTheBoxWithoutSpreadingIt)
{
    // Both owner pointers are null, so this group belongs to no document. The planes are built
    // directly, with r before w because w refers to it.
    auto const free = std::make_shared<SurfaceRelations>(nullptr, nullptr, 30, 30, true, &kCentre);
    Surface r(Ground(), free, nullptr, true);
    Surface w(Wall(), free, &r, true);
    // An empty result does not mean the box was refused here: the edited plane takes it, as the
    // next check shows, while the wall and the group's points stay behind.
    EXPECT_FALSE(free->AttemptSurfaceChange(&r, Ground(kDraggedV0), 1));
    EXPECT_TRUE(r.GetSurfaceBox() == Ground(kDraggedV0));
    EXPECT_TRUE(w.GetSurfaceBox() == Wall());
    ExpectNear(free->GetVanishPoint(kVP0).location, kV0); // the group is not updated
}

TEST_F(EditPropagation, ConstraintCodesFollowTheEnabledPlanesAndTheChildsGridAngle)
{
    struct Case {
        char const* name;
        int children; // children of the root, the first with the angle below
        bool rootEnabled;
        bool childRayOneShared; // whether the first child's ray 1 goes to the shared point
        double angle;
        int expected;
    };
    // Fewer than two enabled planes give 0 and three planes give 2, even with the root disabled.
    // For a linked pair the code is 1 when one grid direction follows the shared point and 3
    // otherwise. If ray 1 goes to that point, 0 and 180 degrees qualify; if it goes to point 2,
    // the grid needs a quarter turn, so 90 and 270 qualify and 45 does not.
    Case const cases[] = {
        {"one plane", 0, true, true, 0, 0},        {"one enabled of two", 1, false, true, 0, 0},
        {"aligned at 0", 1, true, true, 0, 1},     {"aligned at 180", 1, true, true, 180, 1},
        {"turned at 90", 1, true, true, 90, 3},    {"across at 90", 1, true, false, 90, 1},
        {"across at 270", 1, true, false, 270, 1}, {"across at 45", 1, true, false, 45, 3},
        {"three planes", 2, true, true, 0, 2},     {"two children of a disabled root", 2, false, true, 0, 2},
    };
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        Document local;
        support::DocumentPlanes p(local);
        auto const g = p.NewGroup();
        Surface* const r = p.Add(g, Ground());
        // Swapping the points and their identifiers together keeps the wall on vanishing points 0
        // and 2 and changes only which of them ray 1 runs to.
        SurfaceBox const first = k.childRayOneShared ? MakeBox(kCorner, kV0, kV2, 0.2, kVP0, kVP2)
                                                     : MakeBox(kCorner, kV2, kV0, 0.2, kVP2, kVP0);
        if (k.children >= 1) {
            p.Add(g, WithAngle(first, k.angle), r);
        }
        if (k.children >= 2) {
            p.Add(g, SideWall(), r);
        }
        if (!k.rootEnabled) {
            // Goes through the group, unlike a direct Enable on the plane, so that the code is
            // worked out again.
            g->EnableSurface(r, false);
        }
        EXPECT_EQ(g->GetConstraint(), k.expected);
    }
}

TEST_F(EditPropagation, ARestoredSnapshotReportsWhatItUndid)
{
    MakePair();
    // Has to be taken before the drag; it holds one entry for each of the two planes.
    auto const before = group->SnapshotRelation();
    EXPECT_EQ(before->GetDataMap().size(), 2u);
    SurfaceBox const draggedFrom = root->GetSurfaceBox();
    ASSERT_TRUE(group->AttemptSurfaceChange(root, Ground(kDraggedV0), 1));
    SurfaceBox const dragged = root->GetSurfaceBox();

    auto const undone = group->RestoreSnapshot(*before);
    ASSERT_TRUE(undone);
    std::map<Surface*, SurfaceBox> const returned(undone->begin(), undone->end());
    EXPECT_TRUE(returned.at(root) == dragged) << "each pair holds the box from just before the restore";
    EXPECT_TRUE(root->GetSurfaceBox() == draggedFrom);
    ExpectNear(group->GetVanishPoint(kVP0).location, kV0);

    // Restoring it again changes nothing, yet still updates the group: the
    // root's flag alone is cleared, and only an update loses its point 1.
    root->Enable(false);
    ASSERT_TRUE(group->GetVanishPoint(kVP1).known);
    EXPECT_FALSE(group->RestoreSnapshot(*before));
    EXPECT_FALSE(group->GetVanishPoint(kVP1).known);
    EXPECT_EQ(group->GetProjectionType(), 2);
}

TEST_F(EditPropagation, ChangingTheRootToAGrandchildReversesThePathAndTakesItsTicks)
{
    MakePair();
    // Attached to the child rather than the root, giving a chain of three whose links all have to
    // turn round.
    Surface* const grandchild = planes.Add(group, WithAngle(MakeBox(kCorner, kV2, kV1, 0.25, kVP2, kVP1), 0), child);
    // Read before the root changes, as this is the value the group must take over.
    double const ticks = group->GetProjectionData().GetProjectionData(grandchild)->GetTicks(kGridTicks);
    ASSERT_GT(ticks, 0);
    // If the two distances were equal, the last check would pass even if the group kept its old
    // one.
    ASSERT_NE(ticks, group->GetTickDistance());

    // Neither the current root nor a plane of another group changes anything.
    auto const other = planes.NewGroup();
    Surface* const stranger = planes.Add(other, Ground());
    group->ChangeRootSurface(root);
    group->ChangeRootSurface(stranger);
    EXPECT_EQ(group->GetRootSurface(), root);
    EXPECT_EQ(group->GetTickDistance(), 30);

    // The chain root, child, grandchild is now read from the other end: the grandchild is attached
    // to nothing, the child to it and the old root to the child.
    group->ChangeRootSurface(grandchild);
    EXPECT_EQ(grandchild->GetCalibrationSurface(), nullptr);
    EXPECT_EQ(child->GetCalibrationSurface(), grandchild);
    EXPECT_EQ(root->GetCalibrationSurface(), child);
    EXPECT_EQ(group->GetRootSurface(), grandchild);
    EXPECT_DOUBLE_EQ(group->GetTickDistance(), ticks);
}

// Hears the planes manager's change messages.
class ChangeLog : public Listener<ChangeSurfaceMessage const&> {
public:
    void ListenToMessage(ChangeSurfaceMessage const& m) override
    {
        std::vector<Surface*> planes;
        for (auto const& [plane, box] : *m.changes) {
            planes.push_back(plane);
        }
        messages.push_back(planes);
    }
    std::vector<std::vector<Surface*>> messages;
};

TEST_F(EditPropagation, ThePlanesManagerAnnouncesChangesWithTheExtraPairsInFront)
{
    MakePair();
    Surface* const other = planes.Add(planes.NewGroup(), Ground());
    ChangeLog log;
    planes.Planes().RegisterForChangeSurface(&log);
    // This plane belongs to another group and its box does not change, so it can appear in a
    // message only by way of this list.
    SurfaceChangeList const extra{{other, other->GetSurfaceBox()}};

    EXPECT_TRUE(planes.Planes().ChangeSurface(root, Ground(kDraggedV0), &extra));
    ASSERT_EQ(log.messages.size(), 1u);
    ASSERT_EQ(log.messages[0].size(), 3u);
    EXPECT_EQ(log.messages[0][0], other);
    // Compared as a set, because only the place of the extra pair is fixed, not the order of the
    // group's own two.
    EXPECT_EQ(std::set<Surface*>(log.messages[0].begin() + 1, log.messages[0].end()),
              (std::set<Surface*>{root, child}));

    // A refused box announces the extra list alone, and nothing without one.
    SurfaceBox const current = root->GetSurfaceBox();
    EXPECT_FALSE(planes.Planes().ChangeSurface(root, current, &extra));
    EXPECT_FALSE(planes.Planes().ChangeSurface(root, current, nullptr));
    // Two refused calls add one message: the one with the extra list. The call with null stays
    // silent.
    ASSERT_EQ(log.messages.size(), 2u);
    EXPECT_EQ(log.messages[1], std::vector<Surface*>{other});
}

} // namespace
