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

namespace Tavolin {

namespace {

bool HasEnabledSurface(SurfaceRelations const& group)
{
    std::list<Surface*> const planes = group.GetRelatedSurfaces(false);
    return std::any_of(planes.begin(), planes.end(), [](Surface const* s) { return s->Enabled(); });
}

std::int32_t ProjectionStatus(SurfaceRelations const& group)
{
    return group.GetProjectionData().projectionType;
}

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

GroupsInOrder GroupsOf(std::list<Surface*> const& planes)
{
    GroupsInOrder groups;
    for (Surface* s : planes) {
        std::shared_ptr<SurfaceRelations> g = s->GetRelations();
        groups.emplace(g->GetCreationSequence(), g);
    }
    return groups;
}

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
    double const r = std::fmod(std::fabs(a), 360.0);
    return a < 0 ? 360.0 - r : r;
}

// The measuring data of a torn-off plane when its display angle may be read
// relative to its parent, else null.
SurfaceProjectionData const* AngleReference(Surface* plane)
{
    if (plane == nullptr || plane->GetCalibrationSurface() == nullptr)
        return nullptr;
    SurfaceRelations const& group = *plane->GetRelations();
    if (ProjectionStatus(group) != 0)
        return nullptr;
    SurfaceProjectionData const* data = group.GetProjectionData().GetProjectionData(plane);
    return data != nullptr && data->valid ? data : nullptr;
}

} // namespace

SurfacesModeManager::SurfacesModeManager(Document* document)
    : mDocument(document), mAddSurfaceBroadcaster(std::make_unique<Broadcaster<AddSurfaceMessage const&>>()),
      mRemoveSurfaceBroadcaster(std::make_unique<Broadcaster<RemoveSurfaceMessage const&>>()),
      mChangeSurfaceBroadcaster(std::make_unique<Broadcaster<ChangeSurfaceMessage const&>>()),
      mSurfaceSelectionBroadcaster(std::make_unique<Broadcaster<SurfaceSelectionMessage const&>>()),
      mSurfaceBornBroadcaster(std::make_unique<Broadcaster<SurfaceBornMessage const&>>()),
      mSurfaceDiedBroadcaster(std::make_unique<Broadcaster<SurfaceDiedMessage const&>>()),
      mSurfaceEnableBroadcaster(std::make_unique<Broadcaster<SurfaceEnableMessage const&>>())
{}

SurfacesModeManager::~SurfacesModeManager()
{
    std::list<Surface*> const planes = mSurfaces;
    mSurfaces.clear();
    for (Surface* s : planes) {
        delete s;
    }
    mSurfaceEnableBroadcaster.reset();
    mSurfaceDiedBroadcaster.reset();
    mSurfaceBornBroadcaster.reset();
    mSurfaceSelectionBroadcaster.reset();
    mChangeSurfaceBroadcaster.reset();
    mRemoveSurfaceBroadcaster.reset();
    mAddSurfaceBroadcaster.reset();
    mRelations.clear();
}

void SurfacesModeManager::RelationBorn(SurfaceRelations& group)
{
    mRelations.push_back(&group);
}

void SurfacesModeManager::RelationDied(SurfaceRelations& group)
{
    mRelations.remove(&group);
}

void SurfacesModeManager::SurfaceBorn(Surface& plane)
{
    if (mSurfaceBornBroadcaster) {
        mSurfaceBornBroadcaster->BroadcastMessage(SurfaceBornMessage{&plane});
    }
}

void SurfacesModeManager::SurfaceDied(Surface& plane)
{
    if (mSurfaceDiedBroadcaster) {
        mSurfaceDiedBroadcaster->BroadcastMessage(SurfaceDiedMessage{&plane});
    }
}

void SurfacesModeManager::SurfaceEnableChanged(Surface& plane)
{
    if (mSurfaceEnableBroadcaster) {
        mSurfaceEnableBroadcaster->BroadcastMessage(SurfaceEnableMessage{&plane});
    }
}

void SurfacesModeManager::ToggleState(std::list<Selectable*> const& elements)
{
    SelectionManager::ToggleState(elements);
    std::list<Surface*> toggled;
    for (Selectable* e : elements) {
        if (auto* s = dynamic_cast<Surface*>(e)) {
            toggled.push_back(s);
        }
    }
    mSurfaceSelectionBroadcaster->BroadcastMessage(SurfaceSelectionMessage{&toggled});
}

std::list<Selectable*> SurfacesModeManager::GetElements() const
{
    return std::list<Selectable*>(mSurfaces.begin(), mSurfaces.end());
}

