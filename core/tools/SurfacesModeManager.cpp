/*
 * Keeps the planes in a newest-first list that owns them, records the groups that report their
 * birth and death, and tells listeners about each change. A new box for a plane goes to the
 * plane's group, which answers with a list of changed boxes, and that list is what gets broadcast.
 * Options-bar edits of tick distance and angle arrive as a run of calls flagged first and final;
 * the state to return to waits in function statics between them, and the final call hands one deed
 * to the document's multi undoer. The messages carry raw pointers to planes or to local lists, so
 * a listener must use them during the call and not keep them.
 */
#include "core/tools/SurfacesModeManager.h"

#include "core/model/ActionListDeed.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/EditSurfaceDeed.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"
#include "core/model/SurfaceRelationsSnapshot.h"
#include "core/tools/EditSurfaceUtils.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace Tavolin {

namespace {

// False for a group without planes. Adding and removing use this to tell a group that shows a
// projection from one that has nothing enabled to show.
bool HasEnabledSurface(SurfaceRelations const& group)
{
    std::list<Surface*> const planes = group.GetRelatedSurfaces(false);
    return std::any_of(planes.begin(), planes.end(), [](Surface const* s) { return s->Enabled(); });
}

// Zero is the value treated as a valid projection further down; adding and removing a plane just
// compare the status before and after.
std::int32_t ProjectionStatus(SurfaceRelations const& group)
{
    return group.GetProjectionData().projectionType;
}

// Keeps the order of the selection, so front() is the first selected plane, whose group supplies
// the active link flag. Selected things that are not planes are dropped by the cast.
std::list<Surface*> SelectedSurfaces(SurfacesModeManager const& manager)
{
    std::list<Surface*> out;
    for (Selectable* e : manager.GetSelection())
        if (auto* s = dynamic_cast<Surface*>(e))
            out.push_back(s);
    return out;
}

// The groups of the planes, each once, oldest group first. Shared, so that an
// undo step never reaches a group that has died since.
using GroupsInOrder = std::map<std::uint64_t, std::shared_ptr<SurfaceRelations>>;

// Emplace ignores a sequence number that is already there: two planes of group 5 and one of group
// 2 give the entries 2 and 5. Each plane must have a group, as its number is read without a null
// test.
GroupsInOrder GroupsOf(std::list<Surface*> const& planes)
{
    GroupsInOrder groups;
    for (Surface* s : planes) {
        std::shared_ptr<SurfaceRelations> g = s->GetRelations();
        groups.emplace(g->GetCreationSequence(), g);
    }
    return groups;
}

// Exact, without tolerance, so 30 and 30.001 differ. A NaN differs from itself too and therefore
// always counts as a change.
bool Differs(double a, double b)
{
    return !(a == b);
}

// The state a tick-distance edit goes back to, kept from its first call to its
// final one; one edit at a time for the whole program.
ActionListDeed::ActionList& PendingTickUndo()
{
    static ActionListDeed::ActionList pending;
    return pending;
}

// The group's boxes from before an angle edit, kept from its first call to its
// final one; one edit at a time for the whole program. The group is held
// weakly, so that a snapshot of a group that died is never restored.
struct PendingAngleEdit {
    std::weak_ptr<SurfaceRelations> group;
    // Null while no edit is under way, which is how a call without a preceding first call is
    // recognised.
    std::unique_ptr<SurfaceRelationsSnapshot> before;
};

PendingAngleEdit& PendingAngle()
{
    static PendingAngleEdit pending;
    return pending;
}

// Normalises an angle into [0, 360]; a negative multiple of 360 gives 360.
double Normalised(double a)
{
    // The remainder is taken of the magnitude and then mirrored for negative input: 450 gives 90,
    // -90 gives 360 - 90 = 270, and 360 itself gives 0.
    double const r = std::fmod(std::fabs(a), 360.0);
    return a < 0 ? 360.0 - r : r;
}

// The measuring data of a torn-off plane when its display angle may be read
// relative to its parent, else null.
SurfaceProjectionData const* AngleReference(Surface* plane)
{
    // The tests go from cheap to specific: a parent, then a valid projection of the whole group,
    // then valid data for this very plane. Both angle conversions fall back to the plain grid
    // angle when this returns null, so they must share this one test to stay each other's inverse.
    if (plane == nullptr || plane->GetCalibrationSurface() == nullptr)
        return nullptr;
    SurfaceRelations const& group = *plane->GetRelations();
    if (ProjectionStatus(group) != 0)
        return nullptr;
    SurfaceProjectionData const* data = group.GetProjectionData().GetProjectionData(plane);
    return data != nullptr && data->valid ? data : nullptr;
}

} // namespace

