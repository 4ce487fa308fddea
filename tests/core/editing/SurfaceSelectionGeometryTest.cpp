/*
 * Checks how a selection on the floor of a folded scene is cut into pieces on the planes it
 * reaches, and what is built on those pieces: outlines, enclosing area, hit tests, edge lines and
 * edit nodes. Many expected values are worked out in plane coordinates, carried into image data
 * coordinates through the plane's own transform, and compared with the selection's answer. The
 * fixture supplies one area inside the floor and one across its fold with the wall.
 */
#include "core/editing/SurfaceSelection.h"

#include "core/editing/SurfaceSelectionGeometry.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "support/SelectionScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace Tavolin;
using support::SelectionScene;
using Info = SurfaceSelection::MultiSurfaceInfo;

constexpr auto kData = SurfaceSelection::kDataCoordinates;
constexpr auto kProxy = SurfaceSelection::kProxyCoordinates;

// Maps a point from the plane's own coordinates into image data coordinates. The mapping is a
// perspective one, so the midpoint of two plane points need not land halfway between their images.
Point<double> ToData(Surface const& plane, Point<double> const& p)
{
    Point<double> q;
    Transform(p, q, plane.SurfaceToDataXForm(nullptr));
    return q;
}

Point<double> ToPlane(Surface const& plane, Point<double> const& p)
{
    Point<double> q;
    Transform(p, q, plane.DataToSurfaceXForm(nullptr));
    return q;
}

// Every outline point lies on the plane: inside its own coordinate range.
void ExpectOnPlane(Info const& piece)
{
    Point<double> const e = SelectionScene::Extent(*piece.surface);
    for (Point<double> const& p : piece.outline) {
        Point<double> const q = ToPlane(*piece.surface, p);
        // The 1e-6 margin absorbs rounding: a point cut exactly on an edge can come back from the
        // inverse transform slightly outside 0 or the extent.
        EXPECT_GE(q.x, -1e-6);
        EXPECT_GE(q.y, -1e-6);
        EXPECT_LE(q.x, e.x + 1e-6);
        EXPECT_LE(q.y, e.y + 1e-6);
    }
}

class SurfaceSelectionPieces : public ::testing::Test {
protected:
    // An area of the floor in floor coordinates: the floor spans 0..e, and its
    // edge x = 0 is the fold onto the wall.
    Rect<double> FloorArea(double fx, double fy, double fw, double fh) const
    {
        // Arguments are fractions of the floor's extent: the corner first, then the size. With fx
        // = -0.3 and fw = 0.6 the area runs from -0.3 to 0.3, half of it on either side of the
        // fold.
        Point<double> const e = SelectionScene::Extent(*scene.floor);
        return Rect<double>(e.x * fx, e.y * fy, e.x * fw, e.y * fh);
    }
    SurfaceSelection On(Rect<double> const& area, bool multi, bool clip)
    {
        return SurfaceSelection(scene.Image(), scene.Image(), scene.floor, area, noClip, multi, clip);
    }

    // Must stay declared above the two areas: members are initialised in declaration order, and
    // FloorArea reads the scene's floor. GoogleTest builds a new fixture for each test, so a proxy
    // made in one test does not reach the next.
    SelectionScene scene;
    std::shared_ptr<PseudoClipboard> noClip;
    // Inside the floor, and across the fold onto the wall.
    Rect<double> const inside = FloorArea(0.3, 0.3, 0.4, 0.3);
    Rect<double> const across = FloorArea(-0.3, 0.3, 0.6, 0.3);
};

// Runs the same area through the four flag combinations. Without multi there is exactly one piece,
// on the floor; with multi the floor comes first, the wall second, and further planes may follow.
TEST_F(SurfaceSelectionPieces, PiecesFollowTheFlags)
{
    struct Case {
        bool multi;
        bool clip;
        // The leading planes of the list. Without the clip flag only the
        // shared edges cut, so the outlines may reach past the others.
        std::vector<Surface * SelectionScene::*> planes;
        bool wholeQuad;
    };
    Case const cases[] = {
        {false, false, {&SelectionScene::floor}, true},
        {false, true, {&SelectionScene::floor}, false},
        {true, true, {&SelectionScene::floor, &SelectionScene::wall}, false},
        {true, false, {&SelectionScene::floor, &SelectionScene::wall}, false},
    };
    for (Case const& c : cases) {
        SurfaceSelection const s = On(across, c.multi, c.clip);
        auto const pieces = s.GetMultiSurfaceInfoList(kData, false);
        if (c.multi) {
            ASSERT_GE(pieces.size(), c.planes.size());
        } else {
            ASSERT_EQ(pieces.size(), 1u);
        }
        auto expected = c.planes.begin();
        for (Info const& piece : pieces) {
            if (expected != c.planes.end()) {
                EXPECT_EQ(piece.surface, scene.**expected++);
            }
            if (c.wholeQuad) {
                Box<double> const a = s.GetSourceDataArea(kData);
                // Corners are numbered row by row, so walking around the quad takes c0, c1, c3,
                // c2; numeric order would cross over itself.
                EXPECT_EQ(piece.outline, (std::list<Point<double>>{a.c0, a.c1, a.c3, a.c2}));
            } else if (c.clip) {
                ExpectOnPlane(piece);
            }
        }
    }
}

