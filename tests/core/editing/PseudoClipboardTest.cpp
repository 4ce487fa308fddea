/*
 * Checks that a clip taken from a plane is independent of the document: it gets copies of the
 * enabled planes in a group of their own, while the image is shared between clips. The fixture
 * supplies a floor, a wall and a side in one group, and the tests copy, edit, delete or scale and
 * then compare corners. Scaling comes in two forms, one that returns a new clip and one that
 * changes the clip's own planes. Both are judged by where the area's corners land in data
 * coordinates. A clip from the host is also fitted to a plane.
 */
#include "core/editing/PseudoClipboard.h"

#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/TransformMatrix.h"
#include "core/tools/EditSurfaceUtils.h"
#include "support/BoxBuilders.h"
#include "support/SelectionScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using namespace Tavolin;
using support::SelectionScene;

// Compares the four corners in their order and nothing else, so two distinct planes in different
// groups can pass as the same box.
void ExpectSameBox(Surface const& a, Surface const& b)
{
    Box<double> const x = a.GetSurfaceBox().GetBox();
    Box<double> const y = b.GetSurfaceBox().GetBox();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(x[i].x, y[i].x, 1e-9);
        EXPECT_NEAR(x[i].y, y[i].y, 1e-9);
    }
}

// The corners of area a through before land at k times where those of area b
// through after land.
void ExpectCornersScaled(Rect<double> a, TransformMatrix const& before, Rect<double> b, TransformMatrix const& after,
                         double k)
{
    // Each pair gives a corner as fractions of the width and height: (1, 0) is the corner at a.x +
    // a.width and a.y.
    for (auto [u, v] : {std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{0.0, 1.0}, std::pair{1.0, 1.0}}) {
        Point<double> p, q;
        Transform(Point<double>(a.x + u * a.width, a.y + v * a.height), p, before);
        Transform(Point<double>(b.x + u * b.width, b.y + v * b.height), q, after);
        // The comparison is made after the transforms, so the two areas may have different
        // numbers. With k = 2 a corner that landed at (300, 200) has to land at (600, 400).
        EXPECT_NEAR(q.x, p.x * k, 1e-6) << u << " " << v;
        EXPECT_NEAR(q.y, p.y * k, 1e-6) << u << " " << v;
    }
}

class PseudoClipboardTest : public ::testing::Test {
protected:
    // Each call makes a new image, so two clips with equal image pointers must share one image and
    // cannot merely have similar ones.
    std::shared_ptr<SourceImage> ClipImage(Point<int> size = {64, 48})
    {
        return std::make_shared<SourceImage>(
            std::make_unique<ImageReference<TiledImage>>(std::make_unique<TiledImage<ImagePixel>>(size, true), nullptr),
            L"clip");
    }

    SelectionScene scene;
    // Position and size on the source plane, in the plane's own units: it runs from 0.1 to 0.3
    // across and from 0.1 to 0.4 down.
    Rect<double> const area{0.1, 0.1, 0.2, 0.3};
};