// All broadcasters are made up front, because the Register methods and the code that adds, removes
// and changes planes use them without a null test.
SurfacesModeManager::SurfacesModeManager(Document* document)
    : document_(document), addSurfaceBroadcaster_(std::make_unique<Broadcaster<AddSurfaceMessage const&>>()),
      removeSurfaceBroadcaster_(std::make_unique<Broadcaster<RemoveSurfaceMessage const&>>()),
      changeSurfaceBroadcaster_(std::make_unique<Broadcaster<ChangeSurfaceMessage const&>>()),
      surfaceSelectionBroadcaster_(std::make_unique<Broadcaster<SurfaceSelectionMessage const&>>()),
      surfaceBornBroadcaster_(std::make_unique<Broadcaster<SurfaceBornMessage const&>>()),
      surfaceDiedBroadcaster_(std::make_unique<Broadcaster<SurfaceDiedMessage const&>>()),
      surfaceEnableBroadcaster_(std::make_unique<Broadcaster<SurfaceEnableMessage const&>>())
{}

SurfacesModeManager::~SurfacesModeManager()
{
    // The list is copied and emptied first, so that code called back while a plane dies finds no
    // half-deleted planes in the manager and cannot disturb the loop. Unlike clear(), this sends
    // no RemoveSurfaceMessage.
    std::list<Surface*> const planes = surfaces_;
    surfaces_.clear();
    for (Surface* s : planes) {
        delete s;
    }
    // Reset after the loop, because dying planes still report through SurfaceDied and that message
    // needs its broadcaster.
    surfaceEnableBroadcaster_.reset();
    surfaceDiedBroadcaster_.reset();
    surfaceBornBroadcaster_.reset();
    surfaceSelectionBroadcaster_.reset();
    changeSurfaceBroadcaster_.reset();
    removeSurfaceBroadcaster_.reset();
    addSurfaceBroadcaster_.reset();
    relations_.clear();
}

void SurfacesModeManager::RelationBorn(SurfaceRelations& group)
{
    // Appending keeps the groups in order of birth, which GetRelations passes on to its callers.
    // The pointer is not owned; the group has to report its death to get out of the list.
    relations_.push_back(&group);
}

void SurfacesModeManager::RelationDied(SurfaceRelations& group)
{
    // Matches by address, so a group that was not registered changes nothing.
    relations_.remove(&group);
}

void SurfacesModeManager::SurfaceBorn(Surface& plane)
{
    if (surfaceBornBroadcaster_) {
        surfaceBornBroadcaster_->BroadcastMessage(SurfaceBornMessage{&plane});
    }
}

void SurfacesModeManager::SurfaceDied(Surface& plane)
{
    // A report that arrives once the destructor has reset the broadcaster is dropped here instead
    // of going through a null pointer. The born and enable reports are guarded in the same way.
    if (surfaceDiedBroadcaster_) {
        surfaceDiedBroadcaster_->BroadcastMessage(SurfaceDiedMessage{&plane});
    }
}

void SurfacesModeManager::SurfaceEnableChanged(Surface& plane)
{
    if (surfaceEnableBroadcaster_) {
        surfaceEnableBroadcaster_->BroadcastMessage(SurfaceEnableMessage{&plane});
    }
}