void SurfacesModeManager::AddSurface(std::unique_ptr<Surface>& plane)
{
    if (!plane) {
        return;
    }
    std::shared_ptr<SurfaceRelations> const group = plane->GetRelations();
    bool const hadEnabled = HasEnabledSurface(*group);
    std::int32_t const before = hadEnabled ? ProjectionStatus(*group) : 0;
    group->EnableSurface(plane.get(), true);
    Surface* const s = plane.release();
    mSurfaces.push_front(s);
    AddSurfaceMessage message;
    message.projectionChanged = hadEnabled && ProjectionStatus(*group) != before;
    message.surface = s;
    mAddSurfaceBroadcaster->BroadcastMessage(message);
}

void SurfacesModeManager::RemoveSurface(Surface* plane, bool destroy)
{
    auto const found = std::find(mSurfaces.begin(), mSurfaces.end(), plane);
    if (plane == nullptr || found == mSurfaces.end()) {
        return;
    }
    std::shared_ptr<SurfaceRelations> const group = plane->GetRelations();
    std::int32_t const before = ProjectionStatus(*group);
    mSurfaces.erase(found);
    std::unique_ptr<Surface> doomed(destroy ? plane : nullptr);
    if (!destroy) {
        group->EnableSurface(plane, false);
    }
    RemoveSurfaceMessage message;
    message.projectionChanged = HasEnabledSurface(*group) && ProjectionStatus(*group) != before;
    message.surface = plane;
    mRemoveSurfaceBroadcaster->BroadcastMessage(message);
}

void SurfacesModeManager::clear()
{
    std::list<Surface*> const planes = mSurfaces;
    for (Surface* s : planes) {
        RemoveSurface(s, true);
    }
}

bool SurfacesModeManager::ChangeSurface(Surface* plane, SurfaceBox const& box, SurfaceChangeList const* extra)
{
    std::unique_ptr<SurfaceChangeList> changes;
    if (plane != nullptr) {
        changes = plane->GetRelations()->AttemptSurfaceChange(plane, box, 1.0);
    }
    if (changes) {
        if (extra != nullptr) {
            changes->insert(changes->begin(), extra->begin(), extra->end());
        }
        mChangeSurfaceBroadcaster->BroadcastMessage(ChangeSurfaceMessage{changes.get()});
        return true;
    }
    if (extra != nullptr) {
        mChangeSurfaceBroadcaster->BroadcastMessage(ChangeSurfaceMessage{extra});
    }
    return false;
}

void SurfacesModeManager::NotifyRestoreSnapshot(SurfaceRelationsSnapshot const& snapshot)
{
    auto const& map = snapshot.GetDataMap();
    if (map.empty()) {
        return;
    }
    std::shared_ptr<SurfaceRelations> const group = map.begin()->first->GetRelations();
    std::unique_ptr<SurfaceChangeList> const changes = group->RestoreSnapshot(snapshot);
    if (changes) {
        mChangeSurfaceBroadcaster->BroadcastMessage(ChangeSurfaceMessage{changes.get()});
    }
}

std::list<SurfaceRelations*> SurfacesModeManager::GetRelations(bool all) const
{
    if (all) {
        return mRelations;
    }
    std::list<SurfaceRelations*> out;
    for (SurfaceRelations* g : mRelations) {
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
            mDefaultTickDistance = s->GetRelations()->GetTickDistance();
        }
    }
    return mDefaultTickDistance;
}

bool SurfacesModeManager::GetActiveUseGridTicksForMeasureTicks() const
{
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    if (!selection.empty())
        mDefaultUseGridTicksForMeasureTicks = selection.front()->GetRelations()->GetUseGridTicksForMeasureTicks();
    return mDefaultUseGridTicksForMeasureTicks;
}

