/*
 * Turns a plane's quad into a cached pair of matrices between image and plane coordinates, and
 * keeps the plane tied to its group and its parent. Setting a box only clears a flag; the next
 * request rebuilds the matrices from the quad and the edge lengths in the group's projection data.
 * Parent and children find each other through links that own nothing, and the walk over
 * descendants follows them. A request relative to a plane with other vanishing points bypasses the
 * cached result and follows the group's chain of planes instead.
 */
#include "core/model/Surface.h"

#include "core/model/CreateTransMatrix.h"
#include "core/model/LineGeometry.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/ShellAccess.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"

#include <stdexcept>
#include <utility>

namespace Tavolin {

namespace {

// Runs within the member initialisers, so a null group throws before the plane announces itself,
// and the destructor can use relations_ without a check.
std::shared_ptr<SurfaceRelations> Required(std::shared_ptr<SurfaceRelations> relations)
{
    if (!relations) {
        throw std::invalid_argument("A surface needs its relations. (Surface)");
    }
    return relations;
}

// Lists the descendants of s, not s itself, each child after its own subtree. With children A and
// B, and A1 under A, out becomes A1, A, B; the reversal in RecursiveGetEnabledCalibratedSurfaces
// makes that B, A, A1. A disabled child hides its whole subtree.
void PostOrder(Surface const& s, std::list<Surface*>& out)
{
    for (Surface* child : s.GetCalibratedSurfaces(true)) {
        PostOrder(*child, out);
        out.push_back(child);
    }
}

std::uint64_t NextCreationSequence()
{
    static std::uint64_t next = 0;
    return ++next;
}

Point<double> Midpoint(Point<double> const& a, Point<double> const& b)
{
    return Point<double>((a.x + b.x) * 0.5, (a.y + b.y) * 0.5);
}

} // namespace

Surface::Surface(SurfaceBox const& box, std::shared_ptr<SurfaceRelations> relations, Surface* parent, bool enabled)
    : box_(std::make_unique<SurfaceBox>(box)), enabled_(enabled), relations_(Required(std::move(relations))),
      selfLink_(std::make_unique<Referenced<Surface>>(this)), creationSequence_(NextCreationSequence())
{
    selected = true;
    if (parent != nullptr) {
        parentLink_ = std::make_unique<Reference<Surface>>(this, parent->selfLink_.get());
    }
    SetSurfaceBox(box, true);
    // Comes last so that the group meets a plane whose box and parent link are already in place.
    relations_->SurfaceConstructed(this);
}

Surface::Surface(Surface const& other, std::shared_ptr<SurfaceRelations> relations, Surface* parent, bool enabled)
    : Selectable(other), box_(std::make_unique<SurfaceBox>(*other.box_)), dataToSurface_(other.dataToSurface_),
      surfaceToData_(other.surfaceToData_), enabled_(enabled), relations_(Required(std::move(relations))),
      selfLink_(std::make_unique<Referenced<Surface>>(this)), transformsValid_(other.transformsValid_),
      creationSequence_(NextCreationSequence())
{
    if (parent != nullptr) {
        parentLink_ = std::make_unique<Reference<Surface>>(this, parent->selfLink_.get());
    }
    relations_->SurfaceConstructed(this);
}

Surface::~Surface()
{
    // An exception leaving a destructor would end the program, so it is reported here and the
    // members are still released.
    try {
        relations_->SurfaceDestroyed(this);
    } catch (...) {
        ReportCaughtException(std::current_exception());
    }
    // The members go in reverse order: the self link first (children lose
    // their parent), then the parent link, the group, the box.
}

void Surface::SetSurfaceBox(SurfaceBox const& box, bool force)
{
    if (!force && box == *box_) {
        return;
    }
    *box_ = box;
    transformsValid_ = false;
}

Surface* Surface::GetCalibrationSurface() const
{
    return parentLink_ ? parentLink_->GetReferenced() : nullptr;
}

void Surface::SetCalibrationSurface(Surface* parent)
{
    // Dropping the old link first keeps the plane from being linked twice while the new link is
    // made.
    parentLink_.reset();
    if (parent != nullptr) {
        parentLink_ = std::make_unique<Reference<Surface>>(this, parent->selfLink_.get());
    }
}

std::list<Surface*> Surface::GetCalibratedSurfaces(bool enabledOnly) const
{
    std::list<Surface*> children = selfLink_->GetReferences();
    if (enabledOnly) {
        children.remove_if([](Surface const* s) { return !s->Enabled(); });
    }
    return children;
}

std::list<Surface*> Surface::RecursiveGetEnabledCalibratedSurfaces() const
{
    std::list<Surface*> walk;
    PostOrder(*this, walk);
    walk.reverse();
    return walk;
}

// Gives the plane's size in grid ticks: an edge length of 12 with gridTicks 4 makes ex 3. ex
// belongs to the vanishing point of ray 1, ey to that of ray 7. If the projection data is absent
// or invalid, or either length is missing, both stay 1.
void Surface::Extents(double& ex, double& ey) const
{
    ex = 1.0;
    ey = 1.0;
    SurfaceProjectionData const* data = relations_->GetProjectionData().GetProjectionData(this);
    if (data == nullptr || !data->valid) {
        return;
    }
    auto const [va, vb] = box_->GetVanishPoints();
    auto const a = data->edgeLengths.find(va);
    auto const b = data->edgeLengths.find(vb);
    if (a == data->edgeLengths.end() || b == data->edgeLengths.end()) {
        return;
    }
    ex = a->second / data->gridTicks;
    ey = b->second / data->gridTicks;
}

// The matrices depend on the projection data as well as the box, but only SetSurfaceBox and
// InvalidateTransforms clear the flag. Code that changes edge lengths or ticks must therefore
// invalidate or recompute.
void Surface::ReComputeTransform() const
{
    double ex = 1.0;
    double ey = 1.0;
    Extents(ex, ey);
    surfaceToData_ = CreateMatrix(box_->GetBox()) * CreateTransMatrix::Scale(1.0 / ex, 1.0 / ey);
    dataToSurface_ = CreateInverseMatrix(surfaceToData_);
    transformsValid_ = true;
}

void Surface::EnsureTransforms() const
{
    if (!transformsValid_) {
        ReComputeTransform();
    }
}

bool Surface::SameVanishPoints(Surface const* other) const
{
    return other == nullptr || other == this || other->box_->GetVanishPointsSet() == box_->GetVanishPointsSet();
}

TransformMatrix Surface::SurfaceToDataXForm(Surface* relativeTo) const
{
    EnsureTransforms();
    if (SameVanishPoints(relativeTo)) {
        return surfaceToData_;
    }
    double ex = 1.0;
    double ey = 1.0;
    Extents(ex, ey);
    std::list<Surface*> chain = relations_->GetIntermediateSurfaces(this, relativeTo);
    chain.push_front(const_cast<Surface*>(this));
    chain.push_back(relativeTo);
    Box<double> box = box_->GetBox();
    for (auto a = chain.begin(), b = std::next(chain.begin()); b != chain.end(); ++a, ++b) {
        // ModifyBox turns the corner order by a quarter between planes with different vanishing
        // points, so the axes trade places and the extents must follow: 3 by 2 becomes 2 by 3
        // after one such edge and 3 by 2 again after two.
        std::swap(ex, ey);
        (*a)->GetSurfaceBox().ModifyBox(box, (*b)->GetSurfaceBox());
    }
    return CreateMatrix(box) * CreateTransMatrix::Scale(1.0 / ex, 1.0 / ey);
}

TransformMatrix Surface::DataToSurfaceXForm(Surface* relativeTo) const
{
    EnsureTransforms();
    if (SameVanishPoints(relativeTo)) {
        return dataToSurface_;
    }
    return CreateInverseMatrix(SurfaceToDataXForm(relativeTo));
}

double Surface::CalcScaleFactor() const
{
    EnsureTransforms();
    Box<double> const b = box_->GetBox();
    Point<double> const m = CrossingOrOrigin(Line<double>(Midpoint(b.c0, b.c1), Midpoint(b.c2, b.c3)),
                                             Line<double>(Midpoint(b.c1, b.c3), Midpoint(b.c0, b.c2)));
    // The middle is taken into plane coordinates, moved by 0.1 along each axis and brought back.
    // If the two steps cover 4 and 2.5 image units, the result is 2.5.
    Point<double> s;
    Transform(m, s, dataToSurface_);
    Point<double> a;
    Transform(s + Point<double>(0.1, 0), a, surfaceToData_);
    Point<double> c;
    Transform(s + Point<double>(0, 0.1), c, surfaceToData_);
    double const d1 = PointDistance(a, m);
    double const d2 = PointDistance(c, m);
    return d1 < d2 ? d1 : d2;
}

std::pair<VanishRay::EBoxVanishRay, VanishRay::EBoxVanishRay> FindCommonRayForMeasureBar(Surface const* a,
                                                                                         Surface const* b)
{
    if (a == nullptr || b == nullptr) {
        return {VanishRay::kRay1, VanishRay::kRay1};
    }
    return FindCommonRayForMeasureBar(a->GetSurfaceBox(), b->GetSurfaceBox());
}

} // namespace Tavolin