void SurfacesModeManager::ToggleState(std::list<Selectable*> const& elements)
{
    // The base class flips the flags before the broadcast, so listeners that look at a plane's
    // selected flag see the new state. The message points to a list on this stack frame.
    SelectionManager::ToggleState(elements);
    std::list<Surface*> toggled;
    for (Selectable* e : elements) {
        if (auto* s = dynamic_cast<Surface*>(e)) {
            toggled.push_back(s);
        }
    }
    surfaceSelectionBroadcaster_->BroadcastMessage(SurfaceSelectionMessage{&toggled});
}

std::list<Selectable*> SurfacesModeManager::GetElements() const
{
    return std::list<Selectable*>(surfaces_.begin(), surfaces_.end());
}

void SurfacesModeManager::AddSurface(std::unique_ptr<Surface>& plane)
{
    if (!plane) {
        return;
    }
    std::shared_ptr<SurfaceRelations> const group = plane->GetRelations();
    // Both values have to be read before the plane is enabled, since enabling can alter the
    // group's projection status.
    bool const hadEnabled = HasEnabledSurface(*group);
    std::int32_t const before = hadEnabled ? ProjectionStatus(*group) : 0;
    group->EnableSurface(plane.get(), true);
    // Up to this point the caller's pointer still owns the plane; from here the list does. The
    // plane is enabled and listed before the message goes out, so listeners meet it in its final
    // place.
    Surface* const s = plane.release();
    surfaces_.push_front(s);
    AddSurfaceMessage message;
    // The first enabled plane of a group does not count as a projection change, as there was
    // nothing shown before it. With a plane already enabled, a status going from 0 to 2 does
    // count.
    message.projectionChanged = hadEnabled && ProjectionStatus(*group) != before;
    message.surface = s;
    addSurfaceBroadcaster_->BroadcastMessage(message);
}

void SurfacesModeManager::RemoveSurface(Surface* plane, bool destroy)
{
    // A plane that is not in the list is ignored, so removing the same plane twice by pointer does
    // nothing the second time.
    auto const found = std::find(surfaces_.begin(), surfaces_.end(), plane);
    if (plane == nullptr || found == surfaces_.end()) {
        return;
    }
    // Holding the group here keeps it alive through the comparison and the broadcast, even when
    // the plane being removed is its last.
    std::shared_ptr<SurfaceRelations> const group = plane->GetRelations();
    std::int32_t const before = ProjectionStatus(*group);
    surfaces_.erase(found);
    // With destroy, the plane is deleted when this function returns, after the broadcast, so
    // listeners can still read it. Being declared after the group, it is also destroyed before
    // this reference to the group is let go.
    std::unique_ptr<Surface> doomed(destroy ? plane : nullptr);
    if (!destroy) {
        group->EnableSurface(plane, false);
    }
    RemoveSurfaceMessage message;
    // Once the last enabled plane is gone no projection is left to show, so a differing status is
    // not reported.
    message.projectionChanged = HasEnabledSurface(*group) && ProjectionStatus(*group) != before;
    message.surface = plane;
    removeSurfaceBroadcaster_->BroadcastMessage(message);
}

void SurfacesModeManager::clear()
{
    // Works on a copy because RemoveSurface erases from the list being walked. Each plane gets its
    // own removal message, and a plane that a listener has already removed is simply not found.
    std::list<Surface*> const planes = surfaces_;
    for (Surface* s : planes) {
        RemoveSurface(s, true);
    }
}

bool SurfacesModeManager::ChangeSurface(Surface* plane, SurfaceBox const& box, SurfaceChangeList const* extra)
{
    std::unique_ptr<SurfaceChangeList> changes;
    if (plane != nullptr) {
        // A null result means that the group did not take the box; a null plane ends up on the
        // same path.
        changes = plane->GetRelations()->AttemptSurfaceChange(plane, box, 1.0);
    }
    if (changes) {
        if (extra != nullptr) {
            // The extra pairs go first so that a plane present in both lists ends with its newest
            // box. In an angle edit, for example, the restored box comes first and the turned box
            // after it.
            changes->insert(changes->begin(), extra->begin(), extra->end());
        }
        changeSurfaceBroadcaster_->BroadcastMessage(ChangeSurfaceMessage{changes.get()});
        return true;
    }
    if (extra != nullptr) {
        changeSurfaceBroadcaster_->BroadcastMessage(ChangeSurfaceMessage{extra});
    }
    return false;
}