TEST_F(PseudoClipboardTest, ACopiedChildBringsItsWholeGroupAlong)
{
    // The wall is neither the root nor the last plane of the tree, so the copy has to go up to the
    // floor as well as down to the side.
    PseudoClipboard const clip(ClipImage(), scene.wall, area, false, nullptr);
    auto const& planes = clip.GetSurfaces();
    ASSERT_EQ(planes.size(), 3u);
    std::set<Surface const*> const document{scene.floor, scene.wall, scene.side};
    for (auto const& p : planes) {
        // The copies are new objects that share a single new group; a plane left in the document's
        // group would tie the clip to it.
        EXPECT_EQ(document.count(p.get()), 0u);
        EXPECT_NE(p->GetRelations(), scene.fold);
        EXPECT_EQ(p->GetRelations(), planes.front()->GetRelations());
    }
    // The group belongs to no document.
    EXPECT_EQ(planes.front()->GetRelations()->GetDocument(), nullptr);
    // Root first, then depth-first.
    auto it = planes.begin();
    ExpectSameBox(**it++, *scene.floor);
    ExpectSameBox(**it++, *scene.wall);
    ExpectSameBox(**it, *scene.side);

    ExpectSameBox(*clip.GetSourceSurface(), *scene.wall);
    // For a child plane, the calibration plane is the root of the clip's own group, not the
    // document's floor.
    EXPECT_EQ(clip.GetCalibrationSurface(), planes.front().get());
    EXPECT_EQ(clip.GetSourceSurface()->GetCalibrationSurface(), clip.GetCalibrationSurface());
    EXPECT_EQ(clip.GetSourceSurfaceArea(), area);
    EXPECT_FALSE(clip.IsQXSource());
    // No host rectangle was passed, and that gives an empty one.
    EXPECT_EQ(clip.GetHostRect(), Rect<int>());
}

TEST_F(PseudoClipboardTest, AClipOfARootHasNoCalibrationPlane)
{
    PseudoClipboard const clip(ClipImage(), scene.floor, area, false, nullptr);
    EXPECT_EQ(clip.GetSourceSurface(), clip.GetSurfaces().front().get());
    // The source is itself the root here, so there is no other plane to calibrate by and the
    // answer is null.
    EXPECT_EQ(clip.GetCalibrationSurface(), nullptr);
}

TEST_F(PseudoClipboardTest, DisabledPlanesAreLeftOut)
{
    scene.fold->EnableSurface(scene.wall, false);
    PseudoClipboard const clip(ClipImage(), scene.floor, area, false, nullptr);
    // One plane and not two: the side is reached through the wall, so it drops out with it.
    ASSERT_EQ(clip.GetSurfaces().size(), 1u);
    ExpectSameBox(*clip.GetSourceSurface(), *scene.floor);
}

TEST_F(PseudoClipboardTest, AnAreaOnAPlaneOutsideTheEnabledTreeKeepsItsOwnPlane)
{
    // The side hangs below the disabled wall: the walk from the root never
    // reaches it, yet the area was selected on the side's geometry.
    scene.fold->EnableSurface(scene.wall, false);
    PseudoClipboard const clip(ClipImage(), scene.side, area, false, nullptr);
    ASSERT_EQ(clip.GetSurfaces().size(), 1u);
    ExpectSameBox(*clip.GetSourceSurface(), *scene.side);
    // Standing alone, the plane is a root, which has no calibration plane even though the side has
    // a parent in the document.
    EXPECT_EQ(clip.GetCalibrationSurface(), nullptr);
    // It is the root of a group of its own, so a record of the clip names it.
    EXPECT_EQ(clip.GetSourceSurface()->GetRelations()->GetRootSurface(), clip.GetSourceSurface());
    EXPECT_NE(clip.GetSourceSurface()->GetRelations(), scene.fold);
}

TEST_F(PseudoClipboardTest, EditingOrDeletingTheDocumentsPlanesLeavesTheClipAlone)
{
    PseudoClipboard const clip(ClipImage(), scene.wall, area, false, nullptr);
    // Held by value, so that it keeps the corners from before the edits.
    Box<double> const before = clip.GetSourceSurface()->GetSurfaceBox().GetBox();
    scene.wall->SetSurfaceBox(support::MakeBox({1000, 600}, {2000, 0}, {1000, 2000}, 0.3, kVP1, kVP2), true);
    EXPECT_EQ(clip.GetSourceSurface()->GetSurfaceBox().GetBox(), before);
    // The child is removed before its parent. The checks that follow look at the clip alone.
    scene.Planes().RemoveSurface(scene.side, true);
    scene.Planes().RemoveSurface(scene.wall, true);
    EXPECT_EQ(clip.GetSurfaces().size(), 3u);
    // Exact equality is right here: nothing may have touched the copy, so there is no rounding to
    // allow for.
    EXPECT_EQ(clip.GetSourceSurface()->GetSurfaceBox().GetBox(), before);
}