TEST_F(SurfaceSelectionPieces, PiecesLieOnlyWhereTheAreaReachesAcrossTheFold)
{
    // Floor coordinates: x = 0 is the fold onto the wall, y = 0 the edge that
    // faces the side wall in the image, y = extent an edge no plane shares.
    struct Case {
        Rect<double> area;
        bool onWall;
    };
    // In the last row x runs from 0.05 to 0.35 and y from 0.8 to 1.2 of the extent, so the area
    // leaves the floor without crossing x = 0 and must not yield a wall piece.
    Case const cases[] = {
        {FloorArea(-0.3, 0.3, 0.6, 0.3), true}, // centred on the fold
        {FloorArea(-0.1, 0.3, 0.6, 0.3), true}, // mostly on the floor
        {FloorArea(0.05, 0.8, 0.3, 0.4), false}, // near the fold, out past the floor's far edge
    };
    Box<double> const f = scene.floor->GetSurfaceBox().GetBox();
    auto measuring = [](Surface const* plane) {
        return plane->GetRelations()->GetProjectionData().GetProjectionData(plane);
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        Case const& c = cases[i];
        SurfaceSelection const s = On(c.area, true, true);
        auto const pieces = s.GetMultiSurfaceInfoList(kData, false);
        std::vector<Surface*> planes;
        for (Info const& piece : pieces) {
            planes.push_back(piece.surface);
        }
        std::vector<Surface*> const expected =
            c.onWall ? std::vector<Surface*>{scene.floor, scene.wall} : std::vector<Surface*>{scene.floor};
        EXPECT_EQ(planes, expected) << i;
        // A mismatch above is recorded without ending the test, so this skip also keeps the
        // measurement below from running on a list whose last piece is not the wall.
        if (!c.onWall || planes != expected) {
            continue;
        }
        // The wall holds what reaches past the fold on the floor, as far as it reaches there.
        Point<double> const beyond = ToData(*scene.floor, {c.area.x, c.area.y});
        // The distance from the fold corner f.c0 is read under kVP0 on the floor and under kVP2 on
        // the wall. The two must agree, because folding the area over must keep its length: 0.3 of
        // the floor's extent in the first row, 0.1 in the second.
        double const reach = measuring(scene.floor)->FindDistance(f.c0, beyond, kGridTicks, false).at(kVP0);
        double farthest = 0;
        for (Point<double> const& p : pieces.back().outline) {
            farthest = std::max(farthest, measuring(scene.wall)->FindDistance(f.c0, p, kGridTicks, false).at(kVP2));
        }
        EXPECT_NEAR(farthest, reach, 1e-6 * reach) << i;
    }
}

TEST_F(SurfaceSelectionPieces, AnAreaInsideItsPlaneNeverVisitsANeighbour)
{
    SurfaceSelection const s = On(inside, true, true);
    auto const pieces = s.GetMultiSurfaceInfoList(kData, false);
    ASSERT_EQ(pieces.size(), 1u);
    Info const& piece = pieces.front();
    EXPECT_EQ(piece.surface, scene.floor);
    Box<double> const a = s.GetSourceDataArea(kData);
    EXPECT_EQ(piece.areaBox, a);
    EXPECT_EQ(piece.surfaceBox, scene.floor->GetSurfaceBox().GetBox());
    // The reference point is the area's centre taken on the plane and then projected, which under
    // perspective is not simply the average of the quad's corners.
    Point<double> const centre = ToData(*scene.floor, s.GetSourceSurfaceAreaPos());
    EXPECT_NEAR(piece.reference.x, centre.x, 1e-9);
    EXPECT_NEAR(piece.reference.y, centre.y, 1e-9);
    ASSERT_EQ(piece.outline.size(), 4u);
}

