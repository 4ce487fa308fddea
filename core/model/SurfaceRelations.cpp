/*
 * Keeps one group of planes consistent: it holds the planes, derives the group's three vanishing
 * points from their boxes, and builds the projection data on demand. Planes register and
 * unregister themselves, and each such change to an enabled plane runs the update that picks the
 * vanishing points afresh and drops the cached data. An edit goes to one plane first, is then
 * carried to the planes sharing the moved vanishing point, and is rolled back from a snapshot when
 * a plane refuses it. Parent links form a tree under the root plane, which path searches walk and
 * a root change reverses along one path.
 */
#include "core/model/SurfaceRelations.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/LineGeometry.h"
#include "core/model/PerspectiveGeometry.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceBox.h"
#include "core/model/SurfaceLifetimeNotify.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/SurfaceRelationsSnapshot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace Tavolin {

namespace {

// The counter is raised before it is returned, so the first group gets 1 and 0 is never handed
// out.
std::uint64_t NextCreationSequence()
{
    static std::uint64_t next = 0;
    return ++next;
}

// Guards the use of the enum value as a direct index into vanishPoints_.
bool IsVanishPoint(EVanishPoint vp)
{
    return vp == kVP0 || vp == kVP1 || vp == kVP2;
}

bool Contains(std::list<Surface*> const& list, Surface const* s)
{
    return std::find(list.begin(), list.end(), s) != list.end();
}

} // namespace

// All three vanishing points start as unknown, placed at the centre of projection. The sink is
// told last, when the group's fields are filled in.
SurfaceRelations::SurfaceRelations(SurfaceLifetimeNotify* notify, Document* document, double tickDistance,
                                   double measureTickDistance, bool useGridTicksForMeasureTicks,
                                   Point<double> const* centre)
    : document_(document), tickDistance_(tickDistance), measureTickDistance_(measureTickDistance),
      useGridTicksForMeasureTicks_(useGridTicksForMeasureTicks), notify_(notify),
      creationSequence_(NextCreationSequence())
{
    // The centre is stored only for a group without a sink. GetCenterOfProjection reads this field
    // when there is no document.
    if (centre != nullptr && notify == nullptr) {
        fallbackCentre_ = *centre;
    }
    Point<double> start;
    if (document != nullptr) {
        start = document->GetDocumentData()->GetCenterOfProjection();
    } else if (centre != nullptr) {
        start = *centre;
    }
    for (VanishPointData& vp : vanishPoints_) {
        vp.known = false;
        vp.location = start;
    }
    if (notify_ != nullptr) {
        notify_->RelationBorn(*this);
    }
}

// The death is reported before the projection data and the plane list are cleared, so a listener
// can still query the group.
SurfaceRelations::~SurfaceRelations()
{
    if (notify_ != nullptr) {
        notify_->RelationDied(*this);
    }
    projectionData_.reset();
    surfaces_.clear();
}

// The plane must be in the list before the update, which looks for the root and the vanishing
// points there. A disabled plane is listed and announced but causes no update.
void SurfaceRelations::SurfaceConstructed(Surface* plane)
{
    surfaces_.push_back(plane);
    if (plane->Enabled()) {
        try {
            UpdateRelations();
        } catch (...) {
            // The plane's construction fails with this; the group must not keep it.
            surfaces_.remove(plane);
            throw;
        }
    }
    if (notify_ != nullptr) {
        notify_->SurfaceBorn(*plane);
    }
}