void SurfacesModeManager::NotifyRestoreSnapshot(SurfaceRelationsSnapshot const& snapshot)
{
    auto const& map = snapshot.GetDataMap();
    if (map.empty()) {
        return;
    }
    // The group is taken from the first plane alone, so all planes in a snapshot must belong to
    // one group, and that first plane must still exist.
    std::shared_ptr<SurfaceRelations> const group = map.begin()->first->GetRelations();
    std::unique_ptr<SurfaceChangeList> const changes = group->RestoreSnapshot(snapshot);
    if (changes) {
        changeSurfaceBroadcaster_->BroadcastMessage(ChangeSurfaceMessage{changes.get()});
    }
}

std::list<SurfaceRelations*> SurfacesModeManager::GetRelations(bool all) const
{
    if (all) {
        return relations_;
    }
    std::list<SurfaceRelations*> out;
    for (SurfaceRelations* g : relations_) {
        // A group without a root plane is left out here, but is included when all groups are asked
        // for.
        Surface const* const root = g->GetRootSurface();
        if (root != nullptr && root->Enabled()) {
            out.push_back(g);
        }
    }
    return out;
}

double SurfacesModeManager::GetActiveTickDistance(int& minimum, int& maximum) const
{
    minimum = 1;
    maximum = 1000;
    std::list<Selectable*> const selection = GetSelection();
    if (!selection.empty()) {
        if (auto const* s = dynamic_cast<Surface const*>(selection.front())) {
            // Reading also moves the default, hence the mutable member: after a plane with tick 50
            // was selected and then deselected, 50 is still returned.
            defaultTickDistance_ = s->GetRelations()->GetTickDistance();
        }
    }
    return defaultTickDistance_;
}

void SurfacesModeManager::ScaleTickDistances(double factor)
{
    defaultTickDistance_ *= factor;
    // The groups of the planes that move with them, each once.
    std::set<SurfaceRelations*> scaled;
    // insert().second is true just for the first plane of a group. Without it a group of three
    // planes scaled by 2 would go from 30 to 240 instead of 60.
    for (Surface* plane : GetHitTestOrderedList())
        if (SurfaceRelations* group = plane->GetRelations().get(); group != nullptr && scaled.insert(group).second)
            group->ScaleTickDistances(factor);
}

bool SurfacesModeManager::GetActiveUseGridTicksForMeasureTicks() const
{
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    if (!selection.empty())
        defaultUseGridTicksForMeasureTicks_ = selection.front()->GetRelations()->GetUseGridTicksForMeasureTicks();
    return defaultUseGridTicksForMeasureTicks_;
}