TEST_F(PseudoClipboardTest, ACopyHasPlanesOfItsOwnAndSharesTheImage)
{
    PseudoClipboard const first(ClipImage(), scene.wall, area, false, nullptr);
    // The copy constructor clones the planes and their group but passes on the same image.
    PseudoClipboard const second(first);
    EXPECT_EQ(second.GetSourceImage(), first.GetSourceImage());
    EXPECT_EQ(second.GetSourceSurfaceArea(), first.GetSourceSurfaceArea());
    ASSERT_EQ(second.GetSurfaces().size(), first.GetSurfaces().size());
    // Both lists are walked in step under one end test, which is why their sizes are asserted
    // first.
    for (auto a = first.GetSurfaces().begin(), b = second.GetSurfaces().begin(); a != first.GetSurfaces().end();
         ++a, ++b) {
        EXPECT_NE(a->get(), b->get());
        ExpectSameBox(**a, **b);
    }
    // A shared group would let a change to one clip's planes reach the other.
    EXPECT_NE(second.GetSurfaces().front()->GetRelations(), first.GetSurfaces().front()->GetRelations());
    ExpectSameBox(*second.GetSourceSurface(), *scene.wall);
    EXPECT_NE(second.GetCalibrationSurface(), nullptr);
}

// Scaled as the document's planes are between the dialog's points and image pixels, a
// clip's area covers k times the data points it covered: the same pixels of its image.
TEST_F(PseudoClipboardTest, AScaledClipsAreaLiesAtTheScaledDataPointsOfTheOriginal)
{
    PseudoClipboard const clip(ClipImage(), scene.wall, area, false, nullptr);
    // One factor above and one below 1, both powers of two, so scaling up and down are covered
    // with little rounding.
    for (double k : {2.0, 0.5}) {
        SCOPED_TRACE(k);
        // The call leaves the original as it is, so both factors can start from the same clip.
        std::unique_ptr<PseudoClipboard> const scaled = clip.Scaled(k);
        ASSERT_EQ(scaled->GetSurfaces().size(), clip.GetSurfaces().size());
        EXPECT_EQ(scaled->GetSourceImage(), clip.GetSourceImage());
        EXPECT_FALSE(scaled->IsQXSource());
        ASSERT_NE(scaled->GetCalibrationSurface(), nullptr);
        EXPECT_EQ(scaled->GetSourceSurface()->GetCalibrationSurface(), scaled->GetCalibrationSurface());
        auto from = clip.GetSurfaces().begin();
        for (auto const& plane : scaled->GetSurfaces()) {
            // The iterator advances with the loop over the scaled planes, so each plane is
            // compared with its counterpart in the same order.
            Box<double> const was = (*from++)->GetSurfaceBox().GetBox();
            Box<double> const is = plane->GetSurfaceBox().GetBox();
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(is[i].x, was[i].x * k, 1e-9);
                EXPECT_NEAR(is[i].y, was[i].y * k, 1e-9);
            }
        }
        // The projection centre has to move with the corners; otherwise the scaled planes would be
        // seen from a different point.
        Point<double> const centre = clip.GetSourceSurface()->GetRelations()->GetProjectionData().centre;
        Point<double> const scaledCentre = scaled->GetSourceSurface()->GetRelations()->GetProjectionData().centre;
        EXPECT_NEAR(scaledCentre.x, centre.x * k, 1e-9);
        EXPECT_NEAR(scaledCentre.y, centre.y * k, 1e-9);

        // The ticks scale with the planes, so the area spans as many of them.
        EXPECT_NEAR(scaled->GetSourceSurface()->GetRelations()->GetTickDistance(),
                    clip.GetSourceSurface()->GetRelations()->GetTickDistance() * k, 1e-12);
        Rect<double> const a = clip.GetSourceSurfaceArea();
        Rect<double> const b = scaled->GetSourceSurfaceArea();
        // The size in plane units stays as it was: with ticks k times as long, a width of 0.2
        // covers k times the data distance. The position is tested through the corners below.
        EXPECT_NEAR(b.width, a.width, 1e-12);
        EXPECT_NEAR(b.height, a.height, 1e-12);
        ExpectCornersScaled(a, clip.GetSourceSurface()->SurfaceToDataXForm(nullptr), b,
                            scaled->GetSourceSurface()->SurfaceToDataXForm(nullptr), k);

        // Back at 1 / k the clip is the original again.
        std::unique_ptr<PseudoClipboard> const back = scaled->Scaled(1 / k);
        // A round trip, for instance 2 and then 0.5, has to restore every plane and the area.
        auto original = clip.GetSurfaces().begin();
        for (auto const& plane : back->GetSurfaces())
            ExpectSameBox(*plane, **original++);
        EXPECT_NEAR(back->GetSourceSurfaceArea().width, area.width, 1e-12);
    }
}