// The plane leaves the list first, so the update works out the group without it. The object must
// still be readable here, since its enabled state is asked for and the sink receives it. A failed
// update is held back and rethrown at the end.
void SurfaceRelations::SurfaceDestroyed(Surface* plane)
{
    surfaces_.remove(plane);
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
    if (notify_ != nullptr) {
        notify_->SurfaceDied(*plane);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// Puts the root ahead of its descendants, so that a search for the first match favours it. The
// root's own enabled state is not tested here.
std::list<Surface*> SurfaceRelations::GroupOrder(Surface* root) const
{
    std::list<Surface*> order = root->RecursiveGetEnabledCalibratedSurfaces();
    order.push_front(root);
    return order;
}

// Rebuilds the vanishing points and the projection type from the current boxes. With no parentless
// plane in the list, for instance after the last plane has gone, it returns early and leaves the
// previous values and cached data in place.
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
    // Only the flags are reset. A location that finds no new source keeps its old value, which
    // GetVanishPoint hides by answering with the centre for unknown points.
    for (VanishPointData& vp : vanishPoints_) {
        vp.known = false;
    }
    bool sawPartialPlane = false;
    for (Surface* s : GroupOrder(root)) {
        if (!s->Enabled()) {
            continue;
        }
        SurfaceBox const& box = s->GetSurfaceBox();
        int const type = box.GetProjectionType();
        // One plane of type 0 or 1 anywhere in the order is enough to stop the third point from
        // being computed below.
        if (type == 0 || type == 1) {
            sawPartialPlane = true;
        }
        for (EVanishPoint vp : box.GetVanishPointsSet()) {
            if (!IsVanishPoint(vp)) {
                continue;
            }
            VanishPointData& data = vanishPoints_[vp];
            // The first plane in group order with a real point settles it; later planes are not
            // asked. If the root has kVP0 spoofed and its child has it real, the child's location
            // is taken.
            if (data.known) {
                continue;
            }
            data.known = !box.VanishPointIsSpoofed(vp);
            if (data.known) {
                data.location = box.GetVPLocationCache(vp, true);
            }
        }
    }
    // Only kVP2 is ever derived, and only from real kVP0 and kVP1. With those two known, a
    // successful computation gives projection type 3 and a failed one leaves it at 2.
    VanishPointData& third = vanishPoints_[kVP2];
    if (!third.known && vanishPoints_[kVP0].known && vanishPoints_[kVP1].known && !sawPartialPlane) {
        bool ok = false;
        third.location =
            ComputeOtherVPFromVPsAndZP(vanishPoints_[kVP0].location, vanishPoints_[kVP1].location, centre, ok);
        third.known = ok;
    }
    // The type is the number of known points, 0 to 3, so it has to be counted after the third
    // point is settled.
    projectionType_ = static_cast<int>(
        std::count_if(vanishPoints_.begin(), vanishPoints_.end(), [](VanishPointData const& v) { return v.known; }));
}

// An unknown point, or a value that is none of the three, comes back flagged unknown and located
// at the centre, so callers that read only the location still get a defined position.
VanishPointData SurfaceRelations::GetVanishPoint(EVanishPoint vp) const
{
    if (IsVanishPoint(vp) && vanishPoints_[vp].known) {
        return vanishPoints_[vp];
    }
    VanishPointData unknown;
    unknown.known = false;
    unknown.location = GetCenterOfProjection();
    return unknown;
}

// The root is the first listed plane without a calibration plane; null means the list holds none.
Surface* SurfaceRelations::GetRootSurface() const
{
    for (Surface* s : surfaces_) {
        if (s->GetCalibrationSurface() == nullptr) {
            return s;
        }
    }
    return nullptr;
}

// The two modes differ in order as well as content: the full list is in order of construction, the
// enabled one starts at the root. A disabled root makes the enabled list empty even if other
// planes are enabled.
std::list<Surface*> SurfaceRelations::GetRelatedSurfaces(bool enabledOnly) const
{
    if (!enabledOnly) {
        return surfaces_;
    }
    Surface* const root = GetRootSurface();
    if (root == nullptr || !root->Enabled()) {
        return {};
    }
    return GroupOrder(root);
}

// Lists the planes strictly between the two, ordered from the first toward the second. An empty
// result has several meanings: the planes are neighbours, belong to different groups, or no path
// was found. With root R, children A and B, and C under A, the path from C to B is A, R.
std::list<Surface*> SurfaceRelations::GetIntermediateSurfaces(Surface const* from, Surface const* to) const
{
    std::list<Surface*> path;
    if (from == nullptr || to == nullptr || from->GetRelations() != to->GetRelations()
        || from->GetCalibrationSurface() == to) {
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

// Depth-first search below one plane. Planes are added at the front while the recursion unwinds,
// so the list reads downward from the start, and a failed branch adds nothing.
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

// Climbs one parent at a time and searches that parent's other branches before climbing further.
// Planes are pushed to the front in reverse, the parent last, so that it comes first in the path.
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
        // The branch just climbed out of has already been searched.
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

// The sink is notified even when the plane already had the requested state; only a real change
// runs the update.
void SurfaceRelations::EnableSurface(Surface* plane, bool enable)
{
    if (plane->Enabled() != enable) {
        plane->Enable(enable);
        UpdateRelations();
    }
    if (notify_ != nullptr) {
        notify_->SurfaceEnableChanged(*plane);
    }
}

void SurfaceRelations::SetTickDistance(double tick)
{
    double const old = tickDistance_;
    tickDistance_ = tick;
    // Written as a negated equality, so a NaN also counts as a change and drops the cached data.
    if (!(old == tick)) {
        InvalidateProjectionData();
    }
}

double SurfaceRelations::GetMeasureTickDistance() const
{
    return useGridTicksForMeasureTicks_ ? tickDistance_ : measureTickDistance_;
}

// Writes the field that GetMeasureTickDistance reads. While the measure ticks follow the grid
// ticks, setting the one therefore changes the other.
void SurfaceRelations::SetMeasureTickDistance(double tick)
{
    double& field = useGridTicksForMeasureTicks_ ? tickDistance_ : measureTickDistance_;
    double const old = field;
    field = tick;
    if (!(old == tick)) {
        InvalidateProjectionData();
    }
}

// Both distances are scaled, including a measure distance not in use at the moment, so their ratio
// survives a later switch of the shared-ticks flag.
void SurfaceRelations::ScaleTickDistances(double factor)
{
    if (factor == 1.0) {
        return;
    }
    tickDistance_ *= factor;
    measureTickDistance_ *= factor;
    InvalidateProjectionData();
}

// The separate measure distance is left untouched while the grid distance stands in for it, and
// applies again once the flag is turned off.
void SurfaceRelations::SetUseGridTicksForMeasureTicks(bool use)
{
    if (use == useGridTicksForMeasureTicks_) {
        return;
    }
    useGridTicksForMeasureTicks_ = use;
    InvalidateProjectionData();
}

// Built on the first request after an invalidation. The returned reference dies with the next
// InvalidateProjectionData, so it must not be held across a setter or an update. Whatever feeds
// this constructor has to invalidate the data when it changes.
SurfaceRelationsProjectionData const& SurfaceRelations::GetProjectionData() const
{
    if (!projectionData_) {
        bool const calc = document_ == nullptr || document_->GetDocumentData()->GetCalcProjection();
        projectionData_ = std::make_unique<SurfaceRelationsProjectionData>(
            GetVanishPoint(kVP0), GetVanishPoint(kVP1), GetVanishPoint(kVP2), GetCenterOfProjection(), tickDistance_,
            GetMeasureTickDistance(), calc);
    }
    return *projectionData_;
}

void SurfaceRelations::InvalidateProjectionData()
{
    projectionData_.reset();
    for (Surface* s : surfaces_) {
        if (s->Enabled()) {
            s->InvalidateTransforms();
        }
    }
}

Point<double> SurfaceRelations::GetCenterOfProjection() const
{
    if (document_ != nullptr) {
        return document_->GetDocumentData()->GetCenterOfProjection();
    }
    return fallbackCentre_;
}

// In a group with a document the stored centre is not read, so scaling it leaves the centre of
// projection as it was.
void SurfaceRelations::ScaleFallbackCentre(double factor)
{
    if (factor == 1.0) {
        return;
    }
    fallbackCentre_ = fallbackCentre_ * factor;
    InvalidateProjectionData();
}

// List order decides which plane answers when several use the point. Throws when no enabled plane
// in the list uses it.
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

// Asks the planes above this one, nearest first and the root last. For C under A under root R, A
// is tried before R. A root plane, or a direct child of the root, has no planes between and takes
// the group's location.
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

// ---- edits, snapshots and root change --------------------------------------

namespace {

// Coordinates of edited boxes compare within 2^-23 each.
constexpr double kEditTolerance = 1.1920928955078125e-07;

// Each axis is compared on its own, so a difference in x alone is enough.
bool Differ(Point<double> const& a, Point<double> const& b)
{
    return std::fabs(a.x - b.x) > kEditTolerance || std::fabs(a.y - b.y) > kEditTolerance;
}

// The crossing of the line through p toward pTo with the line through q toward
// qTo; where the two count as parallel, fallback stays.
Point<double> CrossOr(Point<double> const& p, Point<double> const& pTo, Point<double> const& q,
                      Point<double> const& qTo, Point<double> const& fallback)
{
    Point<double> crossing;
    if (CrossLines(p, pTo - p, q, qTo - q, crossing)) {
        return crossing;
    }
    return fallback;
}

// Builds a new box from the altered rays, keeping the angle and the rotated vanishing point. The
// plane is written only when that box is valid, so a refusal leaves it as it was.
bool SetIfValid(Surface* plane, SurfaceBox const& c, VanishRay const& p, VanishRay const& s, VanishRay const& op,
                VanishRay const& os)
{
    SurfaceBox const box(c.GetAngle(), c.GetRotatedVP(), c.GetVPLocationCache(c.GetRotatedVP(), true), p, s, op, os);
    if (!box.IsValid()) {
        return false;
    }
    plane->SetSurfaceBox(box, false);
    return true;
}

} // namespace

// The returned list pairs each changed plane with its box from before the edit. Null stands for a
// missing or disabled plane, a refused edit, a group without a document, or an edit that left each
// saved box equal.
std::unique_ptr<SurfaceChangeList> SurfaceRelations::AttemptSurfaceChange(Surface* plane, SurfaceBox const& box,
                                                                          double scale)
{
    if (plane == nullptr || !plane->Enabled()) {
        return nullptr;
    }
    std::unique_ptr<SurfaceChangeList> changes = PropigateEdits(plane, box, scale);
    if (changes) {
        UpdateRelations();
    }
    return changes;
}

std::unique_ptr<SurfaceChangeList> SurfaceRelations::PropigateEdits(Surface* plane, SurfaceBox const& box, double scale)
{
    if (!box.IsValid()) {
        return nullptr;
    }
    // Without a document the box is set on this plane alone; nothing is carried to the others.
    if (document_ == nullptr) {
        plane->SetSurfaceBox(box, false);
        return nullptr;
    }
    // Taken before the first box is written, because it serves both as the state to roll back to
    // and as the baseline for the list of changes.
    std::unique_ptr<SurfaceRelationsSnapshot> const snapshot = SnapshotRelation();
    SurfaceBox const old = plane->GetSurfaceBox();
    bool ok = true;
    bool vanishPointMoved = false;

    auto orderNow = [this]() {
        Surface* const root = GetRootSurface();
        return root != nullptr ? GroupOrder(root) : std::list<Surface*>();
    };
    // Applies step to the enabled planes of order (skipping one), stopping at the first refusal.
    auto forEach = [&ok](std::list<Surface*> const& order, Surface const* skip,
                         std::function<bool(Surface*)> const& step) {
        for (Surface* q : order) {
            if (q == skip || !q->Enabled()) {
                continue;
            }
            if (!step(q)) {
                ok = false;
                return;
            }
        }
    };

    try {
        plane->SetSurfaceBox(box, false);
        // An edit that changes the angle is not carried to other planes; vanishing points are
        // compared only when the angle stayed the same.
        if (old.GetAngle() == box.GetAngle()) {
            std::list<Surface*> const order = orderNow();
            for (VanishRay::EBoxVanishRay r : {VanishRay::kRay1, VanishRay::kRay7}) {
                if (!ok) {
                    break;
                }
                VanishRay const a = old.GetVanishRay(r);
                VanishRay const b = box.GetVanishRay(r);
                EVanishPoint const vp = a.vp;
                bool const originsMoved = Differ(a.origin, b.origin)
                    || Differ(old.GetVanishRay(a.GetOtherOfSame()).origin, box.GetVanishRay(a.GetOtherOfSame()).origin);
                // The spoofed flags before and after select the case: both spoofed needs no work,
                // both real may be a move, real to spoofed removes the point from the other
                // planes, and spoofed to real gives it to them.
                if (a.spoofed && b.spoofed) {
                    continue;
                }
                if (!a.spoofed && !b.spoofed) {
                    // The old location is brought to the new scale first. With a scale of 2, a
                    // point going from x = 100 to x = 200 has not moved.
                    if (!Differ(a.location * scale, b.location)) {
                        continue;
                    }
                    // Three or more planes cannot all follow one moved vanishing point.
                    if (order.size() >= 3) {
                        ok = false;
                        break;
                    }
                    Point<double> const location = box.GetVPLocationCache(vp, true);
                    forEach(order, plane,
                            [&](Surface* q) { return DoVanishPointChanged(q, vp, location, originsMoved); });
                    vanishPointMoved = true;
                } else if (!a.spoofed) {
                    forEach(order, plane, [&](Surface* q) { return DoVanishPointRemoved(q, vp); });
                } else {
                    Point<double> const location = b.location;
                    forEach(order, plane,
                            [&](Surface* q) { return DoVanishPointChanged(q, vp, location, originsMoved); });
                }
            }

            // Without a computed projection the pair keeps a right angle between
            // its axes: the vanishing point the edit did not touch that lies
            // farther from the centre follows the one that moved.
            if (ok && !document_->GetDocumentData()->GetCalcProjection() && vanishPointMoved && GetConstraint() == 1) {
                std::list<Surface*> const order2 = orderNow();
                auto const [va, vb] = box.GetVanishPoints();
                // The point that travelled farther counts as the moved one. If the first shifted
                // by 30 and the second by 0, the first is held and one of the remaining two is
                // recomputed.
                double const da = PointDistance(old.GetVPLocationCache(va, false), box.GetVPLocationCache(va, false));
                double const db = PointDistance(old.GetVPLocationCache(vb, false), box.GetVPLocationCache(vb, false));
                EVanishPoint const moved = da > db ? va : vb;
                Point<double> const centre = document_->GetDocumentData()->GetCenterOfProjection();
                auto const [u, w] = GetOtherVps(moved);
                Point<double> const pu = FindCachedVP(order2, u);
                Point<double> const pw = FindCachedVP(order2, w);
                bool const uFarther = PointDistance(pu, centre) > PointDistance(pw, centre);
                Point<double> const keep = uFarther ? pw : pu;
                EVanishPoint const target = uFarther ? u : w;
                // A failed computation clears ok, which leads to the rollback below.
                Point<double> const third =
                    ComputeOtherVPFromVPsAndZP(box.GetVPLocationCache(moved, false), keep, centre, ok);
                if (ok) {
                    // No plane is skipped, since the edited plane may use the recomputed point
                    // too. Planes that do not use it report success unchanged.
                    forEach(order2, nullptr, [&](Surface* q) { return DoVanishPointChanged(q, target, third, false); });
                }
            }
        }
    } catch (...) {
        // The group is never left half-edited; the restore's own failure must
        // not hide the first one.
        try {
            RestoreSnapshot(*snapshot);
        } catch (...) {}
        throw;
    }

    if (!ok) {
        RestoreSnapshot(*snapshot);
        return nullptr;
    }
    std::unique_ptr<SurfaceChangeList> changes;
    for (auto const& [q, saved] : snapshot->GetDataMap()) {
        if (q->GetSurfaceBox() != saved) {
            if (!changes) {
                changes = std::make_unique<SurfaceChangeList>();
            }
            changes->emplace_back(q, saved);
        }
    }
    return changes;
}

// Refits one plane to a new location of a vanishing point. A plane not using that point counts as
// a success; false means the refitted box was invalid and the plane was not written.
bool SurfaceRelations::DoVanishPointChanged(Surface* plane, EVanishPoint vp, Point<double> const& location,
                                            bool originsMoved)
{
    SurfaceBox const c = plane->GetSurfaceBox();
    std::set<EVanishPoint> const used = c.GetVanishPointsSet();
    if (used.find(vp) == used.end()) {
        return true;
    }
    auto [p, s] = c.GetPrimarySecondaryVanishRays(vp);
    auto [op, os] = c.GetOppositePrimarySecondaryVanishRays(vp);
    // The far ends come from the unedited box, before any ray is altered, and are the fixed points
    // of the steps below.
    Point<double> const eP = c.GetVanishRayEndPoint(p.id);
    Point<double> const eS = c.GetVanishRayEndPoint(s.id);

    if (originsMoved) {
        // The far corners stay; the near corners slide along their sides.
        VanishRay const rp = c.GetVanishRay(c.GetVanishRaysStartPerpendicular(p.id));
        p.origin = CrossOr(rp.origin, rp.location, eP, location, p.origin);
        op.origin = p.origin;
        VanishRay const rs = c.GetVanishRay(c.GetVanishRaysStartPerpendicular(s.id));
        s.origin = CrossOr(rs.origin, rs.location, eS, location, s.origin);
    } else {
        // Here the near corners stay, and one far corner slides along its side until it lies on
        // the line from the near corner to the new location.
        os.origin = CrossOr(os.origin, os.location, p.origin, location, os.origin);
    }

    // A ray must start at the corner farther from its vanishing point. With the origin at 0 and
    // the far end at 100, a location of 500 gives distances 500 and 400 and nothing is swapped; a
    // location of -200 gives 200 and 300, so the ends trade places.
    if (PointDistance(location, eP) > PointDistance(location, p.origin)) {
        // The vanishing point passed to the other side of the plane.
        p.origin = eP;
        s.origin = eS;
        std::swap(op.id, os.id);
    }
    p.location = location;
    s.location = location;
    p.spoofed = false;
    s.spoofed = false;
    return SetIfValid(plane, c, p, s, op, os);
}

// Each of the two rays now aims at its own end point, flagged as spoofed, so the edges keep their
// course without a real vanishing point.
bool SurfaceRelations::DoVanishPointRemoved(Surface* plane, EVanishPoint vp)
{
    SurfaceBox const c = plane->GetSurfaceBox();
    std::set<EVanishPoint> const used = c.GetVanishPointsSet();
    if (used.find(vp) == used.end()) {
        return true;
    }
    auto [p, s] = c.GetPrimarySecondaryVanishRays(vp);
    p.location = c.GetVanishRayEndPoint(p.id);
    s.location = c.GetVanishRayEndPoint(s.id);
    p.spoofed = true;
    s.spoofed = true;
    auto const [op, os] = c.GetOppositePrimarySecondaryVanishRays(vp);
    return SetIfValid(plane, c, p, s, op, os);
}

// Classifies the enabled planes: 0 for a single one, 1 for a root and child whose angle fits the
// axes, 3 for such a pair at another angle, 2 for everything else, including an empty group.
int SurfaceRelations::GetConstraint() const
{
    if (surfaces_.empty()) {
        return 2;
    }
    auto const enabled = std::count_if(surfaces_.begin(), surfaces_.end(), [](Surface* s) { return s->Enabled(); });
    if (enabled == 1) {
        return 0;
    }
    Surface* const root = GetRootSurface();
    if (enabled != 2 || root == nullptr) {
        return 2;
    }
    std::list<Surface*> const children = root->GetCalibratedSurfaces(true);
    if (children.size() != 1) {
        return 2;
    }
    SurfaceBox const& child = children.front()->GetSurfaceBox();
    double const angle = child.GetAngle();
    EVanishPoint common = kVP0;
    GetCommonVP(child, root->GetSurfaceBox(), common);
    // Which angles fit depends on the shared point. If it is that of the child's ray 1, an angle
    // of 180 gives 1 and 90 gives 3; otherwise the two answers are reversed. The comparison is
    // exact, so 89.9 gives 3.
    if (common == child.GetVanishRay(VanishRay::kRay1).vp) {
        return angle == 0 || angle == 180 ? 1 : 3;
    }
    return angle == 90 || angle == 270 ? 1 : 3;
}

// Disabled planes are left out, so a restore does not touch them.
std::unique_ptr<SurfaceRelationsSnapshot> SurfaceRelations::SnapshotRelation() const
{
    auto map = std::make_unique<SurfaceRelationsSnapshot::DataMap>();
    for (Surface* s : surfaces_) {
        if (s->Enabled()) {
            map->emplace(s, s->GetSurfaceBox());
        }
    }
    return std::make_unique<SurfaceRelationsSnapshot>(std::move(map));
}

// Returns the boxes it replaced, which allows the restore itself to be reversed; null means
// nothing differed. The planes in the snapshot must still exist.
std::unique_ptr<SurfaceChangeList> SurfaceRelations::RestoreSnapshot(SurfaceRelationsSnapshot const& snapshot)
{
    std::unique_ptr<SurfaceChangeList> changes;
    for (auto const& [plane, saved] : snapshot.GetDataMap()) {
        if (plane->GetSurfaceBox() != saved) {
            if (!changes) {
                changes = std::make_unique<SurfaceChangeList>();
            }
            changes->emplace_back(plane, plane->GetSurfaceBox());
            plane->SetSurfaceBox(saved, false);
        }
    }
    // The vanishing points were derived from the boxes just replaced, so they have to be derived
    // again.
    UpdateRelations();
    return changes;
}

// Turns the parent links round along the path from the new root to the old one; planes off that
// path keep their parents. For C under A under R, making C the root leaves A under C and R under
// A.
void SurfaceRelations::ChangeRootSurface(Surface* newRoot)
{
    Surface* const oldRoot = GetRootSurface();
    if (newRoot == nullptr || newRoot->GetRelations().get() != this || newRoot == oldRoot || oldRoot == nullptr) {
        return;
    }
    // Read before the links change, while the new root is still calibrated through its old parent.
    double const tick = GetProjectionData().GetProjectionData(newRoot)->GetTicks(kGridTicks);
    // The path has to be found first, because the search climbs through the links that are
    // rewritten below.
    std::list<Surface*> path = GetIntermediateSurfaces(newRoot, oldRoot);
    path.push_front(newRoot);
    path.push_back(oldRoot);
    newRoot->SetCalibrationSurface(nullptr);
    for (auto it = std::next(path.begin()); it != path.end(); ++it) {
        (*it)->SetCalibrationSurface(*std::prev(it));
    }
    // A root plane takes its grid ticks straight from the group's distance, so the group adopts
    // the new root's calibrated value and that plane's grid spacing is kept.
    if (!(tick == tickDistance_)) {
        tickDistance_ = tick;
        InvalidateProjectionData();
    }
}

} // namespace Tavolin