// The selection has to stay the same through an edit, because the undo actions cover the groups of
// the first call and the redo actions those of the final one. A single call with both flags set is
// a complete edit.
void SurfacesModeManager::SetActiveTickDistance(double tick, bool firstOfEdit, bool final)
{
    defaultTickDistance_ = tick;
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    if (selection.empty())
        return;
    GroupsInOrder const groups = GroupsOf(selection);
    ActionListDeed::ActionList& pendingUndo = PendingTickUndo();
    if (firstOfEdit)
        pendingUndo.clear();
    ActionListDeed::ActionList redo;
    for (auto const& [sequence, group] : groups) {
        // The actions hold the group weakly, so a stored undo step does not keep it alive and
        // skips it once it is gone. They also capture this, so the manager must outlive them.
        std::weak_ptr<SurfaceRelations> const weak = group;
        if (firstOfEdit) {
            bool const use = group->GetUseGridTicksForMeasureTicks();
            double const old = group->GetTickDistance();
            // Link flag and tick are both recorded, since the edit alters both. For a linked group
            // with ticks 30 set to 50, restoring the link brings the grid back to the measure
            // ticks of 30, and the tick action then finds nothing to change.
            pendingUndo.push_back([this, weak, use] {
                if (auto g = weak.lock())
                    SetUseGridTicksForMeasureTicksForRelation(use, g.get());
            });
            pendingUndo.push_back([this, weak, old] {
                if (auto g = weak.lock())
                    SetTickDistanceForRelation(old, g.get());
            });
        }
        if (!final) {
            // Unlinking must come before the new tick, because it copies the current grid tick
            // into the measure ticks. Going from 30 to 50 this way leaves the measure ticks at 30;
            // the other order would make them 50.
            SetUseGridTicksForMeasureTicksForRelation(false, group.get());
            SetTickDistanceForRelation(tick, group.get());
        } else {
            // The final call does not touch the groups in this loop; the same two steps, in the
            // same order, go into the redo list instead.
            redo.push_back([this, weak] {
                if (auto g = weak.lock())
                    SetUseGridTicksForMeasureTicksForRelation(false, g.get());
            });
            redo.push_back([this, weak, tick] {
                if (auto g = weak.lock())
                    SetTickDistanceForRelation(tick, g.get());
            });
        }
    }
    if (final) {
        ActionListDeed::ActionList undo;
        // The swap leaves the static list empty, so nothing of this edit leaks into the next one.
        undo.swap(pendingUndo);
        document_->GetDocumentData()->GetMultiUndoer()->PostDeed(std::make_shared<ActionListDeed>(redo, undo, false));
    }
}

void SurfacesModeManager::SetActiveUseGridTicksForMeasureTicks(bool use)
{
    defaultUseGridTicksForMeasureTicks_ = use;
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    if (selection.empty())
        return;
    ActionListDeed::ActionList redo;
    ActionListDeed::ActionList undo;
    for (auto const& [sequence, group] : GroupsOf(selection)) {
        std::weak_ptr<SurfaceRelations> const weak = group;
        // The tick is recorded along with the flag because linking overwrites it. With grid 30 and
        // measure 10, linking makes the grid 10; undoing the link copies that 10 back to the
        // measure ticks, and the tick action then returns the grid to 30.
        bool const oldUse = group->GetUseGridTicksForMeasureTicks();
        double const oldTick = group->GetTickDistance();
        undo.push_back([this, weak, oldUse] {
            if (auto g = weak.lock())
                SetUseGridTicksForMeasureTicksForRelation(oldUse, g.get());
        });
        undo.push_back([this, weak, oldTick] {
            if (auto g = weak.lock())
                SetTickDistanceForRelation(oldTick, g.get());
        });
        redo.push_back([this, weak, use] {
            if (auto g = weak.lock())
                SetUseGridTicksForMeasureTicksForRelation(use, g.get());
        });
    }
    document_->GetDocumentData()->GetMultiUndoer()->PostDeed(std::make_shared<ActionListDeed>(redo, undo, false));
}

void SurfacesModeManager::AnnounceUnchanged(SurfaceRelations* group) const
{
    // Tick changes have no message of their own. Sending each plane with the box it already has
    // makes the listeners for changed planes, such as the planes layer, repaint it.
    SurfaceChangeList changes;
    for (Surface* s : group->GetRelatedSurfaces(false))
        changes.emplace_back(s, s->GetSurfaceBox());
    changeSurfaceBroadcaster_->BroadcastMessage(ChangeSurfaceMessage{&changes});
}

void SurfacesModeManager::SetTickDistanceForRelation(double tick, SurfaceRelations* group) const
{
    // An equal tick sends no message, so applying the same value again costs no repaint.
    if (group == nullptr || !Differs(group->GetTickDistance(), tick))
        return;
    group->SetTickDistance(tick);
    AnnounceUnchanged(group);
}

