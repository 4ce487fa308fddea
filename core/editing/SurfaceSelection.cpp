#include "core/editing/SurfaceSelection.h"

#include "core/editing/PseudoClipboard.h"
#include "core/images/SourceImage.h"
#include "core/model/CreateTransMatrix.h"
#include "core/model/LineGeometry.h"
#include "core/model/PolygonGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/EditSurfaceUtils.h"

#include <cmath>
#include <utility>

namespace Tavolin {

namespace {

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

Point<double> IntersectOrOrigin(Point<double> const& a, Point<double> const& b, Point<double> const& c,
                                Point<double> const& d)
{
    Point<double> out(0, 0);
    Intersect(a, b, c, d, out);
    return out;
}

Box<double> RectToBox(Rect<double> const& r)
{
    return Box<double>(Point<double>(r.x, r.y), Point<double>(r.x + r.width, r.y),
                       Point<double>(r.x, r.y + r.height), Point<double>(r.x + r.width, r.y + r.height));
}

} // namespace

SurfaceSelection::SurfaceSelection(SourceImage* source, SourceImage* display, Surface* plane,
                                   Rect<double> const& area, std::shared_ptr<PseudoClipboard>& clipboard,
                                   bool multiPlane, bool clip)
    : mSourceImage(source), mDisplayImage(display), mOriginSurface(plane), mOriginArea(Normalised(area)),
      mSourceSurface(plane), mSourcePos(Centre(area)), mMultiSurface(multiPlane), mClipEditsToSurface(clip),
      mClipboard(clipboard)
{
}

SurfaceSelection::~SurfaceSelection() = default;

void SurfaceSelection::ResetSourceToOrigin()
{
    mSourceSurface = mOriginSurface;
    mSourcePos = Centre(mOriginArea);
    mSourceScale = Point<double>(1, 1);
}

void SurfaceSelection::SetOriginSurfaceArea(Rect<double> const& area)
{
    mOriginArea = area;
    mSourcePos = Centre(area);
}

Point<double> SurfaceSelection::GetSourceSurfaceAreaSize() const
{
    double const w = mOriginArea.width;
    double const h = mOriginArea.height;
    Point<double> const same(w * mSourceScale.x, h * mSourceScale.y);
    if (!SameGroup(mOriginSurface, mSourceSurface)) {
        return same;
    }
    if (mOriginSurface->GetSurfaceBox().GetVanishPointsSet() == mSourceSurface->GetSurfaceBox().GetVanishPointsSet()) {
        return same;
    }
    // Each fold between perpendicular planes trades the two axes.
    std::size_t const between =
        mOriginSurface->GetRelations()->GetIntermediateSurfaces(mOriginSurface, mSourceSurface).size();
    if (between % 2 == 0) {
        return Point<double>(h * mSourceScale.x, w * mSourceScale.y);
    }
    return same;
}

Rect<double> SurfaceSelection::SourceRect() const
{
    Point<double> const size = GetSourceSurfaceAreaSize();
    return Rect<double>(mSourcePos.x - size.x / 2, mSourcePos.y - size.y / 2, size.x, size.y);
}

Rect<double> SurfaceSelection::GetSourceSurfaceArea() const
{
    return SourceRect();
}

TransformMatrix SurfaceSelection::GetSourceSurfaceToDataXForm() const
{
    return mSourceSurface->SurfaceToDataXForm(nullptr);
}

Box<double> SurfaceSelection::GetSourceDataArea(int coordinateType) const
{
    Box<double> box = RectToBox(SourceRect());
    Transform(box, box, GetSourceSurfaceToDataXForm());
    if (coordinateType == kProxyCoordinates && mDisplayImage != nullptr) {
        mDisplayImage->ScaleToProxy(box);
    }
    return box;
}

void SurfaceSelection::SetSourceSurface(Surface* plane)
{
    if (plane == nullptr || mOriginSurface == nullptr || mSourceSurface == nullptr) {
        return;
    }
    Surface* const old = mSourceSurface;
    mSourceSurface = plane;
    if (SameGroup(old, plane)) {
        return;
    }
    mSourceScale = Point<double>(1, 1);
    if (!SameGroup(plane, mOriginSurface)) {
        mSourceScale = RootScaleRatio(mOriginSurface, plane);
    }
    if (mDest.surface != nullptr) {
        mDest.interSurfaceScale = RootScaleRatio(plane, mDest.surface);
    }
}

void SurfaceSelection::SetDestSurface(Surface* plane)
{
    Surface* const old = mDest.surface;
    mDest.surface = plane;
    if (plane != nullptr && mClipboard && mClipboard->IsQXSource() && mSourceSurface != plane &&
        !SameGroup(old, plane)) {
        // The host image takes the perspective of the first plane of each
        // group it is dropped on.
        std::unique_ptr<PseudoClipboard> reformed = mClipboard->ReformToSurfaceIfQXSource(*plane);
        if (reformed) {
            mOriginSurface = reformed->GetSourceSurface();
            mSourceSurface = mOriginSurface;
            mOriginArea = reformed->GetSourceSurfaceArea();
            mSourcePos = Centre(mOriginArea);
            mClipboard = std::shared_ptr<PseudoClipboard>(std::move(reformed));
        }
    }
    if (old != nullptr && SameGroup(old, plane)) {
        return;
    }
    mDest.interSurfaceScale = Point<double>(1, 1);
    if (plane != nullptr && mSourceSurface != nullptr && !SameGroup(plane, mSourceSurface)) {
        mDest.interSurfaceScale = RootScaleRatio(mSourceSurface, plane);
    }
}

Point<double> SurfaceSelection::GetDestSurfaceAreaSize() const
{
    return GetSourceSurfaceAreaSize() * mDest.scale * mDest.interSurfaceScale;
}

Rect<double> SurfaceSelection::DestRect() const
{
    Point<double> const size = GetDestSurfaceAreaSize();
    return Rect<double>(mDest.location.x - size.x / 2, mDest.location.y - size.y / 2, size.x, size.y);
}

void SurfaceSelection::GetReflectionsForDestination(bool& horizontal, bool& vertical) const
{
    horizontal = false;
    vertical = false;
    SurfaceBox const& source = mSourceSurface->GetSurfaceBox();
    SurfaceBox const& dest = mDest.surface->GetSurfaceBox();
    if (source.GetVanishPointsSet() != dest.GetVanishPointsSet()) {
        return;
    }
    Box<double> const s = source.GetBox();
    Box<double> const d = dest.GetBox();
    if (Clockwise(s.c0, s.c1, s.c3) == Clockwise(d.c0, d.c1, d.c3)) {
        return;
    }
    std::list<Surface*> chain = mSourceSurface->GetRelations()->GetIntermediateSurfaces(mDest.surface, mSourceSurface);
    if (SourceIsQXClip() && mDest.surface->GetCalibrationSurface() != nullptr) {
        chain.push_back(mDest.surface->GetCalibrationSurface());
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
    Point<double> const l = mDest.location;
    return mDest.surface->SurfaceToDataXForm(mSourceSurface) * CreateTransMatrix::Translate(l.x, l.y, 1.0) *
           CreateTransMatrix::Flip(mDest.hFlip, mDest.vFlip) * mirror * CreateTransMatrix::Rotate(mDest.rotation) *
           CreateTransMatrix::Translate(-l.x, -l.y, 1.0);
}

Box<double> SurfaceSelection::GetDestDataArea(int coordinateType) const
{
    Box<double> box = RectToBox(DestRect());
    Transform(box, box, GetDestSurfaceToDataXForm());
    if (coordinateType == kProxyCoordinates && mDisplayImage != nullptr) {
        mDisplayImage->ScaleToProxy(box);
    }
    return box;
}

bool SurfaceSelection::SourceIsQXClip() const
{
    return mClipboard && mClipboard->IsQXSource();
}

bool SurfaceSelection::IsValid() const
{
    Box<double> q;
    if (mDest.surface == nullptr) {
        q = RectToBox(SourceRect());
        Transform(q, q, mSourceSurface->SurfaceToDataXForm(nullptr));
    } else {
        q = RectToBox(DestRect());
        Transform(q, q, GetDestSurfaceToDataXForm());
    }
    if (mDisplayImage != nullptr) {
        mDisplayImage->ScaleToProxy(q);
    }
    Point<double> const c0 = q.c0;
    Point<double> const c1 = q.c1;
    Point<double> const c2 = q.c2;
    Point<double> const c3 = q.c3;

    // Convexity: the diagonals of the corners in angular order must cross
    // inside the quad.
    Point<double> const m = IntersectOrOrigin(c0, c3, c1, c2);
    std::list<Point<double>> const corners{c0, c1, c2, c3};
    Point<double> p[4];
    double angle = 90;
    for (Point<double>& pi : p) {
        angle = EditSurfaceUtils::FindNextNode(m, corners, angle, pi);
    }
    Point<double> const x = IntersectOrOrigin(p[0], p[2], p[1], p[3]);
    if (!Contains(x, std::list<Point<double>>{p[0], p[1], p[2], p[3]})) {
        return false;
    }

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
    Intersect(a, b, d, c, v1);
    Intersect(a, c, b, d, v2);

    // Each edge's vanishing point must lie beyond the edge, on the side of its
    // nearer end (within 5 units).
    auto const beyond = [](Point<double> const& v, Point<double> const& end, Point<double> const& nearer) {
        double const toEnd = PointDistance(v, end);
        double const toNearer = PointDistance(v, nearer);
        return toEnd > PointDistance(end, nearer) && (toNearer <= toEnd || std::fabs(toEnd - toNearer) < 5);
    };
    return beyond(v2, c, a) && beyond(v1, a, b) && beyond(v1, c, d) && beyond(v2, d, b);
}

} // namespace Tavolin