// A selection keeps pointers to the clip's planes, so a screen move scales them where
// they are: the same planes lie at k times their corners, vanishing points and centre,
// with k times the ticks, and the area over k times its data points.
TEST_F(PseudoClipboardTest, ScaledInPlaceTheClipsOwnPlanesLieAtTheScaledDataPoints)
{
    for (double k : {2.0, 0.5}) {
        SCOPED_TRACE(k);
        // Built anew for each factor, because scaling in place changes the clip; a shared one
        // would enter the second round already doubled.
        PseudoClipboard clip(ClipImage(), scene.wall, area, false, nullptr);
        std::shared_ptr<SurfaceRelations> const group = clip.GetSourceSurface()->GetRelations();
        Surface* const source = clip.GetSourceSurface();
        // The pointers show afterwards that no plane was replaced, and the boxes keep the corners
        // as they were.
        std::vector<Surface*> planes;
        std::vector<Box<double>> boxes;
        for (auto const& plane : clip.GetSurfaces()) {
            planes.push_back(plane.get());
            boxes.push_back(plane->GetSurfaceBox().GetBox());
        }
        ASSERT_GT(group->GetProjectionType(), 0);
        std::vector<VanishPointData> points;
        for (EVanishPoint vp : {kVP0, kVP1, kVP2})
            points.push_back(group->GetVanishPoint(vp));
        Point<double> const centre = group->GetProjectionData().centre;
        double const tick = group->GetTickDistance();
        // The matrix has to be taken before the scaling, since the same plane gives a different
        // one afterwards.
        TransformMatrix const before = source->SurfaceToDataXForm(nullptr);

        clip.ScaleInPlace(k);
        ASSERT_EQ(clip.GetSourceSurface(), source);
        std::size_t i = 0;
        for (auto const& plane : clip.GetSurfaces()) {
            // The address is compared as well as the corners: a plane replaced by an equal one
            // would leave a selection with a stale pointer.
            ASSERT_EQ(plane.get(), planes[i]);
            Box<double> const is = plane->GetSurfaceBox().GetBox();
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(is[c].x, boxes[i][c].x * k, 1e-9);
                EXPECT_NEAR(is[c].y, boxes[i][c].y * k, 1e-9);
            }
            ++i;
        }
        for (EVanishPoint vp : {kVP0, kVP1, kVP2}) {
            VanishPointData const now = group->GetVanishPoint(vp);
            // The vanishing points were stored in the order of the loop, so the enumerator serves
            // as the index. Whether a point is known must not change with the scale.
            EXPECT_EQ(now.known, points[vp].known) << vp;
            // The tolerance grows with the coordinate, as a vanishing point can lie very far out:
            // at 1000000 it is about 1, near 0 it is 1e-6.
            EXPECT_NEAR(now.location.x, points[vp].location.x * k, 1e-6 * (1 + std::abs(points[vp].location.x)));
            EXPECT_NEAR(now.location.y, points[vp].location.y * k, 1e-6 * (1 + std::abs(points[vp].location.y)));
        }
        EXPECT_NEAR(group->GetProjectionData().centre.x, centre.x * k, 1e-9);
        EXPECT_NEAR(group->GetProjectionData().centre.y, centre.y * k, 1e-9);
        EXPECT_NEAR(group->GetTickDistance(), tick * k, 1e-12);
        Rect<double> const a = clip.GetSourceSurfaceArea();
        // In place, the area keeps exactly the same numbers; only the plane below it changes.
        EXPECT_EQ(a, area);
        ExpectCornersScaled(a, before, a, source->SurfaceToDataXForm(nullptr), k);
    }
}

