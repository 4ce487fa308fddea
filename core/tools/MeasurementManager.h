#pragma once
// The document's owner of the measurements, filed by plane. It announces every
// change through five broadcasters and follows the planes manager: a changed
// plane repaints its measurements, a dying plane takes its measurements out
// (they stay alive, in the manager's keeping, until it dies), an enabled or
// disabled plane enables or disables them. It also calibrates the measure
// units of a plane group from the active measurement and nudges the selected
// measurement from the keyboard.
#include "core/model/Broadcaster.h"
#include "core/model/Listener.h"
#include "core/model/Point.h"
#include "core/model/Surface.h"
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

class MeasurementManager : public SelectionManager,
                           public Listener<ChangeSurfaceMessage const&>,
                           public Listener<SurfaceDiedMessage const&>,
                           public Listener<SurfaceEnableMessage const&> {
public:
    enum ENudgeAction : int {
        kNudgeNone = 0,
        kNudgeMove = 1,
        kNudgeRotate = 2,
        kNudgeChangeLength = 3,
    };

    // The track state of a nudge key: pressed, repeating, released.
    enum ETrackKeysState : int {
        kTrackKeyDown = 1,
        kTrackKeyRepeat = 2,
        kTrackKeyUp = 3,
    };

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
    // The same, the selected ones first (each part keeping its order): the
    // order in which measurements are hit-tested and the first of which is the
    // active measurement.
    std::list<Measurement*> GetHitTestOrderedList() const;
    void ToggleState(std::list<Selectable*> const& elements) override;

    // The active measurement's length in measure units, for the options bar's
    // length field, whose range becomes 1 to 999; 1.0 when there is no
    // measurement or its plane cannot be measured.
    double GetActiveLength(int& minimum, int& maximum) const;
    // Calibration: rescales the measure tick distance of the active
    // measurement's group so that the measurement reads length. Every value of
    // an edit applies at once; the final one posts one undo step back to the
    // value from before the edit. Nothing happens for a length that is not
    // finite and above 0, or a measurement that cannot be measured.
    void SetActiveLength(double length, bool firstOfEdit, bool final);
    // Keyboard editing of the selected measurement (the first in hit-test
    // order): a key down opens a sequence, repeats continue it, the key up
    // posts one undo step for the whole sequence. A second key down while a
    // sequence is open closes it, posting the step of the changes so far, and
    // changes nothing more.
    void Nudge(ENudgeAction action, double amount, Point<double> const& delta, ETrackKeysState state);
    // 0 idle, 1 started by a key down, 2 repeating.
    int GetTrackKeysState() const { return trackKeysState_; }

    void ListenToMessage(ChangeSurfaceMessage const& message) override;
    void ListenToMessage(SurfaceDiedMessage const& message) override;
    void ListenToMessage(SurfaceEnableMessage const& message) override;

private:
    void File(Measurement* m);
    void Unfile(Measurement* m, Surface const* plane);
    // Takes the measurement out of the keeping of dead planes' measurements;
    // true when it was there.
    bool Adopt(Measurement* m);
    // Ends the open nudge sequence, posting its undo step when the saved
    // measurement moved (or, with force, whether or not it moved).
    void CloseNudgeSequence(bool post, bool force);

    // Planes in creation order, so that the order of measurements never
    // depends on addresses.
    std::map<Surface const*, std::list<Measurement*>, SurfaceCreationOrder> measurementsBySurface_;
    std::unique_ptr<Broadcaster<AddMeasurementMessage const&>> addMeasurementBroadcaster_;
    std::unique_ptr<Broadcaster<RemoveMeasurementMessage const&>> removeMeasurementBroadcaster_;
    std::unique_ptr<Broadcaster<ChangeMeasurementMessage const&>> changeMeasurementBroadcaster_;
    std::unique_ptr<Broadcaster<MeasurementSelectionMessage const&>> measurementSelectionBroadcaster_;
    std::unique_ptr<Broadcaster<EnableMeasurementMessage const&>> enableMeasurementBroadcaster_;
    Document* document_;
    int trackKeysState_ = 0;
    // Measurements of planes that died: no plane to file them under, but still
    // owned here so that they are deleted with the manager.
    std::list<Measurement*> orphans_;
};

} // namespace Tavolin
