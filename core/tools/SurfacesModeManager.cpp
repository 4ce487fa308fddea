#include "core/tools/SurfacesModeManager.h"

#include "core/model/Surface.h"
#include "core/model/SurfaceRelations.h"
#include "core/model/SurfaceRelationsProjectionData.h"

#include <algorithm>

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

} // namespace

SurfacesModeManager::SurfacesModeManager(Document* document)
    : mDocument(document), mAddSurfaceBroadcaster(std::make_unique<Broadcaster<AddSurfaceMessage const&>>()),
      mRemoveSurfaceBroadcaster(std::make_unique<Broadcaster<RemoveSurfaceMessage const&>>()),
      mChangeSurfaceBroadcaster(std::make_unique<Broadcaster<ChangeSurfaceMessage const&>>()),
      mSurfaceSelectionBroadcaster(std::make_unique<Broadcaster<SurfaceSelectionMessage const&>>()),
      mSurfaceBornBroadcaster(std::make_unique<Broadcaster<SurfaceBornMessage const&>>()),
      mSurfaceDiedBroadcaster(std::make_unique<Broadcaster<SurfaceDiedMessage const&>>()),
      mSurfaceEnableBroadcaster(std::make_unique<Broadcaster<SurfaceEnableMessage const&>>())
{
}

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

} // namespace Tavolin
