/*
 * Models a rectangular selection on a perspective plane that can be moved to other planes, placed
 * at a destination and spread over connected planes. The origin plane and area are the reference;
 * source and destination are each held as a plane and a centre point, and their sizes are worked
 * out on demand from the origin size and scale factors. GetMultiSurfaceInfoList turns this state
 * into one outline per plane, and bounds, edge lines, hit tests and nodes are all read from those
 * pieces. Methods that work on the destination need a destination plane to be set first. Plane
 * coordinates, data coordinates and proxy coordinates are kept apart by explicit transforms.
 */
#include "core/editing/SurfaceSelection.h"

#include "core/editing/PseudoClipboard.h"
#include "core/images/SourceImage.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/LineGeometry.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/RectOps.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/EditSurfaceUtils.h"
#include "core/tools/GetWrappedPointOnDestSurface.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tavolin {

namespace {

// A rectangle dragged leftwards or upwards keeps its place but gets positive sides: x 10 with
// width -4 becomes x 6 with width 4.
Rect<double> Normalised(Rect<double> r)
{
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

Point<double> Centre(Rect<double> const& r)
{
    return Point<double>(r.x + r.width / 2, r.y + r.height / 2);
}

// Planes belong together when they share one relations object. A null plane is in no group, so
// callers can pass an unset plane.
bool SameGroup(Surface const* a, Surface const* b)
{
    return a != nullptr && b != nullptr && a->GetRelations() == b->GetRelations();
}

// The size factor between two groups: the ratio of their root planes' scale
// factors. A group without a root, or a degenerate root, gives no factor.
Point<double> RootScaleRatio(Surface const* numeratorPlane, Surface const* denominatorPlane)
{
    Surface const* const a = numeratorPlane->GetRelations()->GetRootSurface();
    Surface const* const b = denominatorPlane->GetRelations()->GetRootSurface();
    if (a == nullptr || b == nullptr) {
        return Point<double>(1, 1);
    }
    double const d = b->CalcScaleFactor();
    // With floating-point values a zero divisor gives an infinity or NaN rather than a trap, so
    // the test can follow the division. Root factors of 4 and 2 give a ratio of 2.
    double const r = a->CalcScaleFactor() / d;
    if (d == 0 || !std::isfinite(r)) {
        return Point<double>(1, 1);
    }
    return Point<double>(r, r);
}

// Crossing of the line through a and b with the line through c and d, by the
// cross-product determinant; false when they count as parallel.
bool Intersect(Point<double> const& a, Point<double> const& b, Point<double> const& c, Point<double> const& d,
               Point<double>& out)
{
    return CrossLines(a, b - a, c, d - c, out);
}

// Corners run row by row: c0 and c1 on one side, c2 and c3 on the opposite one, so c0 and c3 are
// diagonal. Walking the border therefore needs the order 0, 1, 3, 2.
Box<double> RectToBox(Rect<double> const& r)
{
    return Box<double>(Point<double>(r.x, r.y), Point<double>(r.x + r.width, r.y), Point<double>(r.x, r.y + r.height),
                       Point<double>(r.x + r.width, r.y + r.height));
}

// The closed outline of a quad: corners 0, 1, 3, 2.
std::list<Point<double>> Outline(Box<double> const& b)
{
    return std::list<Point<double>>{b.c0, b.c1, b.c3, b.c2};
}

// A piece counts when its outline encloses some area.
bool IsPiece(std::list<Point<double>> const& outline)
{
    // The size test must come first, because BoundsOf yields an optional that is dereferenced
    // unchecked. The area is judged on the bounding rectangle, so a flat horizontal or vertical
    // sliver is rejected.
    return outline.size() >= 2 && HasArea(*BoundsOf(outline));
}

// Moves c away from o along their line, 999 units farther.
void MoveAway(Point<double>& c, Point<double> const& o)
{
    // For o at (0, 0) and c at (100, 0) the factor is 1099 / 100 and c ends at (1099, 0).
    // Coinciding points have no direction and stay put.
    double const l = PointDistance(c, o);
    if (l > 0) {
        c = o + (c - o) * ((l + 999) / l);
    }
}

// Gives each side of a plane its own bit so that shared sides can be collected with an OR: ray 1
// stands for side c0-c1, ray 3 for c1-c3, ray 5 for c2-c3 and ray 7 for c0-c2, as
// AdjustSurfaceBoxForMultiSurface reads them. Other rays add nothing.
unsigned EdgeBit(VanishRay::EBoxVanishRay ray)
{
    switch (ray) {
    case VanishRay::kRay1:
        return 1;
    case VanishRay::kRay3:
        return 2;
    case VanishRay::kRay5:
        return 4;
    case VanishRay::kRay7:
        return 8;
    default:
        return 0;
    }
}

Point<double> Midpoint(Point<double> const& a, Point<double> const& b)
{
    return Point<double>((a.x + b.x) / 2, (a.y + b.y) / 2);
}

} // namespace

// The centre can be taken from the raw area because a negative side does not shift it: x 10 with
// width -4 and x 6 with width 4 both have their centre at 8. The clipboard pointer is copied, so
// ownership is shared with the caller.
SurfaceSelection::SurfaceSelection(SourceImage* source, SourceImage* display, Surface* plane, Rect<double> const& area,
                                   std::shared_ptr<PseudoClipboard>& clipboard, bool multiPlane, bool clip)
    : sourceImage_(source), displayImage_(display), originSurface_(plane), originArea_(Normalised(area)),
      sourceSurface_(plane), sourcePos_(Centre(area)), multiSurface_(multiPlane), clipEditsToSurface_(clip),
      clipboard_(clipboard)
{}

SurfaceSelection::~SurfaceSelection() = default;

void SurfaceSelection::ResetSourceToOrigin()
{
    sourceSurface_ = originSurface_;
    sourcePos_ = Centre(originArea_);
    sourceScale_ = Point<double>(1, 1);
}

// The source centre follows the new area, while the source plane and its scale stay as they are.
void SurfaceSelection::SetOriginSurfaceArea(Rect<double> const& area)
{
    originArea_ = area;
    sourcePos_ = Centre(area);
}

// The origin size carried to the source plane. Between groups only the scale applies; within a
// group the sides may also have to trade places, since width on one plane can run along the height
// of the next.
Point<double> SurfaceSelection::GetSourceSurfaceAreaSize() const
{
    double const w = originArea_.width;
    double const h = originArea_.height;
    Point<double> const same(w * sourceScale_.x, h * sourceScale_.y);
    if (!SameGroup(originSurface_, sourceSurface_)) {
        return same;
    }
    if (originSurface_->GetSurfaceBox().GetVanishPointsSet() == sourceSurface_->GetSurfaceBox().GetVanishPointsSet()) {
        return same;
    }
    // Each fold between perpendicular planes trades the two axes.
    std::size_t const between =
        originSurface_->GetRelations()->GetIntermediateSurfaces(originSurface_, sourceSurface_).size();
    // An empty list, meaning directly joined planes, counts as even: a 40 by 30 area with scale 1
    // becomes 30 by 40. One plane in between brings it back to 40 by 30.
    if (between % 2 == 0) {
        return Point<double>(h * sourceScale_.x, w * sourceScale_.y);
    }
    return same;
}

Rect<double> SurfaceSelection::SourceRect() const
{
    Point<double> const size = GetSourceSurfaceAreaSize();
    return Rect<double>(sourcePos_.x - size.x / 2, sourcePos_.y - size.y / 2, size.x, size.y);
}

Rect<double> SurfaceSelection::GetSourceSurfaceArea() const
{
    return SourceRect();
}

TransformMatrix SurfaceSelection::GetSourceSurfaceToDataXForm() const
{
    return sourceSurface_->SurfaceToDataXForm(nullptr);
}

Box<double> SurfaceSelection::GetSourceDataArea(int coordinateType) const
{
    Box<double> box = RectToBox(SourceRect());
    Transform(box, box, GetSourceSurfaceToDataXForm());
    // Only the finished data quad is scaled, after the perspective transform, because that
    // transform works in full-size data coordinates.
    if (coordinateType == kProxyCoordinates && displayImage_ != nullptr) {
        displayImage_->ScaleToProxy(box);
    }
    return box;
}

// Moving within a group keeps the scales. Entering another group recomputes them from the roots:
// with an origin root factor of 4 and a new one of 2, the source scale is 2 and a 40 wide area
// measures 80. If the destination root has 8, the inter-surface scale becomes 0.25 and the placed
// width 20, which equals 40 * 4 / 8, so the detour through the source group does not change the
// result.
void SurfaceSelection::SetSourceSurface(Surface* plane)
{
    if (plane == nullptr || originSurface_ == nullptr || sourceSurface_ == nullptr) {
        return;
    }
    Surface* const old = sourceSurface_;
    sourceSurface_ = plane;
    if (SameGroup(old, plane)) {
        return;
    }
    sourceScale_ = Point<double>(1, 1);
    if (!SameGroup(plane, originSurface_)) {
        sourceScale_ = RootScaleRatio(originSurface_, plane);
    }
    if (dest_.surface != nullptr) {
        dest_.interSurfaceScale = RootScaleRatio(plane, dest_.surface);
    }
}

void SurfaceSelection::SetDestSurface(Surface* plane)
{
    Surface* const old = dest_.surface;
    dest_.surface = plane;
    if (plane != nullptr && clipboard_ && clipboard_->IsQXSource() && sourceSurface_ != plane
        && !SameGroup(old, plane)) {
        // The host image takes the perspective of the first plane of each
        // group it is dropped on.
        std::unique_ptr<PseudoClipboard> reformed = clipboard_->ReformToSurfaceIfQXSource(*plane);
        // Origin, source plane, area and centre must change together, as they all describe the
        // reformed clipboard. They are read before the move, which leaves reformed empty.
        // Assigning clipboard_ affects this selection alone; other holders of the old clipboard
        // keep it.
        if (reformed) {
            originSurface_ = reformed->GetSourceSurface();
            sourceSurface_ = originSurface_;
            originArea_ = reformed->GetSourceSurfaceArea();
            sourcePos_ = Centre(originArea_);
            clipboard_ = std::shared_ptr<PseudoClipboard>(std::move(reformed));
        }
    }
    // A move inside the group the destination already had keeps its scale. A first destination,
    // another group or a null plane goes on to the reset.
    if (old != nullptr && SameGroup(old, plane)) {
        return;
    }
    // This runs after the possible reform above, so the ratio is taken from the source plane that
    // is now in force.
    dest_.interSurfaceScale = Point<double>(1, 1);
    if (plane != nullptr && sourceSurface_ != nullptr && !SameGroup(plane, sourceSurface_)) {
        dest_.interSurfaceScale = RootScaleRatio(sourceSurface_, plane);
    }
}

// Two factors apply on top of the source size: the selection's own scale and the one that evens
// out the groups. A 40 by 30 source with scale 2 and inter-surface scale 0.5 stays 40 by 30.
Point<double> SurfaceSelection::GetDestSurfaceAreaSize() const
{
    return GetSourceSurfaceAreaSize() * dest_.scale * dest_.interSurfaceScale;
}

Rect<double> SurfaceSelection::DestRect() const
{
    Point<double> const size = GetDestSurfaceAreaSize();
    return Rect<double>(dest_.location.x - size.x / 2, dest_.location.y - size.y / 2, size.x, size.y);
}

// Finds the mirroring needed when source and destination share their vanishing points but their
// corners run in opposite senses. At most one of the two flags is set, and both are false whenever
// no mirroring applies.
void SurfaceSelection::GetReflectionsForDestination(bool& horizontal, bool& vertical) const
{
    horizontal = false;
    vertical = false;
    SurfaceBox const& source = sourceSurface_->GetSurfaceBox();
    SurfaceBox const& dest = dest_.surface->GetSurfaceBox();
    if (source.GetVanishPointsSet() != dest.GetVanishPointsSet()) {
        return;
    }
    Box<double> const s = source.GetBox();
    Box<double> const d = dest.GetBox();
    if (Clockwise(s.c0, s.c1, s.c3) == Clockwise(d.c0, d.c1, d.c3)) {
        return;
    }
    // The last plane in the chain is taken as the destination's neighbour; the vanishing point the
    // two have in common picks the axis. For a clipboard of the QX kind the destination's
    // calibration plane is appended and so takes that role. With no chain there is no axis to
    // choose.
    std::list<Surface*> chain = sourceSurface_->GetRelations()->GetIntermediateSurfaces(dest_.surface, sourceSurface_);
    if (SourceIsQXClip() && dest_.surface->GetCalibrationSurface() != nullptr) {
        chain.push_back(dest_.surface->GetCalibrationSurface());
    }
    if (chain.empty()) {
        return;
    }
    EVanishPoint common = kVP0;
    GetCommonVP(chain.back()->GetSurfaceBox(), dest, common);
    if (dest.GetPrimarySecondaryVanishRays(common).first.id == VanishRay::kRay1) {
        vertical = true;
    } else {
        horizontal = true;
    }
}

TransformMatrix SurfaceSelection::GetDestSurfaceToDataXForm() const
{
    bool rh = false;
    bool rv = false;
    GetReflectionsForDestination(rh, rv);
    TransformMatrix const mirror = rh || rv ? CreateTransMatrix::Flip(rh, rv) : CreateTransMatrix::Identity();
    Point<double> const l = dest_.location;
    // Read from right to left: the centre goes to the origin, the area is rotated, mirrored and
    // flipped there, then moved back and projected to data. The centre thus stays fixed. With the
    // centre at (50, 40) and only a horizontal flip, (60, 40) becomes (10, 0), then (-10, 0), and
    // ends at (40, 40).
    return dest_.surface->SurfaceToDataXForm(sourceSurface_) * CreateTransMatrix::Translate(l.x, l.y, 1.0)
        * CreateTransMatrix::Flip(dest_.hFlip, dest_.vFlip) * mirror * CreateTransMatrix::Rotate(dest_.rotation)
        * CreateTransMatrix::Translate(-l.x, -l.y, 1.0);
}

Box<double> SurfaceSelection::GetDestDataArea(int coordinateType) const
{
    Box<double> box = RectToBox(DestRect());
    Transform(box, box, GetDestSurfaceToDataXForm());
    if (coordinateType == kProxyCoordinates && displayImage_ != nullptr) {
        displayImage_->ScaleToProxy(box);
    }
    return box;
}

bool SurfaceSelection::SourceIsQXClip() const
{
    return clipboard_ && clipboard_->IsQXSource();
}

// Tells whether the area still projects to a usable quad where it now sits: at the destination if
// there is one, else at the source. A transform near the horizon can fold the quad over, which the
// convexity and vanishing-point tests are there to catch.
bool SurfaceSelection::IsValid() const
{
    Box<double> q;
    if (dest_.surface == nullptr) {
        q = RectToBox(SourceRect());
        Transform(q, q, sourceSurface_->SurfaceToDataXForm(nullptr));
    } else {
        q = RectToBox(DestRect());
        Transform(q, q, GetDestSurfaceToDataXForm());
    }
    if (displayImage_ != nullptr) {
        displayImage_->ScaleToProxy(q);
    }
    Point<double> const c0 = q.c0;
    Point<double> const c1 = q.c1;
    Point<double> const c2 = q.c2;
    Point<double> const c3 = q.c3;

    // Convexity: the diagonals of the corners in angular order must cross
    // inside the quad.
    Point<double> const m = CrossingOrOrigin(Line<double>(c0, c3), Line<double>(c1, c2));
    std::list<Point<double>> const corners{c0, c1, c2, c3};
    Point<double> p[4];
    // Each call returns the angle from which the next search starts, so the four calls collect the
    // corners in turn around m.
    double angle = 90;
    for (Point<double>& pi : p) {
        angle = EditSurfaceUtils::FindNextNode(m, corners, angle, pi);
    }
    Point<double> const x = CrossingOrOrigin(Line<double>(p[0], p[2]), Line<double>(p[1], p[3]));
    if (!Contains(x, std::list<Point<double>>{p[0], p[1], p[2], p[3]})) {
        return false;
    }

    // v1 is where the lines c0-c1 and c2-c3 meet, v2 where c1-c3 and c0-c2 meet. The corners are
    // then relabelled by distance: b and d become the ends nearer to v1, and after that a and b
    // the ends nearer to v2.
    Point<double> v1(0, 0);
    Point<double> v2(0, 0);
    bool const hasV1 = Intersect(c1, c0, c2, c3, v1);
    bool const hasV2 = Intersect(c1, c3, c0, c2, v2);
    Point<double> a = c1;
    Point<double> b = c0;
    Point<double> c = c3;
    Point<double> d = c2;
    if (hasV1) {
        if (PointDistance(c1, v1) < PointDistance(c0, v1)) {
            a = c0;
            b = c1;
        }
        if (PointDistance(c2, v1) <= PointDistance(c3, v1)) {
            c = c3;
            d = c2;
        } else {
            c = c2;
            d = c3;
        }
    }
    if (hasV2) {
        if (PointDistance(a, v2) > PointDistance(c, v2)) {
            std::swap(a, c);
        }
        if (PointDistance(d, v2) < PointDistance(b, v2)) {
            std::swap(b, d);
        }
    }
    // The swaps may have paired the corners differently, so both crossings are taken again from
    // the relabelled edges before they are tested.
    Intersect(a, b, d, c, v1);
    Intersect(a, c, b, d, v2);

    // Each edge's vanishing point must lie beyond the edge, on the side of its
    // nearer end (within 5 units).
    auto const beyond = [](Point<double> const& v, Point<double> const& end, Point<double> const& nearer) {
        // For an edge from end (0, 0) to nearer (10, 0), a crossing at (30, 0) passes: 30 exceeds
        // the edge length 10 and 20 is not more than 30. One at (6, 0) lies within the edge and
        // fails, as 6 is less than 10.
        double const toEnd = PointDistance(v, end);
        double const toNearer = PointDistance(v, nearer);
        return toEnd > PointDistance(end, nearer) && (toNearer <= toEnd || std::fabs(toEnd - toNearer) < 5);
    };
    return beyond(v2, c, a) && beyond(v1, a, b) && beyond(v1, c, d) && beyond(v2, d, b);
}

Box<double> SurfaceSelection::ScaledForSource(Box<double> quad, ECoordinateType type) const
{
    if (type == kProxyCoordinates && sourceImage_ != nullptr && sourceImage_->HasProxy()) {
        sourceImage_->ScaleToProxy(quad);
    }
    return quad;
}

// True while a clip still lies on the very plane it came with. Such a selection is outlined whole,
// without being cut to the plane.
bool SurfaceSelection::OnOwnClipSurface() const
{
    return sourceImage_ != nullptr && clipboard_ && sourceImage_->DataRef() == L"clip"
        && sourceSurface_ == dest_.surface && sourceSurface_ == clipboard_->GetSourceSurface();
}

// Builds the pieces of the area, starting with the plane it sits on and then walking to connected
// planes. The source is used when asked for or when there is no destination. The result is never
// empty: if no plane holds a piece, the whole uncut area is returned as one.
SurfaceSelection::MultiSurfaceInfoList SurfaceSelection::GetMultiSurfaceInfoList(ECoordinateType type,
                                                                                 bool useSource) const
{
    MultiSurfaceInfoList list;
    bool const source = dest_.surface == nullptr || useSource;
    Surface* const plane = source ? sourceSurface_ : dest_.surface;
    TransformMatrix const toData = source ? GetSourceSurfaceToDataXForm() : GetDestSurfaceToDataXForm();
    Box<double> const area = source ? GetSourceDataArea(type) : GetDestDataArea(type);
    Point<double> const centre = source ? sourcePos_ : dest_.location;
    Box<double> placed = RectToBox(source ? SourceRect() : DestRect());
    Transform(placed, placed, toData);
    Box<double> const planeQuad = ScaledForSource(plane->GetSurfaceBox().GetBox(), type);

    // The walk moves the selection from plane to plane, so it works on a copy and leaves this
    // object unchanged. Clearing the copy's destination is what makes CalcSelectionOnSurface take
    // its source branch.
    SurfaceSelection working(*this);
    if (useSource) {
        working.SetDestSurface(nullptr);
    }
    std::list<Point<double>> outline = working.GetSurfaceClippedSelection(plane, placed, type);
    Point<double> reference;
    Transform(centre, reference, toData);
    if (IsPiece(outline)) {
        list.emplace_back(plane, reference, planeQuad, area, std::move(outline));
    }
    if (multiSurface_) {
        std::list<Point<double>> const planeOutline = Outline(planeQuad);
        // One corner outside the plane is enough to look at the neighbours; an area wholly inside
        // cannot reach them, and the walk is spared.
        bool const leaves = !Contains(area.c0, planeOutline) || !Contains(area.c1, planeOutline)
            || !Contains(area.c3, planeOutline) || !Contains(area.c2, planeOutline);
        if (leaves) {
            CalcSelectionOnChildSurfaces(type, &working, list, plane, reference);
            CalcSelectionOnParentSurface(type, &working, list, plane, reference);
        }
    }
    if (list.empty()) {
        list.emplace_back(plane, reference, planeQuad, area, Outline(area));
    }
    return list;
}

// Goes down the tree of calibrated planes. A branch ends at the first child without a piece, so
// planes beyond it are not visited.
void SurfaceSelection::CalcSelectionOnChildSurfaces(ECoordinateType type, SurfaceSelection* working,
                                                    MultiSurfaceInfoList& list, Surface* from,
                                                    Point<double> point) const
{
    for (Surface* child : from->GetCalibratedSurfaces(true)) {
        Point<double> carried;
        if (CalcSelectionOnSurface(type, working, list, from, child, point, carried)) {
            CalcSelectionOnChildSurfaces(type, working, list, child, carried);
        }
    }
}

void SurfaceSelection::CalcSelectionOnParentSurface(ECoordinateType type, SurfaceSelection* working,
                                                    MultiSurfaceInfoList& list, Surface* from,
                                                    Point<double> point) const
{
    Surface* const parent = from->GetCalibrationSurface();
    if (parent == nullptr) {
        return;
    }
    Point<double> onParent;
    if (CalcSelectionOnSurface(type, working, list, from, parent, point, onParent)) {
        // Siblings are reached across the parent, so they are tried only if the parent holds a
        // piece. The plane just left is skipped because it has been handled already and would be
        // listed twice.
        for (Surface* sibling : parent->GetCalibratedSurfaces(true)) {
            if (sibling == from) {
                continue;
            }
            Point<double> onSibling;
            if (CalcSelectionOnSurface(type, working, list, parent, sibling, onParent, onSibling)) {
                CalcSelectionOnChildSurfaces(type, working, list, sibling, onSibling);
            }
        }
    }
    // The group's root is reached even when this parent held no piece.
    CalcSelectionOnParentSurface(type, working, list, parent, onParent);
}

// Seats the working copy on the neighbour and records a piece if some of the area falls there. The
// point is the area's centre in data coordinates. It is carried over before anything is tested, so
// callers may use it even after a false result.
bool SurfaceSelection::CalcSelectionOnSurface(ECoordinateType type, SurfaceSelection* working,
                                              MultiSurfaceInfoList& list, Surface* from, Surface* to,
                                              Point<double> point, Point<double>& carried) const
{
    carried = GetWrappedPointOnDestSurface(from, to, point);
    Box<double> placed;
    Box<double> area;
    Point<double> onPlane;
    if (working->GetDestSurface() == nullptr) {
        Transform(carried, onPlane, to->DataToSurfaceXForm(nullptr));
        // Plane and centre are both set anew on each visit, so it does not matter where an earlier
        // branch left the working copy. They must be set before the rectangle is read, as its size
        // can depend on the plane.
        working->SetSourceSurface(to);
        working->SetSourceSurfaceAreaPos(onPlane);
        placed = RectToBox(working->SourceRect());
        Transform(placed, placed, to->SurfaceToDataXForm(nullptr));
        area = working->GetSourceDataArea(type);
    } else {
        // The source plane is passed here because GetDestSurfaceToDataXForm passes it as well; the
        // centre has to be measured in the same frame it is later projected from.
        Transform(carried, onPlane, to->DataToSurfaceXForm(sourceSurface_));
        working->SetDestSurface(to);
        working->SetDestLocation(onPlane);
        TransformMatrix const toData = working->GetDestSurfaceToDataXForm();
        placed = RectToBox(working->DestRect());
        Transform(placed, placed, toData);
        area = working->GetDestDataArea(type);
    }
    std::list<Point<double>> outline = working->GetSurfaceClippedSelection(to, placed, type);
    if (!IsPiece(outline)) {
        return false;
    }
    list.emplace_back(to, carried, ScaledForSource(to->GetSurfaceBox().GetBox(), type), area, std::move(outline));
    return true;
}

// Takes the quad in data coordinates and returns its visible outline, or an empty list if it
// misses the plane. On the cutting path the caller's quad is left in plane coordinates, so it must
// not be reused as data afterwards.
std::list<Point<double>> SurfaceSelection::GetSurfaceClippedSelection(Surface const* plane, Box<double>& quad,
                                                                      ECoordinateType type) const
{
    auto const toProxy = [&](std::list<Point<double>>& points) {
        if (type == kProxyCoordinates && sourceImage_ != nullptr && sourceImage_->HasProxy()) {
            sourceImage_->ScaleToProxy(points);
        }
    };
    if (OnOwnClipSurface() || (!clipEditsToSurface_ && !multiSurface_)) {
        std::list<Point<double>> outline = Outline(quad);
        toProxy(outline);
        return outline;
    }
    TransformMatrix const toPlane = plane->DataToSurfaceXForm(nullptr);
    Box<double> planeQuad = plane->GetSurfaceBox().GetBox();
    Transform(planeQuad, planeQuad, toPlane);
    if (!clipEditsToSurface_) {
        // Only the edges shared with a connected plane cut the area.
        AdjustSurfaceBoxForMultiSurface(plane, planeQuad);
    }
    Transform(quad, quad, toPlane);
    Rect<double> const planeBounds = BoundsOf(planeQuad);
    if (!Overlap(BoundsOf(quad), planeBounds)) {
        return {};
    }
    // Cutting is done in plane coordinates, where the plane's bounds are an upright rectangle, and
    // the result is projected back. On a plane spanning 0 to 100, an area from x 80 to 120 keeps
    // 80 to 100.
    std::list<Point<double>> outline = ClipPolyToRect(planeBounds, Outline(quad));
    Transform(outline, outline, plane->SurfaceToDataXForm(nullptr));
    toProxy(outline);
    return outline;
}

// Pushes every side without a connected plane outwards, so that the area may overhang it, while
// shared sides stay and hand the rest to the neighbour. Each side moves by drawing its two corners
// away from the opposite ones, which keeps the adjoining sides on their lines.
void SurfaceSelection::AdjustSurfaceBoxForMultiSurface(Surface const* plane, Box<double>& quad) const
{
    unsigned shared = 0;
    if (Surface const* parent = plane->GetCalibrationSurface()) {
        shared |= EdgeBit(FindCommonRayForMeasureBar(plane, parent).first);
    }
    for (Surface const* child : plane->GetCalibratedSurfaces(true)) {
        shared |= EdgeBit(FindCommonRayForMeasureBar(plane, child).first);
    }
    if ((shared & 1) == 0) {
        MoveAway(quad.c0, quad.c2);
        MoveAway(quad.c1, quad.c3);
    }
    if ((shared & 4) == 0) {
        MoveAway(quad.c2, quad.c0);
        MoveAway(quad.c3, quad.c1);
    }
    if ((shared & 2) == 0) {
        MoveAway(quad.c1, quad.c0);
        MoveAway(quad.c3, quad.c2);
    }
    if ((shared & 8) == 0) {
        MoveAway(quad.c0, quad.c1);
        MoveAway(quad.c2, quad.c3);
    }
}

bool SurfaceSelection::TestForSurfaceLineSegment(Box<double> const& quad, Line<double> const& segment) const
{
    Line<double> const edges[4] = {{quad.c0, quad.c1}, {quad.c1, quad.c3}, {quad.c3, quad.c2}, {quad.c2, quad.c0}};
    for (Line<double> const& edge : edges) {
        if (CheesyLineDistForRays(edge, segment) < 0.0001) {
            return true;
        }
    }
    return false;
}

// Keeps the outline segments that lie on the area's own border and drops those created by cutting
// at a plane's edge, so an area spread over two planes shows no line along the fold. The last
// point is joined to the first to close the outline.
std::list<Line<double>> SurfaceSelection::GetSurfaceClippedLines(Box<double> const& quad,
                                                                 std::list<Point<double>> const& outline) const
{
    std::list<Line<double>> lines;
    for (auto it = outline.begin(); it != outline.end(); ++it) {
        auto const next = std::next(it) == outline.end() ? outline.begin() : std::next(it);
        Line<double> const segment(*it, *next);
        if (TestForSurfaceLineSegment(quad, segment)) {
            lines.push_back(segment);
        }
    }
    return lines;
}

Rect<double> SurfaceSelection::GetEnclosingArea(ECoordinateType type, bool useSource) const
{
    Rect<double> result;
    for (MultiSurfaceInfo const& piece : GetMultiSurfaceInfoList(type, useSource)) {
        // A piece without bounds counts as an empty rectangle, which the union ignores; otherwise
        // it would pull the result towards the origin.
        result = UnionIgnoringEmpty(result, BoundsOf(piece.outline).value_or(Rect<double>()));
    }
    return Grow(result, 1);
}

std::list<Line<double>> SurfaceSelection::GetEdgeLineList(ECoordinateType type) const
{
    std::list<Line<double>> lines;
    for (MultiSurfaceInfo const& piece : GetMultiSurfaceInfoList(type, false)) {
        lines.splice(lines.end(), GetSurfaceClippedLines(piece.areaBox, piece.outline));
    }
    return lines;
}

// The point must be in the coordinate type that is passed, because the outlines are built in it.
bool SurfaceSelection::HitTest(ECoordinateType type, Point<double> const& point) const
{
    for (MultiSurfaceInfo const& piece : GetMultiSurfaceInfoList(type, false)) {
        if (Contains(point, piece.outline)) {
            return true;
        }
    }
    return false;
}

SurfaceSelection::NodeList SurfaceSelection::GetSelectionNodes(ECoordinateType type) const
{
    NodeList nodes;
    for (MultiSurfaceInfo const& piece : GetMultiSurfaceInfoList(type, false)) {
        GetNodesOnSurface(nodes, piece.surface, piece.surfaceBox, piece.areaBox);
    }
    return nodes;
}

// Adds the corner and edge handles of one piece, each as a zero-sized rectangle at its point.
// Handles that belong to the part of the area lying on another plane are left out.
void SurfaceSelection::GetNodesOnSurface(NodeList& nodes, Surface const* plane, Box<double> const& planeQuad,
                                         Box<double> const& areaQuad) const
{
    TransformMatrix const toPlane = plane->DataToSurfaceXForm(nullptr);
    Box<double> q = planeQuad;
    bool filter = false;
    if (OnOwnClipSurface() || !clipEditsToSurface_) {
        if (multiSurface_) {
            AdjustSurfaceBoxForMultiSurface(plane, q);
            filter = true;
        }
    } else {
        Box<double> qp;
        Box<double> ap;
        Transform(q, qp, toPlane);
        Transform(areaQuad, ap, toPlane);
        // If the area misses the plane altogether, filtering would remove each handle. It is then
        // switched off, which suits the uncut area GetMultiSurfaceInfoList falls back to.
        filter = Overlap(BoundsOf(qp), BoundsOf(ap));
    }
    std::list<Point<double>> const keepIn = Outline(q);
    auto const add = [&](EditNode node, Point<double> const& p) {
        if (!filter || Contains(p, keepIn)) {
            nodes.emplace_back(node, Rect<double>(p.x, p.y, 0, 0));
        }
    };
    add(kCorner0, areaQuad.c0);
    add(kCorner1, areaQuad.c1);
    add(kCorner3, areaQuad.c3);
    add(kCorner2, areaQuad.c2);

    TransformMatrix const toData = plane->SurfaceToDataXForm(nullptr);
    // The middle is taken on the plane and projected back, so it follows the perspective. Halving
    // the data coordinates would put the handle off the true middle of a foreshortened edge.
    auto const middle = [&](Point<double> const& a, Point<double> const& b) {
        Point<double> pa;
        Point<double> pb;
        Transform(a, pa, toPlane);
        Transform(b, pb, toPlane);
        Point<double> m;
        Transform(Midpoint(pa, pb), m, toData);
        return m;
    };
    add(kEdge01, middle(areaQuad.c0, areaQuad.c1));
    add(kEdge13, middle(areaQuad.c1, areaQuad.c3));
    add(kEdge32, middle(areaQuad.c3, areaQuad.c2));
    add(kEdge20, middle(areaQuad.c2, areaQuad.c0));
}

Surface* SurfaceSelection::GetSourceSurfaceAndLocation(Point<double>& location) const
{
    // Data coordinates throughout: the reference points are data points, so
    // the plane quads they are tested against must be too, proxy or not.
    MultiSurfaceInfoList const pieces = GetMultiSurfaceInfoList(kDataCoordinates, true);
    if (pieces.empty()) {
        return nullptr;
    }
    for (MultiSurfaceInfo const& piece : pieces) {
        // A reference point is the area's centre as carried onto that plane, so the first plane
        // containing its own point is where the centre really lies. If none does, the last piece
        // stands in.
        if (Contains(piece.reference, Outline(piece.surfaceBox))) {
            location = piece.reference;
            return piece.surface;
        }
    }
    location = pieces.back().reference;
    return pieces.back().surface;
}

void SurfaceSelection::SwitchSurfaceReorientPosition(Surface* plane)
{
    if (dest_.surface != nullptr) {
        SwitchDestSurfaceReorientPosition(plane);
    } else {
        SwitchSourceSurfaceReorientPosition(plane);
    }
}

// The centre is projected to data through the old plane first, since SetDestSurface replaces the
// plane and may replace the source too. The location is stored last, in the new plane's
// coordinates; the plane must not be null.
void SurfaceSelection::SwitchDestSurfaceReorientPosition(Surface* plane)
{
    Point<double> data;
    Transform(dest_.location, data, GetDestSurfaceToDataXForm());
    data = GetWrappedPointOnDestSurface(dest_.surface, plane, data);
    Point<double> location;
    Transform(data, location, plane->DataToSurfaceXForm(sourceSurface_));
    SetDestSurface(plane);
    dest_.location = location;
}

// Follows the same order for the source: the centre leaves through the old plane's transform
// before SetSourceSurface switches planes, which may also change the scales but does not touch the
// position.
void SurfaceSelection::SwitchSourceSurfaceReorientPosition(Surface* plane)
{
    Point<double> data;
    Transform(sourcePos_, data, sourceSurface_->SurfaceToDataXForm(nullptr));
    data = GetWrappedPointOnDestSurface(sourceSurface_, plane, data);
    Point<double> position;
    Transform(data, position, plane->DataToSurfaceXForm(nullptr));
    SetSourceSurface(plane);
    sourcePos_ = position;
}

} // namespace Tavolin