void SurfacesModeManager::SetActiveTickDistance(double tick, bool firstOfEdit, bool final)
{
    mDefaultTickDistance = tick;
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    if (selection.empty())
        return;
    GroupsInOrder const groups = GroupsOf(selection);
    ActionListDeed::ActionList& pendingUndo = PendingTickUndo();
    if (firstOfEdit)
        pendingUndo.clear();
    ActionListDeed::ActionList redo;
    for (auto const& [sequence, group] : groups) {
        std::weak_ptr<SurfaceRelations> const weak = group;
        if (firstOfEdit) {
            bool const use = group->GetUseGridTicksForMeasureTicks();
            double const old = group->GetTickDistance();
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
            SetUseGridTicksForMeasureTicksForRelation(false, group.get());
            SetTickDistanceForRelation(tick, group.get());
        } else {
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
        undo.swap(pendingUndo);
        mDocument->GetDocumentData()->GetMultiUndoer()->PostDeed(std::make_shared<ActionListDeed>(redo, undo, false));
    }
}

void SurfacesModeManager::SetActiveUseGridTicksForMeasureTicks(bool use)
{
    mDefaultUseGridTicksForMeasureTicks = use;
    std::list<Surface*> const selection = SelectedSurfaces(*this);
    if (selection.empty())
        return;
    ActionListDeed::ActionList redo;
    ActionListDeed::ActionList undo;
    for (auto const& [sequence, group] : GroupsOf(selection)) {
        std::weak_ptr<SurfaceRelations> const weak = group;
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
    mDocument->GetDocumentData()->GetMultiUndoer()->PostDeed(std::make_shared<ActionListDeed>(redo, undo, false));
}

void SurfacesModeManager::AnnounceUnchanged(SurfaceRelations* group) const
{
    SurfaceChangeList changes;
    for (Surface* s : group->GetRelatedSurfaces(false))
        changes.emplace_back(s, s->GetSurfaceBox());
    mChangeSurfaceBroadcaster->BroadcastMessage(ChangeSurfaceMessage{&changes});
}

void SurfacesModeManager::SetTickDistanceForRelation(double tick, SurfaceRelations* group) const
{
    if (group == nullptr || !Differs(group->GetTickDistance(), tick))
        return;
    group->SetTickDistance(tick);
    AnnounceUnchanged(group);
}

void SurfacesModeManager::SetUseGridTicksForMeasureTicksForRelation(bool use, SurfaceRelations* group) const
{
    if (group == nullptr || group->GetUseGridTicksForMeasureTicks() == use)
        return;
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
    return plane->GetCalibratedSurfaces(true).empty() && AngleReference(plane) != nullptr;
}

double SurfacesModeManager::GetAngleForSelection() const
{
    std::list<Surface*> const selection = SelectedSurfaces(*this);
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
    if (!pending.before || pending.group.lock() != group) {
        pending = PendingAngleEdit{};
        return;
    }
    // Every call turns the plane from the state before the edit.
    std::unique_ptr<SurfaceChangeList> const restored = group->RestoreSnapshot(*pending.before);
    Point<double> const centre = group->GetProjectionData().centre;
    ChangeSurface(plane, EditSurfaceUtils::CreateRotatedBox(plane, angle, centre), restored.get());
    if (final) {
        std::unique_ptr<SurfaceRelationsSnapshot> before = std::move(pending.before);
        pending = PendingAngleEdit{};
        mDocument->GetDocumentData()->GetMultiUndoer()->PostDeed(
            std::make_shared<EditSurfaceDeed>(*mDocument, std::move(before), group.get()));
    }
}

void SurfacesModeManager::SetAngleForSurface(Surface* plane, double angle)
{
    if (plane == nullptr || plane->GetCalibrationSurface() == nullptr || !plane->GetCalibratedSurfaces(true).empty())
        return;
    Point<double> const centre = plane->GetRelations()->GetProjectionData().centre;
    ChangeSurface(plane, EditSurfaceUtils::CreateRotatedBox(plane, angle, centre), nullptr);
}

std::list<Surface*> SurfacesModeManager::GetHitTestOrderedList() const
{
    std::list<Surface*> working;
    std::list<Surface*> selected;
    for (auto it = mSurfaces.rbegin(); it != mSurfaces.rend(); ++it) {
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
    auto const inManager = [this](Surface* s) {
        return std::find(mSurfaces.begin(), mSurfaces.end(), s) != mSurfaces.end();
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
    for (Surface* s : working)
        addOnce(s);
    return out;
}

bool SurfacesModeManager::HasValidProjection() const
{
    for (SurfaceRelations* group : mRelations) {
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

void SurfacesModeManager::RegisterForAddSurface(Listener<AddSurfaceMessage const&>* listener)
{
    mAddSurfaceBroadcaster->AddListener(listener);
}

void SurfacesModeManager::RegisterForRemoveSurface(Listener<RemoveSurfaceMessage const&>* listener)
{
    mRemoveSurfaceBroadcaster->AddListener(listener);
}

void SurfacesModeManager::RegisterForChangeSurface(Listener<ChangeSurfaceMessage const&>* listener)
{
    mChangeSurfaceBroadcaster->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceSelection(Listener<SurfaceSelectionMessage const&>* listener)
{
    mSurfaceSelectionBroadcaster->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceBorn(Listener<SurfaceBornMessage const&>* listener)
{
    mSurfaceBornBroadcaster->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceDied(Listener<SurfaceDiedMessage const&>* listener)
{
    mSurfaceDiedBroadcaster->AddListener(listener);
}

void SurfacesModeManager::RegisterForSurfaceEnable(Listener<SurfaceEnableMessage const&>* listener)
{
    mSurfaceEnableBroadcaster->AddListener(listener);
}

double CalcDisplayAngle(Surface* plane)
{
    if (plane == nullptr)
        return 0;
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
    if (SurfaceProjectionData const* data = AngleReference(plane))
        a = (data->perpendicularWinding ? -displayAngle : displayAngle) + data->perpendicularAngle;
    return Normalised(a);
}

} // namespace Tavolin