void SurfacesModeManager::SetUseGridTicksForMeasureTicksForRelation(bool use, SurfaceRelations* group) const
{
    if (group == nullptr || group->GetUseGridTicksForMeasureTicks() == use)
        return;
    // Both ticks are read before the flag changes, so the copy uses the values that held under the
    // old link state. With grid 50 and measure 10, linking sets the grid to 10; unlinking with
    // grid 50 sets the measure ticks to 50.
    double const measure = group->GetMeasureTickDistance();
    double const grid = group->GetTickDistance();
    group->SetUseGridTicksForMeasureTicks(use);
    // Either way the measure ticks that measurements see stay as they were.
    if (use)
        group->SetTickDistance(measure);
    else
        group->SetMeasureTickDistance(grid);
    AnnounceUnchanged(group);
}

void SurfacesModeManager::SetMeasureTickDistanceForRelation(double tick, SurfaceRelations* group) const
{
    if (group == nullptr || !Differs(group->GetMeasureTickDistance(), tick))
        return;
    group->SetMeasureTickDistance(tick);
    AnnounceUnchanged(group);
}

bool SurfacesModeManager::CanSetAngleForSelection() const
{
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    if (selection.size() != 1)
        return false;
    Surface* const plane = selection.front();
    // Passing this test also guarantees that the selection is not empty, which
    // SetAngleForSelection relies on when it takes the front plane.
    return plane->GetCalibratedSurfaces(true).empty() && AngleReference(plane) != nullptr;
}

double SurfacesModeManager::GetAngleForSelection() const
{
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    // Looser than CanSetAngleForSelection: a torn-off plane with enabled children still shows its
    // angle although it cannot be edited.
    if (selection.size() != 1 || selection.front()->GetCalibrationSurface() == nullptr)
        return 0;
    return CalcDisplayAngle(selection.front());
}

void SurfacesModeManager::SetAngleForSelection(double displayAngle, bool firstOfEdit, bool final)
{
    if (!CanSetAngleForSelection())
        return;
    Surface* const plane = SelectedSurfaces(*this).front();
    std::shared_ptr<SurfaceRelations> const group = plane->GetRelations();
    double const angle = ReverseDisplayAngle(plane, displayAngle);
    PendingAngleEdit& pending = PendingAngle();
    if (firstOfEdit) {
        pending.group = group;
        pending.before = group->SnapshotRelation();
    }
    // Drops the edit when no first call came, or when the selected plane now belongs to another
    // group than the snapshot. A group that died locks to null and is caught here as well.
    if (!pending.before || pending.group.lock() != group) {
        pending = PendingAngleEdit{};
        return;
    }
    // Every call turns the plane from the state before the edit.
    std::unique_ptr<SurfaceChangeList> const restored = group->RestoreSnapshot(*pending.before);
    // Read after the restore, so that the centre belongs to the state being turned. The restored
    // list goes along as the extra one: if the group refuses the turned box, listeners still learn
    // that the planes went back.
    Point<double> const centre = group->GetProjectionData().centre;
    ChangeSurface(plane, EditSurfaceUtils::CreateRotatedBox(plane, angle, centre), restored.get());
    if (final) {
        // Moved out before the reset below, which would otherwise destroy the snapshot that the
        // deed needs. After the reset, further calls without a first one are ignored.
        std::unique_ptr<SurfaceRelationsSnapshot> before = std::move(pending.before);
        pending = PendingAngleEdit{};
        document_->GetDocumentData()->GetMultiUndoer()->PostDeed(
            std::make_shared<EditSurfaceDeed>(*document_, std::move(before), group.get()));
    }
}

void SurfacesModeManager::SetAngleForSurface(Surface* plane, double angle)
{
    // Neither the projection status nor the measuring data is tested here, and the angle is a grid
    // angle, so a caller with a display angle has to convert it with ReverseDisplayAngle first.
    if (plane == nullptr || plane->GetCalibrationSurface() == nullptr || !plane->GetCalibratedSurfaces(true).empty())
        return;
    Point<double> const centre = plane->GetRelations()->GetProjectionData().centre;
    ChangeSurface(plane, EditSurfaceUtils::CreateRotatedBox(plane, angle, centre), nullptr);
}