TEST_F(SurfaceSelectionPieces, AnAreaOffItsPlaneKeepsOnePieceWithTheWholeQuad)
{
    SurfaceSelection s = On(inside, false, true);
    Point<double> const e = SelectionScene::Extent(*scene.floor);
    // The position is the area's centre, so with width 0.4 the area now spans 2.8 to 3.2 of the
    // extent and has no overlap with the floor. Clipping then yields neither an empty list nor an
    // empty outline.
    s.SetSourceSurfaceAreaPos({e.x * 3, e.y * 0.5});
    auto const pieces = s.GetMultiSurfaceInfoList(kData, false);
    ASSERT_EQ(pieces.size(), 1u);
    Box<double> const a = s.GetSourceDataArea(kData);
    EXPECT_EQ(pieces.front().outline, (std::list<Point<double>>{a.c0, a.c1, a.c3, a.c2}));
}

// Reference points stay in data coordinates whichever system is asked for, while boxes and
// outlines take the proxy factor 0.5. Code that combines the two for a proxy has to convert one of
// them.
TEST_F(SurfaceSelectionPieces, ProxyPiecesScaleQuadsButNotReferencePoints)
{
    scene.Image()->CreateProxy(0.5);
    SurfaceSelection const s = On(across, true, true);
    auto const data = s.GetMultiSurfaceInfoList(kData, false);
    auto const proxy = s.GetMultiSurfaceInfoList(kProxy, false);
    // Equal lengths are required before the loop, which tests d against its end but advances p
    // unchecked.
    ASSERT_EQ(data.size(), proxy.size());
    for (auto d = data.begin(), p = proxy.begin(); d != data.end(); ++d, ++p) {
        EXPECT_EQ(p->reference, d->reference);
        EXPECT_NEAR(p->surfaceBox.c3.x, d->surfaceBox.c3.x * 0.5, 1e-9);
        EXPECT_NEAR(p->areaBox.c1.y, d->areaBox.c1.y * 0.5, 1e-9);
        ASSERT_EQ(p->outline.size(), d->outline.size());
        EXPECT_NEAR(p->outline.front().x, d->outline.front().x * 0.5, 1e-9);
    }
}

TEST_F(SurfaceSelectionPieces, TheSourcePlaneIsFoundInDataCoordinatesAlsoWithAProxy)
{
    scene.Image()->CreateProxy(0.5);
    SurfaceSelection const s = On(across, true, true);
    // The starting value would show up if the call left it unwritten. The expected centre has x =
    // -0.3 + 0.6 / 2 = 0, so it lies on the fold itself and must still be credited to the floor.
    Point<double> location(-1, -1);
    EXPECT_EQ(s.GetSourceSurfaceAndLocation(location), scene.floor);
    Point<double> const centre = ToData(*scene.floor, s.GetSourceSurfaceAreaPos());
    EXPECT_NEAR(location.x, centre.x, 1e-9);
    EXPECT_NEAR(location.y, centre.y, 1e-9);
}

// A free edge is pushed out by 999 while a shared one keeps its line. For the side, edge 0-1 stays
// at y = 0, yet its ends slide along it, c0 to (-999, 0) and c1 from (10, 0) to (1009, 0), because
// the adjoining edges are free.
TEST_F(SurfaceSelectionPieces, WideningMovesOnlyTheEdgesNoPlaneShares)
{
    double const w = 10;
    double const h = 20;
    Box<double> const rect({0, 0}, {w, 0}, {0, h}, {w, h});
    struct Case {
        Surface* SelectionScene::*plane;
        Box<double> expected;
    };
    // The card is alone in its group; the side shares its edge 0-1 with the wall.
    Case const cases[] = {
        {&SelectionScene::card, Box<double>({-999, -999}, {w + 999, -999}, {-999, h + 999}, {w + 999, h + 999})},
        {&SelectionScene::side, Box<double>({-999, 0}, {w + 999, 0}, {-999, h + 999}, {w + 999, h + 999})},
    };
    SurfaceSelection const s = On(inside, true, false);
    for (Case const& c : cases) {
        // The box is changed in place, so each case starts from a new copy. The plane decides
        // which edges move; the coordinates come from the box.
        Box<double> b = rect;
        s.AdjustSurfaceBoxForMultiSurface(scene.*c.plane, b);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(b[i].x, c.expected[i].x, 1e-9) << i;
            EXPECT_NEAR(b[i].y, c.expected[i].y, 1e-9) << i;
        }
    }
    // The floor shares two edges (with the wall and, through it, none other).
    Box<double> b = rect;
    s.AdjustSurfaceBoxForMultiSurface(scene.floor, b);
    EXPECT_NE(b, rect);
}

