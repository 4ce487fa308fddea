#pragma once
// The document's owner of every plane and the registry of every plane group made
// with it as notify sink. Every addition and removal of a plane goes through it
// and is announced through its broadcasters; it is also the selection manager of
// the planes.
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"
#include "core/model/Point.h"
#include "core/model/SurfaceLifetimeNotify.h"
#include "core/tools/SelectionManager.h"
#include "core/tools/SurfaceMessages.h"

#include <list>
#include <memory>

namespace Tavolin {

class Document;
class Surface;
class SurfaceBox;
class SurfaceRelations;
class SurfaceRelationsSnapshot;

class SurfacesModeManager : public SurfaceLifetimeNotify, public SelectionManager {
public:
    explicit SurfacesModeManager(Document* document);
    // Deletes every plane (their deaths are still announced), then the broadcasters.
    ~SurfacesModeManager() override;

    SurfacesModeManager(SurfacesModeManager const&) = delete;
    SurfacesModeManager& operator=(SurfacesModeManager const&) = delete;

    void RelationBorn(SurfaceRelations& group) override;
    void RelationDied(SurfaceRelations& group) override;
    void SurfaceBorn(Surface& plane) override;
    void SurfaceDied(Surface& plane) override;
    void SurfaceEnableChanged(Surface& plane) override;

    // Flips the flags, then announces the listed planes, also when there are none.
    void ToggleState(std::list<Selectable*> const& elements) override;
    // Every plane, newest first.
    std::list<Selectable*> GetElements() const override;

    // Takes the plane (the caller's pointer is left empty), enables it in its
    // group and puts it at the front.
    void AddSurface(std::unique_ptr<Surface>& plane);
    // Takes the plane out. With destroy the plane is deleted (still enabled);
    // without, it is disabled in its group and belongs to the caller again. A null
    // plane does nothing.
    void RemoveSurface(Surface* plane, bool destroy);
    // Removes and deletes every plane, newest first.
    void clear();

    std::size_t size() const { return surfaces_.size(); }
    bool empty() const { return surfaces_.empty(); }
    std::list<Surface*>::const_iterator begin() const { return surfaces_.begin(); }
    std::list<Surface*>::const_iterator end() const { return surfaces_.end(); }
    // Oldest first.
    std::list<Surface*>::const_reverse_iterator rbegin() const { return surfaces_.rbegin(); }
    std::list<Surface*>::const_reverse_iterator rend() const { return surfaces_.rend(); }

    // Every plane in the order the tools test them under the mouse: the
    // selected planes newest first, then the others oldest first; with exactly
    // one selected plane, its parent and enabled children follow it directly.
    std::list<Surface*> GetHitTestOrderedList() const;
    // Whether every group's projection, and its root plane's measuring data, is valid.
    bool HasValidProjection() const;

    // Attempts the box on the plane's group. When planes changed, the extra
    // pairs are put in front of the group's list and the whole is announced;
    // otherwise the extra list alone is announced when one is given. True when
    // the group took the box.
    bool ChangeSurface(Surface* plane, SurfaceBox const& box, SurfaceChangeList const* extra);
    // Restores the snapshot on the group of its first plane and announces what
    // changed; an empty snapshot does nothing.
    void NotifyRestoreSnapshot(SurfaceRelationsSnapshot const& snapshot);

    // Every group (all), or only those whose root plane is enabled, in the order
    // the groups were made.
    std::list<SurfaceRelations*> GetRelations(bool all) const;

