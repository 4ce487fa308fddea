#include "core/tools/MeasurementManager.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/Surface.h"
#include "core/tools/Measurement.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>

namespace Tavolin {

MeasurementManager::MeasurementManager(Document* document)
    : mAddMeasurementBroadcaster(std::make_unique<Broadcaster<AddMeasurementMessage const&>>()),
      mRemoveMeasurementBroadcaster(std::make_unique<Broadcaster<RemoveMeasurementMessage const&>>()),
      mChangeMeasurementBroadcaster(std::make_unique<Broadcaster<ChangeMeasurementMessage const&>>()),
      mMeasurementSelectionBroadcaster(std::make_unique<Broadcaster<MeasurementSelectionMessage const&>>()),
      mEnableMeasurementBroadcaster(std::make_unique<Broadcaster<EnableMeasurementMessage const&>>()),
      mDocument(document)
{
}

MeasurementManager::~MeasurementManager()
{
    for (auto& [plane, list] : mMeasurementsBySurface) {
        for (Measurement* m : list) {
            delete m;
        }
    }
    mMeasurementsBySurface.clear();
    mEnableMeasurementBroadcaster.reset();
    mMeasurementSelectionBroadcaster.reset();
    mChangeMeasurementBroadcaster.reset();
    mRemoveMeasurementBroadcaster.reset();
    mAddMeasurementBroadcaster.reset();
}

void MeasurementManager::Init()
{
    SurfacesModeManager* const planes = mDocument->GetDocumentData()->GetSurfacesModeManager();
    planes->RegisterForSurfaceDied(this);
    planes->RegisterForSurfaceEnable(this);
    planes->RegisterForChangeSurface(this);
}

void MeasurementManager::RegisterForAddMeasurement(Listener<AddMeasurementMessage const&>* listener)
{
    mAddMeasurementBroadcaster->AddListener(listener);
}

void MeasurementManager::RegisterForRemoveMeasurement(Listener<RemoveMeasurementMessage const&>* listener)
{
    mRemoveMeasurementBroadcaster->AddListener(listener);
}

void MeasurementManager::RegisterForChangeMeasurement(Listener<ChangeMeasurementMessage const&>* listener)
{
    mChangeMeasurementBroadcaster->AddListener(listener);
}

void MeasurementManager::RegisterForMeasurementSelection(Listener<MeasurementSelectionMessage const&>* listener)
{
    mMeasurementSelectionBroadcaster->AddListener(listener);
}

void MeasurementManager::RegisterForMeasurementEnable(Listener<EnableMeasurementMessage const&>* listener)
{
    mEnableMeasurementBroadcaster->AddListener(listener);
}

void MeasurementManager::File(Measurement* m)
{
    mMeasurementsBySurface[m->GetSurface()].push_back(m);
}

void MeasurementManager::Unfile(Measurement* m, Surface const* plane)
{
    auto const entry = mMeasurementsBySurface.find(plane);
    if (entry == mMeasurementsBySurface.end()) {
        return;
    }
    auto const found = std::find(entry->second.begin(), entry->second.end(), m);
    if (found != entry->second.end()) {
        entry->second.erase(found);
    }
}

void MeasurementManager::AddMeasurements(std::list<Measurement*>& measurements)
{
    for (Measurement* m : measurements) {
        m->Enable(true);
        File(m);
    }
    mAddMeasurementBroadcaster->BroadcastMessage(AddMeasurementMessage{&measurements});
    measurements.clear();
}

void MeasurementManager::RemoveMeasurements(std::list<Measurement*>& measurements, bool destroy)
{
    for (Measurement* m : measurements) {
        Unfile(m, m->GetSurface());
    }
    if (!destroy) {
        for (Measurement* m : measurements) {
            m->Enable(false);
        }
        mEnableMeasurementBroadcaster->BroadcastMessage(EnableMeasurementMessage{&measurements});
        return;
    }
    std::list<Measurement*> doomed;
    doomed.swap(measurements);
    struct Deleter {
        std::list<Measurement*>& list;
        ~Deleter()
        {
            for (Measurement* m : list) {
                delete m;
            }
        }
    } deleter{doomed};
    mRemoveMeasurementBroadcaster->BroadcastMessage(RemoveMeasurementMessage{&doomed});
}

void MeasurementManager::ChangeMeasurements(std::list<std::pair<Measurement*, MeasurementData>> const& changes)
{
    std::list<MeasurementChange> records;
    for (auto const& [m, data] : changes) {
        Surface* const current = m->GetSurface();
        MeasurementChange record;
        record.measurement = m;
        m->GetLocation(record.previousStart, record.previousEnd);
        m->SetLocation(data.start, data.end);
        if (data.surface != current) {
            std::list<Measurement*> const leaving{m};
            mRemoveMeasurementBroadcaster->BroadcastMessage(RemoveMeasurementMessage{&leaving});
            Unfile(m, current);
            m->SetSurface(data.surface);
            m->Enable(true);
            File(m);
        }
        records.push_back(record);
    }
    if (!records.empty()) {
        mChangeMeasurementBroadcaster->BroadcastMessage(ChangeMeasurementMessage{&records});
    }
}

std::list<Measurement*> MeasurementManager::GetMeasurementsForSurface(Surface const& plane) const
{
    auto const entry = mMeasurementsBySurface.find(&plane);
    return entry != mMeasurementsBySurface.end() ? entry->second : std::list<Measurement*>();
}

std::list<Selectable*> MeasurementManager::GetElements() const
{
    std::list<Selectable*> out;
    for (auto const& [plane, list] : mMeasurementsBySurface) {
        for (Measurement* m : list) {
            if (m->Enabled()) {
                out.push_back(m);
            }
        }
    }
    return out;
}

void MeasurementManager::ToggleState(std::list<Selectable*> const& elements)
{
    SelectionManager::ToggleState(elements);
    std::list<Measurement*> toggled;
    for (Selectable* e : elements) {
        if (auto* m = dynamic_cast<Measurement*>(e)) {
            toggled.push_back(m);
        }
    }
    mMeasurementSelectionBroadcaster->BroadcastMessage(MeasurementSelectionMessage{&toggled});
}

void MeasurementManager::ListenToMessage(ChangeSurfaceMessage const& message)
{
    if (message.changes == nullptr) {
        return;
    }
    std::list<MeasurementChange> records;
    for (auto const& [plane, box] : *message.changes) {
        auto const entry = mMeasurementsBySurface.find(plane);
        if (entry == mMeasurementsBySurface.end()) {
            continue;
        }
        for (Measurement* m : entry->second) {
            MeasurementChange record;
            record.measurement = m;
            m->GetLocation(record.previousStart, record.previousEnd);
            records.push_back(record);
        }
    }
    if (!records.empty()) {
        mChangeMeasurementBroadcaster->BroadcastMessage(ChangeMeasurementMessage{&records});
    }
}

void MeasurementManager::ListenToMessage(SurfaceDiedMessage const& message)
{
    auto const entry = mMeasurementsBySurface.find(message.surface);
    if (entry == mMeasurementsBySurface.end()) {
        return;
    }
    std::list<Measurement*> const leaving = entry->second;
    mRemoveMeasurementBroadcaster->BroadcastMessage(RemoveMeasurementMessage{&leaving});
    mMeasurementsBySurface.erase(message.surface);
}

void MeasurementManager::ListenToMessage(SurfaceEnableMessage const& message)
{
    auto const entry = mMeasurementsBySurface.find(message.surface);
    if (entry == mMeasurementsBySurface.end()) {
        return;
    }
    for (Measurement* m : entry->second) {
        m->Enable(message.surface->Enabled());
    }
    std::list<Measurement*> const list = entry->second;
    mEnableMeasurementBroadcaster->BroadcastMessage(EnableMeasurementMessage{&list});
}

} // namespace Tavolin