// The rectangle has a border of one unit on each side, so width and height grow by 2. Corners
// spanning 10 to 30 in x would give x = 9 and width 22.
TEST_F(SurfaceSelectionPieces, TheEnclosingAreaGrowsTheOutlinesByOne)
{
    SurfaceSelection const s = On(inside, true, true);
    Box<double> const a = s.GetSourceDataArea(kData);
    double const minX = std::min({a.c0.x, a.c1.x, a.c2.x, a.c3.x});
    double const maxX = std::max({a.c0.x, a.c1.x, a.c2.x, a.c3.x});
    double const minY = std::min({a.c0.y, a.c1.y, a.c2.y, a.c3.y});
    double const maxY = std::max({a.c0.y, a.c1.y, a.c2.y, a.c3.y});
    Rect<double> const r = s.GetEnclosingArea(kData, true);
    EXPECT_NEAR(r.x, minX - 1, 1e-9);
    EXPECT_NEAR(r.y, minY - 1, 1e-9);
    EXPECT_NEAR(r.width, maxX - minX + 2, 1e-9);
    EXPECT_NEAR(r.height, maxY - minY + 2, 1e-9);

    // Across the fold the area covers both pieces' outlines.
    SurfaceSelection const t = On(across, true, true);
    Rect<double> const both = t.GetEnclosingArea(kData, false);
    for (Info const& piece : t.GetMultiSurfaceInfoList(kData, false)) {
        for (Point<double> const& p : piece.outline) {
            EXPECT_GE(p.x, both.x + 1 - 1e-9);
            EXPECT_LE(p.x, both.Right() - 1 + 1e-9);
            EXPECT_GE(p.y, both.y + 1 - 1e-9);
            EXPECT_LE(p.y, both.Bottom() - 1 + 1e-9);
        }
    }
}

TEST_F(SurfaceSelectionPieces, HitTestsAndCutEdgesCoverEveryPiece)
{
    SurfaceSelection const s = On(across, true, true);
    auto const pieces = s.GetMultiSurfaceInfoList(kData, false);
    // Ends the test if there is no second piece, since the std::next calls below dereference it.
    ASSERT_GE(pieces.size(), 2u);
    // The wall piece's reference point lies in its outline, far corners do not.
    EXPECT_EQ(std::next(pieces.begin())->surface, scene.wall);
    EXPECT_TRUE(s.HitTest(kData, std::next(pieces.begin())->reference));
    EXPECT_FALSE(s.HitTest(kData, {0, 0}));
    // The fold cuts the area; the cut is not one of the area's own edges.
    Box<double> const f = scene.floor->GetSurfaceBox().GetBox();
    // The floor's edge from c0 to c2 is its x = 0 side. An edge line running along the fold would
    // be at a distance near zero from it and fail in the loop.
    Line<double> const fold(f.c0, f.c2);
    auto const lines = s.GetEdgeLineList(kData);
    // Two quads have eight edges; leaving out the cut on either side of the fold gives 3 + 3 = 6.
    // The uncut area at the end keeps its 4.
    EXPECT_GE(lines.size(), 6u);
    for (Line<double> const& l : lines) {
        EXPECT_GT(CheesyLineDistForRays(fold, l), 0.0001);
    }
    EXPECT_EQ(On(inside, true, true).GetEdgeLineList(kData).size(), 4u);
}

TEST_F(SurfaceSelectionPieces, NodesGoAroundTheQuadWithPerspectiveMidpoints)
{
    Rect<double> const r = inside;
    SurfaceSelection const s = On(r, false, true);
    auto const nodes = s.GetSelectionNodes(kData);
    double const x0 = r.x;
    double const x1 = r.x + r.width;
    double const y0 = r.y;
    double const y1 = r.y + r.height;
    // Midpoints are averaged on the plane and projected afterwards, so they shift with the
    // perspective.
    double const xm = r.x + r.width / 2;
    double const ym = r.y + r.height / 2;
    struct Expected {
        SurfaceSelection::EditNode node;
        Point<double> onPlane;
    };
    Expected const expected[] = {
        {SurfaceSelection::kCorner0, {x0, y0}}, {SurfaceSelection::kCorner1, {x1, y0}},
        {SurfaceSelection::kCorner3, {x1, y1}}, {SurfaceSelection::kCorner2, {x0, y1}},
        {SurfaceSelection::kEdge01, {xm, y0}},  {SurfaceSelection::kEdge13, {x1, ym}},
        {SurfaceSelection::kEdge32, {xm, y1}},  {SurfaceSelection::kEdge20, {x0, ym}},
    };
    ASSERT_EQ(nodes.size(), 8u);
    auto it = nodes.begin();
    for (Expected const& e : expected) {
        Point<double> const p = ToData(*scene.floor, e.onPlane);
        EXPECT_EQ(it->first, e.node);
        EXPECT_NEAR(it->second.x, p.x, 1e-6);
        EXPECT_NEAR(it->second.y, p.y, 1e-6);
        EXPECT_EQ(it->second.width, 0);
        ++it;
    }

    // Clipped at the fold, the nodes beyond it are dropped.
    SurfaceSelection const t = On(across, false, true);
    auto const clipped = t.GetSelectionNodes(kData);
    // The area spans -0.3 to 0.3 in x, so kCorner0, kCorner2 and kEdge20 lie beyond the fold and
    // kCorner1, kCorner3 and kEdge13 on the floor. kEdge01 and kEdge32 sit on the fold itself; the
    // bounds hold whichever way those two fall.
    EXPECT_LT(clipped.size(), 8u);
    EXPECT_GT(clipped.size(), 0u);
}

