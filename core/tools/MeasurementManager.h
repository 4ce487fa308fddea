#pragma once
// The document's owner of the measurements, filed by plane. It announces every
// change through five broadcasters and follows the planes manager: a changed
// plane repaints its measurements, a dying plane takes its measurements out
// (without destroying them), an enabled or disabled plane enables or disables
// them.
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"
#include "core/tools/MeasurementData.h"
#include "core/tools/MeasurementMessages.h"
#include "core/tools/SelectionManager.h"
#include "core/tools/SurfaceMessages.h"

#include <list>
#include <map>
#include <memory>
#include <utility>

namespace Tavolin {

class Document;
class Measurement;
class Surface;

class MeasurementManager : public SelectionManager,
                           public Listener<ChangeSurfaceMessage const&>,
                           public Listener<SurfaceDiedMessage const&>,
                           public Listener<SurfaceEnableMessage const&> {
public:
    explicit MeasurementManager(Document* document);
    // Destroys every measurement it holds, without announcing it.
    ~MeasurementManager() override;

    MeasurementManager(MeasurementManager const&) = delete;
    MeasurementManager& operator=(MeasurementManager const&) = delete;

    // Registers with the planes manager; the document calls it once every
    // manager exists.
    void Init();

    void RegisterForAddMeasurement(Listener<AddMeasurementMessage const&>* listener);
    void RegisterForRemoveMeasurement(Listener<RemoveMeasurementMessage const&>* listener);
    void RegisterForChangeMeasurement(Listener<ChangeMeasurementMessage const&>* listener);
    void RegisterForMeasurementSelection(Listener<MeasurementSelectionMessage const&>* listener);
    void RegisterForMeasurementEnable(Listener<EnableMeasurementMessage const&>* listener);

    // Enables and takes the measurements; the caller's list is emptied.
    void AddMeasurements(std::list<Measurement*>& measurements);
    // Takes the measurements out. With destroy they are announced as removed and
    // deleted (the list is emptied); without, they are disabled, announced as
    // such and belong to the caller again.
    void RemoveMeasurements(std::list<Measurement*>& measurements, bool destroy);
    // Gives each measurement the plane and end points of its data.
    void ChangeMeasurements(std::list<std::pair<Measurement*, MeasurementData>> const& changes);
    // The plane's measurements, enabled or not, in the order they were added.
    std::list<Measurement*> GetMeasurementsForSurface(Surface const& plane) const;

    // Every enabled measurement, plane by plane.
    std::list<Selectable*> GetElements() const override;
    void ToggleState(std::list<Selectable*> const& elements) override;

    void ListenToMessage(ChangeSurfaceMessage const& message) override;
    void ListenToMessage(SurfaceDiedMessage const& message) override;
    void ListenToMessage(SurfaceEnableMessage const& message) override;

private:
    void File(Measurement* m);
    void Unfile(Measurement* m, Surface const* plane);

    std::map<Surface const*, std::list<Measurement*>> mMeasurementsBySurface;
    std::unique_ptr<Broadcaster<AddMeasurementMessage const&>> mAddMeasurementBroadcaster;
    std::unique_ptr<Broadcaster<RemoveMeasurementMessage const&>> mRemoveMeasurementBroadcaster;
    std::unique_ptr<Broadcaster<ChangeMeasurementMessage const&>> mChangeMeasurementBroadcaster;
    std::unique_ptr<Broadcaster<MeasurementSelectionMessage const&>> mMeasurementSelectionBroadcaster;
    std::unique_ptr<Broadcaster<EnableMeasurementMessage const&>> mEnableMeasurementBroadcaster;
    Document* mDocument;
};

} // namespace Tavolin
