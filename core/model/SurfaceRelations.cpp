#include "core/model/SurfaceRelations.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceLifetimeNotify.h"
#include "core/model/SurfaceRelationsProjectionData.h"

#include <algorithm>
#include <stdexcept>

namespace Tavolin {

namespace {

std::uint64_t NextCreationSequence()
{
    static std::uint64_t next = 0;
    return ++next;
}

bool IsVanishPoint(EVanishPoint vp)
{
    return vp == kVP0 || vp == kVP1 || vp == kVP2;
}

bool Contains(std::list<Surface*> const& list, Surface const* s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

SurfaceRelations::SurfaceRelations(SurfaceLifetimeNotify* notify, Document* document, double tickDistance,
                                   double measureTickDistance, bool useGridTicksForMeasureTicks,
                                   Point<double> const* centre)
    : mDocument(document), mTickDistance(tickDistance), mMeasureTickDistance(measureTickDistance),
      mUseGridTicksForMeasureTicks(useGridTicksForMeasureTicks), mNotify(notify),
      mCreationSequence(NextCreationSequence())
{
    if (centre != nullptr && notify == nullptr) {
        mFallbackCentre = *centre;
    }
    Point<double> start;
    if (document != nullptr) {
        start = document->GetDocumentData()->GetCenterOfProjection();
    } else if (centre != nullptr) {
        start = *centre;
    }
    for (VanishPointData& vp : mVanishPoints) {
        vp.known = false;
        vp.location = start;
    }
    if (mNotify != nullptr) {
        mNotify->RelationBorn(*this);
    }
}

SurfaceRelations::~SurfaceRelations()
{
    if (mNotify != nullptr) {
        mNotify->RelationDied(*this);
    }
    mProjectionData.reset();
    mSurfaces.clear();
}

void SurfaceRelations::SurfaceConstructed(Surface* plane)
{
    mSurfaces.push_back(plane);
    if (plane->Enabled()) {
        try {
            UpdateRelations();
        } catch (...) {
            // The plane's construction fails with this; the group must not keep it.
            mSurfaces.remove(plane);
            throw;
        }
    }
    if (mNotify != nullptr) {
        mNotify->SurfaceBorn(*plane);
    }
}

void SurfaceRelations::SurfaceDestroyed(Surface* plane)
{
    mSurfaces.remove(plane);
    std::exception_ptr failure;
    if (plane->Enabled()) {
        try {
            UpdateRelations();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // The sink hears of the death even when the update failed: its listeners
    // must not keep the plane.
    if (mNotify != nullptr) {
        mNotify->SurfaceDied(*plane);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

std::list<Surface*> SurfaceRelations::GroupOrder(Surface* root) const
{
    std::list<Surface*> order = root->RecursiveGetEnabledCalibratedSurfaces();
    order.push_front(root);
    return order;
}

void SurfaceRelations::UpdateRelations()
{
    if (GetRootSurface() == nullptr) {
        return;
    }
    InvalidateProjectionData();
    Surface* const root = GetRootSurface();
    if (root == nullptr || root->GetCalibrationSurface() != nullptr) {
        throw std::logic_error("cannot update without a root surface ExtractVPLocationsFromRootSurface");
    }
    Point<double> const centre = GetCenterOfProjection();
    for (VanishPointData& vp : mVanishPoints) {
        vp.known = false;
    }
    bool sawPartialPlane = false;
    for (Surface* s : GroupOrder(root)) {
        if (!s->Enabled()) {
            continue;
        }
        SurfaceBox const& box = s->GetSurfaceBox();
        int const type = box.GetProjectionType();
        if (type == 0 || type == 1) {
            sawPartialPlane = true;
        }
        for (EVanishPoint vp : box.GetVanishPointsSet()) {
            if (!IsVanishPoint(vp)) {
                continue;
            }
            VanishPointData& data = mVanishPoints[vp];
            if (data.known) {
                continue;
            }
            data.known = !box.VanishPointIsSpoofed(vp);
            if (data.known) {
                data.location = box.GetVPLocationCache(vp, true);
            }
        }
    }
    VanishPointData& third = mVanishPoints[kVP2];
    if (!third.known && mVanishPoints[kVP0].known && mVanishPoints[kVP1].known && !sawPartialPlane) {
        bool ok = false;
        third.location = ComputeOtherVPFromVPsAndZP(mVanishPoints[kVP0].location, mVanishPoints[kVP1].location,
                                                    centre, ok);
        third.known = ok;
    }
    mProjectionType = static_cast<int>(
        std::count_if(mVanishPoints.begin(), mVanishPoints.end(), [](VanishPointData const& v) { return v.known; }));
}

VanishPointData SurfaceRelations::GetVanishPoint(EVanishPoint vp) const
{
    if (IsVanishPoint(vp) && mVanishPoints[vp].known) {
        return mVanishPoints[vp];
    }
    VanishPointData unknown;
    unknown.known = false;
    unknown.location = GetCenterOfProjection();
    return unknown;
}

Surface* SurfaceRelations::GetRootSurface() const
{
    for (Surface* s : mSurfaces) {
        if (s->GetCalibrationSurface() == nullptr) {
            return s;
        }
    }
    return nullptr;
}

std::list<Surface*> SurfaceRelations::GetRelatedSurfaces(bool enabledOnly) const
{
    if (!enabledOnly) {
        return mSurfaces;
    }
    Surface* const root = GetRootSurface();
    if (root == nullptr || !root->Enabled()) {
        return {};
    }
    return GroupOrder(root);
}

std::list<Surface*> SurfaceRelations::GetIntermediateSurfaces(Surface const* from, Surface const* to) const
{
    std::list<Surface*> path;
    if (from == nullptr || to == nullptr || from->GetRelations() != to->GetRelations() ||
        from->GetCalibrationSurface() == to) {
        return path;
    }
    if (Contains(from->GetCalibratedSurfaces(true), to)) {
        return path;
    }
    if (SearchChildSurfaces(path, from, to)) {
        return path;
    }
    path.clear();
    if (!SearchParentSurface(path, from, to)) {
        path.clear();
    }
    return path;
}

bool SurfaceRelations::SearchChildSurfaces(std::list<Surface*>& path, Surface const* from, Surface const* to) const
{
    for (Surface* c : from->GetCalibratedSurfaces(true)) {
        if (c == to) {
            return true;
        }
        if (SearchChildSurfaces(path, c, to)) {
            path.push_front(c);
            return true;
        }
    }
    return false;
}

bool SurfaceRelations::SearchParentSurface(std::list<Surface*>& path, Surface const* from, Surface const* to) const
{
    Surface* const p = from->GetCalibrationSurface();
    if (p == nullptr) {
        return false;
    }
    if (p == to) {
        return true;
    }
    for (Surface* c : p->GetCalibratedSurfaces(true)) {
        if (c == from) {
            continue;
        }
        if (c == to) {
            path.push_front(p);
            return true;
        }
        if (SearchChildSurfaces(path, c, to)) {
            path.push_front(c);
            path.push_front(p);
            return true;
        }
    }
    if (SearchParentSurface(path, p, to)) {
        path.push_front(p);
        return true;
    }
    return false;
}

void SurfaceRelations::EnableSurface(Surface* plane, bool enable)
{
    if (plane->Enabled() != enable) {
        plane->Enable(enable);
        UpdateRelations();
    }
    if (mNotify != nullptr) {
        mNotify->SurfaceEnableChanged(*plane);
    }
}

void SurfaceRelations::SetTickDistance(double tick)
{
    double const old = mTickDistance;
    mTickDistance = tick;
    if (!(old == tick)) {
        InvalidateProjectionData();
    }
}

double SurfaceRelations::GetMeasureTickDistance() const
{
    return mUseGridTicksForMeasureTicks ? mTickDistance : mMeasureTickDistance;
}

void SurfaceRelations::SetMeasureTickDistance(double tick)
{
    double& field = mUseGridTicksForMeasureTicks ? mTickDistance : mMeasureTickDistance;
    double const old = field;
    field = tick;
    if (!(old == tick)) {
        InvalidateProjectionData();
    }
}

void SurfaceRelations::SetUseGridTicksForMeasureTicks(bool use)
{
    if (use == mUseGridTicksForMeasureTicks) {
        return;
    }
    mUseGridTicksForMeasureTicks = use;
    InvalidateProjectionData();
}

SurfaceRelationsProjectionData const& SurfaceRelations::GetProjectionData() const
{
    if (!mProjectionData) {
        bool const calc = mDocument == nullptr || mDocument->GetDocumentData()->GetCalcProjection();
        mProjectionData = std::make_unique<SurfaceRelationsProjectionData>(
            GetVanishPoint(kVP0), GetVanishPoint(kVP1), GetVanishPoint(kVP2), GetCenterOfProjection(),
            mTickDistance, GetMeasureTickDistance(), calc);
    }
    return *mProjectionData;
}

void SurfaceRelations::InvalidateProjectionData()
{
    mProjectionData.reset();
    for (Surface* s : mSurfaces) {
        if (s->Enabled()) {
            s->InvalidateTransforms();
        }
    }
}

Point<double> SurfaceRelations::GetCenterOfProjection() const
{
    if (mDocument != nullptr) {
        return mDocument->GetDocumentData()->GetCenterOfProjection();
    }
    return mFallbackCentre;
}

Point<double> FindCachedVP(std::list<Surface*> const& planes, EVanishPoint const& vp)
{
    for (Surface const* s : planes) {
        if (!s->Enabled()) {
            continue;
        }
        SurfaceBox const& box = s->GetSurfaceBox();
        auto const [a, b] = box.GetVanishPoints();
        if (a == vp || b == vp) {
            return box.GetVPLocationCache(vp, false);
        }
    }
    throw std::logic_error("Invalid VP cache request. (FindCachedVP)");
}

Point<double> FindParentsCachedVP(Surface const& plane, EVanishPoint const& vp)
{
    std::shared_ptr<SurfaceRelations> const group = plane.GetRelations();
    if (plane.GetCalibrationSurface() == nullptr) {
        return group->GetVanishPoint(vp).location;
    }
    Surface* const root = group->GetRootSurface();
    std::list<Surface*> path = group->GetIntermediateSurfaces(&plane, root);
    if (path.empty()) {
        return group->GetVanishPoint(vp).location;
    }
    path.push_back(root);
    return FindCachedVP(path, vp);
}

} // namespace Tavolin