    // The grid tick distance of the first selected plane's group (remembered as
    // the default), else the default; minimum and maximum get the range 1..1000.
    double GetActiveTickDistance(int& minimum, int& maximum) const;
    void SetDefaultTickDistance(double tick) { defaultTickDistance_ = tick; }
    // The default and every group's tick distances times factor, for planes moved
    // to other data units by the same factor; nothing is announced or undoable.
    void ScaleTickDistances(double factor);
    // An options-bar edit of the grid size: the first call records the groups'
    // ticks and links, every call applies the tick at once (unlinking the
    // measure ticks so that measured lengths stay), and the final call posts
    // one undo step. Without a selection only the default changes.
    void SetActiveTickDistance(double tick, bool firstOfEdit, bool final);
    // The link flag of the first selected plane's group (remembered as the
    // default), else the default.
    bool GetActiveUseGridTicksForMeasureTicks() const;
    // One undo step per call.
    void SetActiveUseGridTicksForMeasureTicks(bool use);
    void SetDefaultUseGridTicksForMeasureTicks(bool use) { defaultUseGridTicksForMeasureTicks_ = use; }

    // Change one group and announce all its planes when something changed.
    void SetTickDistanceForRelation(double tick, SurfaceRelations* group) const;
    void SetUseGridTicksForMeasureTicksForRelation(bool use, SurfaceRelations* group) const;
    void SetMeasureTickDistanceForRelation(double tick, SurfaceRelations* group) const;

    // Exactly one selected plane, torn off a parent, without enabled children,
    // in a group with a valid projection and with valid measuring data.
    bool CanSetAngleForSelection() const;
    // The display angle of the one selected torn-off plane; 0 otherwise.
    double GetAngleForSelection() const;
    // An options-bar edit of that angle: the first call snapshots the group,
    // every call turns the plane from the snapshot's state, and the final call
    // posts one undo step back to it.
    void SetAngleForSelection(double displayAngle, bool firstOfEdit, bool final);
    // Turns a torn-off plane without enabled children to a grid angle, with
    // no undo step.
    void SetAngleForSurface(Surface* plane, double angle);

    Document* GetDocument() const { return document_; }

    // The corners of the plane being created, in click order, then the
    // rubber-band point (data coordinates).
    std::list<Point<double>> creationPoints;

    void RegisterForAddSurface(Listener<AddSurfaceMessage const&>* listener);
    void RegisterForRemoveSurface(Listener<RemoveSurfaceMessage const&>* listener);
    void RegisterForChangeSurface(Listener<ChangeSurfaceMessage const&>* listener);
    void RegisterForSurfaceSelection(Listener<SurfaceSelectionMessage const&>* listener);
    void RegisterForSurfaceBorn(Listener<SurfaceBornMessage const&>* listener);
    void RegisterForSurfaceDied(Listener<SurfaceDiedMessage const&>* listener);
    void RegisterForSurfaceEnable(Listener<SurfaceEnableMessage const&>* listener);

private:
    // Announces every plane of the group with its current box.
    void AnnounceUnchanged(SurfaceRelations* group) const;

    std::list<Surface*> surfaces_; // owned, newest first
    std::list<SurfaceRelations*> relations_;
    Document* document_;
    mutable double defaultTickDistance_ = 30.0;
    mutable bool defaultUseGridTicksForMeasureTicks_ = false;
    std::unique_ptr<Broadcaster<AddSurfaceMessage const&>> addSurfaceBroadcaster_;
    std::unique_ptr<Broadcaster<RemoveSurfaceMessage const&>> removeSurfaceBroadcaster_;
    std::unique_ptr<Broadcaster<ChangeSurfaceMessage const&>> changeSurfaceBroadcaster_;
    std::unique_ptr<Broadcaster<SurfaceSelectionMessage const&>> surfaceSelectionBroadcaster_;
    std::unique_ptr<Broadcaster<SurfaceBornMessage const&>> surfaceBornBroadcaster_;
    std::unique_ptr<Broadcaster<SurfaceDiedMessage const&>> surfaceDiedBroadcaster_;
    std::unique_ptr<Broadcaster<SurfaceEnableMessage const&>> surfaceEnableBroadcaster_;
};

// The angle of a torn-off plane as the user sees it, from its grid angle, and
// back; both in degrees within [0, 360]. A plane without parent, or without a
// valid projection, shows its grid angle.
double CalcDisplayAngle(Surface* plane);
double ReverseDisplayAngle(Surface* plane, double displayAngle);

} // namespace Tavolin