TEST_F(PseudoClipboardTest, OnlyTheHostClipIsReformed)
{
    // Without the host flag there is nothing to fit, and the answer is null instead of an
    // unchanged copy.
    PseudoClipboard const plain(ClipImage(), scene.floor, area, false, nullptr);
    EXPECT_EQ(plain.ReformToSurfaceIfQXSource(*scene.wall), nullptr);

    auto hostGroup = std::make_shared<SurfaceRelations>(nullptr, nullptr, 30, 30, true, nullptr);
    // A flat rectangle of the clip image's size, 64 by 48, standing for the host's picture.
    Surface hostPlane(test::SpoofedBox({0, 0}, {64, 0}, {0, 48}, {64, 48}), hostGroup, nullptr, true);
    Rect<int> hostRect(0, 0, 64, 48);
    // The extent is in the plane's own units, so an area from (0, 0) to e covers the whole plane.
    Point<double> const e = SelectionScene::Extent(hostPlane);
    PseudoClipboard const host(ClipImage(), &hostPlane, {0, 0, e.x, e.y}, true, &hostRect);
    EXPECT_EQ(host.GetHostRect(), hostRect);
    Box<double> const hostBefore = host.GetSourceSurface()->GetSurfaceBox().GetBox();

    std::unique_ptr<PseudoClipboard> const reformed = host.ReformToSurfaceIfQXSource(*scene.wall);
    ASSERT_NE(reformed, nullptr);
    EXPECT_TRUE(reformed->IsQXSource());
    EXPECT_EQ(reformed->GetSourceImage(), host.GetSourceImage());
    Surface const& plane = *reformed->GetSourceSurface();
    // The expected quad comes from the same helper, given the wall's box and the 64 by 48 host
    // rectangle.
    Box<double> const matched =
        EditSurfaceUtils::CreateMatchedBox(scene.wall->GetSurfaceBox(), Rect<double>(0, 0, 64, 48)).GetBox();
    EXPECT_EQ(plane.GetSurfaceBox().GetBox(), matched);

    // The area covers the plane: its far corner maps onto the quad's corner 3.
    Rect<double> const a = reformed->GetSourceSurfaceArea();
    EXPECT_NEAR(a.x, 0, 1e-9);
    EXPECT_NEAR(a.y, 0, 1e-9);
    Point<double> far;
    // The near corner is at 0, 0, so together with this one it shows that the area spans the plane
    // from corner 0 to the opposite corner.
    Transform(Point<double>(a.width, a.height), far, plane.SurfaceToDataXForm(nullptr));
    EXPECT_NEAR(far.x, matched.c3.x, 1e-6);
    EXPECT_NEAR(far.y, matched.c3.y, 1e-6);

    // The fitted clip is a new object, and the host clip keeps its own plane and area.
    EXPECT_EQ(host.GetSourceSurface()->GetSurfaceBox().GetBox(), hostBefore);
    EXPECT_EQ(host.GetSourceSurfaceArea(), Rect<double>(0, 0, e.x, e.y));
}

} // namespace