std::list<Surface*> SurfacesModeManager::GetHitTestOrderedList() const
{
    std::list<Surface*> working;
    std::list<Surface*> selected;
    // Walks oldest to newest, pushing selected planes to the front and the others to the back. For
    // A, B, C, D by age with B and D selected, the result is D, B, A, C.
    for (auto it = surfaces_.rbegin(); it != surfaces_.rend(); ++it) {
        if ((*it)->selected) {
            working.push_front(*it);
            selected.push_back(*it);
        } else {
            working.push_back(*it);
        }
    }
    if (selected.size() != 1)
        return working;

    Surface* const only = selected.front();
    // Parent and children are asked of the plane and not taken from the manager's list, so one
    // that is not listed here must be filtered out before the tools can hit it.
    auto const inManager = [this](Surface* s) {
        return std::find(surfaces_.begin(), surfaces_.end(), s) != surfaces_.end();
    };
    std::list<Surface*> out{only};
    auto const addOnce = [&out](Surface* s) {
        if (std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    };
    if (Surface* parent = only->GetCalibrationSurface(); parent != nullptr && inManager(parent))
        addOnce(parent);
    for (Surface* child : only->GetCalibratedSurfaces(true))
        if (inManager(child))
            addOnce(child);
    // The whole working list is added again and addOnce skips what is already placed. With just B
    // selected, parent A and child D, the order becomes B, A, D, C.
    for (Surface* s : working)
        addOnce(s);
    return out;
}

bool SurfacesModeManager::HasValidProjection() const
{
    // Looks at all registered groups, also those whose root is disabled. A group without a root
    // passes on its status alone, and with no groups the answer is true.
    for (SurfaceRelations* group : relations_) {
        SurfaceRelationsProjectionData const& data = group->GetProjectionData();
        if (data.projectionType != 0)
            return false;
        Surface const* root = group->GetRootSurface();
        if (root == nullptr)
            continue;
        SurfaceProjectionData const* rootData = data.GetProjectionData(root);
        if (rootData == nullptr || !rootData->valid)
            return false;
    }
    return true;
}

// Registering passes the listener on and does nothing else; one that needs the planes already
// present has to read them from the manager itself.
void SurfacesModeManager::RegisterForAddSurface(Listener<AddSurfaceMessage const&>* listener)
{
    addSurfaceBroadcaster_->AddListener(listener);
}

void SurfacesModeManager::RegisterForRemoveSurface(Listener<RemoveSurfaceMessage const&>* listener)
{
    removeSurfaceBroadcaster_->AddListener(listener);
}

void SurfacesModeManager::RegisterForChangeSurface(Listener<ChangeSurfaceMessage const&>* listener)
{
    changeSurfaceBroadcaster_->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceSelection(Listener<SurfaceSelectionMessage const&>* listener)
{
    surfaceSelectionBroadcaster_->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceBorn(Listener<SurfaceBornMessage const&>* listener)
{
    surfaceBornBroadcaster_->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceDied(Listener<SurfaceDiedMessage const&>* listener)
{
    surfaceDiedBroadcaster_->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceEnable(Listener<SurfaceEnableMessage const&>* listener)
{
    surfaceEnableBroadcaster_->AddListener(listener);
}

double CalcDisplayAngle(Surface* plane)
{
    if (plane == nullptr)
        return 0;
    // With a grid angle of 100 and a perpendicular angle of 30 the display angle is 70; with the
    // winding flag set it becomes -70, normalised to 290.
    double a = plane->GetSurfaceBox().GetAngle();
    if (SurfaceProjectionData const* data = AngleReference(plane)) {
        a -= data->perpendicularAngle;
        if (data->perpendicularWinding)
            a = -a;
    }
    return Normalised(a);
}

double ReverseDisplayAngle(Surface* plane, double displayAngle)
{
    double a = displayAngle;
    // Undoes CalcDisplayAngle in reverse order, sign first and offset second: 290 with the winding
    // flag and perpendicular angle 30 gives -290 + 30 = -260, normalised to 100.
    if (SurfaceProjectionData const* data = AngleReference(plane))
        a = (data->perpendicularWinding ? -displayAngle : displayAngle) + data->perpendicularAngle;
    return Normalised(a);
}

} // namespace Tavolin