TEST_F(SurfaceSelectionPieces, GeometryHandlesAreSixUnitSquaresFoundGenerouslyWhenZoomedOut)
{
    SurfaceSelection const s = On(inside, false, true);
    // Identity transforms leave the handles in data coordinates, where they can be compared with
    // the selection's quad directly.
    TransformMatrix const id = CreateTransMatrix::Identity();
    SurfaceSelectionGeometry const g(s, id, id, false);
    auto const nodes = g.GetSelectionNodes(true);
    ASSERT_EQ(nodes.size(), 8u);
    Rect<double> const corner = nodes.front().second;
    EXPECT_EQ(nodes.front().first, SurfaceSelection::kCorner0);
    EXPECT_EQ(corner.width, 6);
    // A handle is stored by its top left corner, so half of its width 6 is added to reach the
    // node's centre, which is what GetPosition returns.
    Point<double> const c0(corner.x + 3, corner.y + 3);
    EXPECT_EQ(g.GetPosition(SurfaceSelection::kCorner0, true), c0);
    EXPECT_EQ(g.GetPosition(SurfaceSelection::kNoNode, true), Point<double>(0, 0));

    // The single-plane list starts with the edge midpoints, plain averages.
    auto const single = g.GetSelectionNodes(false);
    Box<double> const a = s.GetSourceDataArea(kData);
    EXPECT_EQ(single.front().first, SurfaceSelection::kEdge01);
    EXPECT_NEAR(single.front().second.x + 3, (a.c0.x + a.c1.x) / 2, 1e-9);

    struct Case {
        Point<double> offset;
        double zoom;
        SurfaceSelection::EditNode node;
    };
    // At zoom 1 a hit reaches 3 units from the centre, the handle's own half width, border
    // included. At zoom 0.5 it reaches 15, so an offset of 15 still hits and 15.5 misses.
    Case const cases[] = {
        {{0, 0}, 1, SurfaceSelection::kCorner0},     {{3, 3}, 1, SurfaceSelection::kCorner0},
        {{3.5, 0}, 1, SurfaceSelection::kNoNode},    {{15, 0}, 0.5, SurfaceSelection::kCorner0},
        {{15.5, 0}, 0.5, SurfaceSelection::kNoNode}, {{0, -15}, 0.5, SurfaceSelection::kCorner0},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(g.FindNode(c0 + c.offset, c.zoom), c.node) << c.offset.x << " " << c.offset.y << " " << c.zoom;
    }
    EXPECT_TRUE(g.PtInBox(ToData(*scene.floor, s.GetSourceSurfaceAreaPos())));
    // The box covers the handles too, so its left side lies half a handle, 3 units, beyond the
    // leftmost corner.
    Rect<double> const box = g.GetSelectionBoxRect();
    EXPECT_NEAR(box.x, std::min({a.c0.x, a.c1.x, a.c2.x, a.c3.x}) - 3, 1e-9);
}

// Each switch makes another plane the source and restates the position for it, so going from floor
// to wall and back must cancel out to within 1e-6.
TEST_F(SurfaceSelectionPieces, RebasingTheSourceOntoANeighbourAndBackReturnsHome)
{
    SurfaceSelection s = On(inside, true, true);
    Point<double> const home = s.GetSourceSurfaceAreaPos();
    s.SwitchSurfaceReorientPosition(scene.wall);
    EXPECT_EQ(s.GetSourceSurface(), scene.wall);
    s.SwitchSurfaceReorientPosition(scene.floor);
    EXPECT_EQ(s.GetSourceSurface(), scene.floor);
    EXPECT_NEAR(s.GetSourceSurfaceAreaPos().x, home.x, 1e-6);
    EXPECT_NEAR(s.GetSourceSurfaceAreaPos().y, home.y, 1e-6);
}

} // namespace
