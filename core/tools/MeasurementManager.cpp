/*
 * Owns a document's measurements, filed by plane, and tells listeners when they are added,
 * removed, changed, selected or enabled. Measurements of a dead plane wait in orphans_ until they
 * are added, changed or removed again. Plane messages arrive through the listener methods once
 * Init has run. Calibration and nudging both act on the front of the hit test list, apply their
 * steps live, and post one undo step at the end from a record kept for the process.
 */
#include "core/tools/MeasurementManager.h"

#include "core/model/ActionListDeed.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/EditMeasurementDeed.h"
#include "core/model/MultiUndoer.h"
#include "core/model/Surface.h"
#include "core/model/SurfaceProjectionData.h"
#include "core/model/SurfaceRelations.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementLength.h"
#include "core/tools/SurfacesModeManager.h"

#include <algorithm>
#include <cmath>

namespace Tavolin {

namespace {

// The state of a calibration edit is kept for the process, as the options bar
// sees one document at a time; it remembers the manager that made it so that a
// later document never replays another's plane groups.
struct PendingCalibration {
    MeasurementManager const* owner = nullptr;
    // Empty means that no calibration edit has applied a value yet, which SetActiveLength uses to
    // decide whether to record one.
    ActionListDeed::ActionList undo;
};

PendingCalibration& CalibrationRecord()
{
    static PendingCalibration record;
    return record;
}

// Likewise the measurement and its data from the start of a nudge sequence.
struct NudgeOrigin {
    MeasurementManager const* owner = nullptr;
    // Not owned; null means no nudge sequence is recorded.
    Measurement* measurement = nullptr;
    MeasurementData data;

    bool Empty() const { return measurement == nullptr; }
    void Drop() { *this = NudgeOrigin(); }
};

NudgeOrigin& NudgeRecord()
{
    static NudgeOrigin record;
    return record;
}

// Compares exactly, without a tolerance, so even the smallest move counts as a change.
bool SameData(MeasurementData const& a, MeasurementData const& b)
{
    return a.surface == b.surface && a.start == b.start && a.end == b.end;
}

} // namespace

MeasurementManager::MeasurementManager(Document* document)
    : addMeasurementBroadcaster_(std::make_unique<Broadcaster<AddMeasurementMessage const&>>()),
      removeMeasurementBroadcaster_(std::make_unique<Broadcaster<RemoveMeasurementMessage const&>>()),
      changeMeasurementBroadcaster_(std::make_unique<Broadcaster<ChangeMeasurementMessage const&>>()),
      measurementSelectionBroadcaster_(std::make_unique<Broadcaster<MeasurementSelectionMessage const&>>()),
      enableMeasurementBroadcaster_(std::make_unique<Broadcaster<EnableMeasurementMessage const&>>()),
      document_(document)
{}

MeasurementManager::~MeasurementManager()
{
    // The records outlive the manager and hold raw pointers to a measurement and a plane group. A
    // later manager could also be given the same address and would then pass the owner test, so
    // both are dropped here.
    if (CalibrationRecord().owner == this) {
        CalibrationRecord() = PendingCalibration();
    }
    if (NudgeRecord().owner == this) {
        NudgeRecord().Drop();
    }
    // A measurement is either filed under a plane or kept in orphans_, and each method that moves
    // one takes it out of the old place first. Breaking that would delete it twice here.
    for (auto& [plane, list] : measurementsBySurface_) {
        for (Measurement* m : list) {
            delete m;
        }
    }
    measurementsBySurface_.clear();
    for (Measurement* m : orphans_) {
        delete m;
    }
    orphans_.clear();
    enableMeasurementBroadcaster_.reset();
    measurementSelectionBroadcaster_.reset();
    changeMeasurementBroadcaster_.reset();
    removeMeasurementBroadcaster_.reset();
    addMeasurementBroadcaster_.reset();
}

// The constructor does not register for plane messages, so this has to run after the document's
// data and its planes manager exist.
void MeasurementManager::Init()
{
    SurfacesModeManager* const planes = document_->GetDocumentData()->GetSurfacesModeManager();
    planes->RegisterForSurfaceDied(this);
    planes->RegisterForSurfaceEnable(this);
    planes->RegisterForChangeSurface(this);
}

void MeasurementManager::RegisterForAddMeasurement(Listener<AddMeasurementMessage const&>* listener)
{
    addMeasurementBroadcaster_->AddListener(listener);
}

void MeasurementManager::RegisterForRemoveMeasurement(Listener<RemoveMeasurementMessage const&>* listener)
{
    removeMeasurementBroadcaster_->AddListener(listener);
}

void MeasurementManager::RegisterForChangeMeasurement(Listener<ChangeMeasurementMessage const&>* listener)
{
    changeMeasurementBroadcaster_->AddListener(listener);
}

void MeasurementManager::RegisterForMeasurementSelection(Listener<MeasurementSelectionMessage const&>* listener)
{
    measurementSelectionBroadcaster_->AddListener(listener);
}

void MeasurementManager::RegisterForMeasurementEnable(Listener<EnableMeasurementMessage const&>* listener)
{
    enableMeasurementBroadcaster_->AddListener(listener);
}

// Files under the plane the measurement reports now, so SetSurface has to come before this call
// when the plane changes. It does not check for a measurement that is already filed.
void MeasurementManager::File(Measurement* m)
{
    measurementsBySurface_[m->GetSurface()].push_back(m);
}

// Does nothing when the plane or the measurement is not filed. An emptied list stays in the map.
void MeasurementManager::Unfile(Measurement* m, Surface const* plane)
{
    auto const entry = measurementsBySurface_.find(plane);
    if (entry == measurementsBySurface_.end()) {
        return;
    }
    auto const found = std::find(entry->second.begin(), entry->second.end(), m);
    if (found != entry->second.end()) {
        entry->second.erase(found);
    }
}

// Takes a measurement out of the orphans and tells whether it was one. It is then in neither place
// until the caller files or deletes it.
bool MeasurementManager::Adopt(Measurement* m)
{
    auto const found = std::find(orphans_.begin(), orphans_.end(), m);
    if (found == orphans_.end()) {
        return false;
    }
    orphans_.erase(found);
    return true;
}

// Takes the measurements over and empties the caller's list. None of them may be filed already,
// while orphans are welcome.
void MeasurementManager::AddMeasurements(std::list<Measurement*>& measurements)
{
    for (Measurement* m : measurements) {
        Adopt(m);
        m->Enable(true);
        File(m);
    }
    // The message points at the caller's list, so the list can be cleared only after the
    // broadcast.
    addMeasurementBroadcaster_->BroadcastMessage(AddMeasurementMessage{&measurements});
    measurements.clear();
}

// Without destroy the measurements stay alive but disabled and unfiled, the caller's list keeps
// them, and listeners get an enable message. With destroy the caller's list is emptied, listeners
// get a remove message and the measurements are deleted.
void MeasurementManager::RemoveMeasurements(std::list<Measurement*>& measurements, bool destroy)
{
    for (Measurement* m : measurements) {
        // A dead plane's measurement is no longer filed under it.
        if (!Adopt(m)) {
            Unfile(m, m->GetSurface());
        }
    }
    if (!destroy) {
        // Being unfiled, these do not come back when their plane is enabled again; AddMeasurements
        // restores them.
        for (Measurement* m : measurements) {
            m->Enable(false);
        }
        enableMeasurementBroadcaster_->BroadcastMessage(EnableMeasurementMessage{&measurements});
        return;
    }
    std::list<Measurement*> doomed;
    // Emptying the caller's list first means it never holds deleted pointers, even if a listener
    // throws.
    doomed.swap(measurements);
    // The destructor runs after the broadcast, also when that throws, so listeners can still read
    // the measurements.
    struct Deleter {
        std::list<Measurement*>& list;
        ~Deleter()
        {
            for (Measurement* m : list) {
                delete m;
            }
        }
    } deleter{doomed};
    removeMeasurementBroadcaster_->BroadcastMessage(RemoveMeasurementMessage{&doomed});
}

// Applies each new location, and refiles the measurement when its plane changes or when it was an
// orphan. One change message at the end covers all the records.
void MeasurementManager::ChangeMeasurements(std::list<std::pair<Measurement*, MeasurementData>> const& changes)
{
    std::list<MeasurementChange> records;
    for (auto const& [m, data] : changes) {
        Surface* const current = m->GetSurface();
        MeasurementChange record;
        record.measurement = m;
        // The old ends must be read before SetLocation overwrites them; listeners get them as the
        // previous location.
        m->GetLocation(record.previousStart, record.previousEnd);
        m->SetLocation(data.start, data.end);
        bool const orphan = Adopt(m);
        // An orphan is filed nowhere, so it needs filing even if the plane in the data is the one
        // it already names.
        if (data.surface != current || orphan) {
            std::list<Measurement*> const leaving{m};
            // Sent before SetSurface, so listeners still find the old plane on the measurement,
            // though its ends are already new. No add message follows, only the change message
            // below.
            removeMeasurementBroadcaster_->BroadcastMessage(RemoveMeasurementMessage{&leaving});
            if (!orphan) {
                Unfile(m, current);
            }
            m->SetSurface(data.surface);
            m->Enable(true);
            File(m);
        }
        records.push_back(record);
    }
    if (!records.empty()) {
        changeMeasurementBroadcaster_->BroadcastMessage(ChangeMeasurementMessage{&records});
    }
}

// Returns a copy, disabled measurements included, so a caller can refile measurements while
// walking it.
std::list<Measurement*> MeasurementManager::GetMeasurementsForSurface(Surface const& plane) const
{
    auto const entry = measurementsBySurface_.find(&plane);
    return entry != measurementsBySurface_.end() ? entry->second : std::list<Measurement*>();
}

std::list<Selectable*> MeasurementManager::GetElements() const
{
    std::list<Selectable*> out;
    for (auto const& [plane, list] : measurementsBySurface_) {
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
    // The selection may hold other kinds of elements; the message names the measurements alone and
    // goes out even when there are none.
    for (Selectable* e : elements) {
        if (auto* m = dynamic_cast<Measurement*>(e)) {
            toggled.push_back(m);
        }
    }
    measurementSelectionBroadcaster_->BroadcastMessage(MeasurementSelectionMessage{&toggled});
}

void MeasurementManager::ListenToMessage(ChangeSurfaceMessage const& message)
{
    if (message.changes == nullptr) {
        return;
    }
    // The planes changed, not the measurements, so nothing is written to them here; the records
    // let listeners treat them as changed.
    std::list<MeasurementChange> records;
    for (auto const& [plane, box] : *message.changes) {
        auto const entry = measurementsBySurface_.find(plane);
        if (entry == measurementsBySurface_.end()) {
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
        changeMeasurementBroadcaster_->BroadcastMessage(ChangeMeasurementMessage{&records});
    }
}

void MeasurementManager::ListenToMessage(SurfaceDiedMessage const& message)
{
    auto const entry = measurementsBySurface_.find(message.surface);
    if (entry == measurementsBySurface_.end()) {
        return;
    }
    // A copy, so that the message has its own list while the entry is still in place.
    std::list<Measurement*> const leaving = entry->second;
    // The entry goes (and the measurements into keeping) after the broadcast,
    // even when a listener fails, so that nothing stays filed under a dead plane.
    struct Unfiler {
        MeasurementManager& manager;
        decltype(entry) at;
        ~Unfiler()
        {
            // The splice has to come before the erase, which would otherwise destroy the list and
            // lose the only pointers to its measurements.
            manager.orphans_.splice(manager.orphans_.end(), at->second);
            manager.measurementsBySurface_.erase(at);
        }
    } const unfiler{*this, entry};
    removeMeasurementBroadcaster_->BroadcastMessage(RemoveMeasurementMessage{&leaving});
}

void MeasurementManager::ListenToMessage(SurfaceEnableMessage const& message)
{
    auto const entry = measurementsBySurface_.find(message.surface);
    if (entry == measurementsBySurface_.end()) {
        return;
    }
    for (Measurement* m : entry->second) {
        // Overwrites each measurement's own flag with the plane's state.
        m->Enable(message.surface->Enabled());
    }
    std::list<Measurement*> const list = entry->second;
    enableMeasurementBroadcaster_->BroadcastMessage(EnableMeasurementMessage{&list});
}

// Enabled measurements with the selected ones first. Callers take the front as the active one, so
// with nothing selected an unselected measurement can be active.
std::list<Measurement*> MeasurementManager::GetHitTestOrderedList() const
{
    std::list<Measurement*> selected;
    std::list<Measurement*> others;
    for (auto const& [plane, list] : measurementsBySurface_) {
        for (Measurement* m : list) {
            if (m->Enabled()) {
                (m->selected ? selected : others).push_back(m);
            }
        }
    }
    selected.splice(selected.end(), others);
    return selected;
}

double MeasurementManager::GetActiveLength(int& minimum, int& maximum) const
{
    // The range is set before the early returns, so it is valid even when the length is only the
    // fallback of 1.
    minimum = 1;
    maximum = 999;
    std::list<Measurement*> const list = GetHitTestOrderedList();
    if (list.empty()) {
        return 1.0;
    }
    Measurement const* const active = list.front();
    SurfaceProjectionData const* const data = GetMeasuringData(active->GetSurface());
    if (data == nullptr || !data->valid) {
        return 1.0;
    }
    MeasurementData const& d = active->GetData();
    return MeasuredLength(*data, d.start, d.end);
}

// Makes the active measurement read the given length by changing the tick distance of its plane's
// whole group; the end points stay where they are. Values before the final one are applied
// directly, and the final one goes into the history.
void MeasurementManager::SetActiveLength(double length, bool firstOfEdit, bool final)
{
    std::list<Measurement*> const list = GetHitTestOrderedList();
    if (list.empty()) {
        return;
    }
    PendingCalibration& pending = CalibrationRecord();
    // Drops a record left by another document's manager or by an earlier edit that never got its
    // final value.
    if (pending.owner != this || (firstOfEdit && !pending.undo.empty())) {
        pending = PendingCalibration();
    }

    Measurement const* const active = list.front();
    Surface const* const plane = active->GetSurface();
    SurfaceProjectionData const* const data = GetMeasuringData(plane);
    if (data == nullptr || !data->valid) {
        return;
    }
    MeasurementData const& d = active->GetData();
    double const measured = MeasuredLength(*data, d.start, d.end);
    // The negated comparisons also refuse values that are not numbers.
    if (!(length > 0.0) || !std::isfinite(length) || !(measured > 0.0) || !std::isfinite(measured)) {
        return;
    }
    SurfaceRelations* const group = plane->GetRelations().get();
    double const tick = group->GetMeasureTickDistance();
    // A reading of 10 at tick 5 that should become 20 gives 10 * 5 / 20 = 2.5: half the tick,
    // twice the reading.
    double const newTick = measured * tick / length;
    if (!(newTick > 0.0) || !std::isfinite(newTick)) {
        return;
    }

    SurfacesModeManager* const planes = document_->GetDocumentData()->GetSurfacesModeManager();
    // An edit whose first value was refused records the value to go back to
    // with the first value it applies.
    if (firstOfEdit || pending.undo.empty()) {
        pending.owner = this;
        // Later values of the same edit find the record filled and leave it alone, so undo returns
        // to the tick from before the first applied value.
        pending.undo.push_back([planes, tick, group] { planes->SetMeasureTickDistanceForRelation(tick, group); });
    }
    if (!final) {
        planes->SetMeasureTickDistanceForRelation(newTick, group);
        return;
    }
    ActionListDeed::ActionList const redo{
        [planes, newTick, group] { planes->SetMeasureTickDistanceForRelation(newTick, group); }};
    // Copied out first, because resetting the record empties its list.
    ActionListDeed::ActionList const undo = pending.undo;
    pending = PendingCalibration();
    document_->GetDocumentData()->GetMultiUndoer()->PostDeed(std::make_shared<ActionListDeed>(redo, undo, false));
}

// Ends the sequence in every case, but posts an undo step only if post is set and the record
// belongs to this manager. With force the step is posted even when the data is unchanged.
void MeasurementManager::CloseNudgeSequence(bool post, bool force)
{
    // Works on a copy, so the record and key state are already cleared when the deed is posted.
    NudgeOrigin const origin = NudgeRecord();
    trackKeysState_ = 0;
    NudgeRecord().Drop();
    if (!post || origin.Empty() || origin.owner != this) {
        return;
    }
    if (!force && SameData(origin.measurement->GetData(), origin.data)) {
        return;
    }
    // The live measurement already has its new place, so the deed is given the data from key down.
    std::list<std::pair<Measurement*, MeasurementData>> const before{{origin.measurement, origin.data}};
    document_->GetDocumentData()->GetMultiUndoer()->PostDeed(
        std::make_shared<EditMeasurementDeed>(*document_, before, true));
}

// Moves, turns or resizes the selected front measurement by one key step. trackKeysState_ is 0
// with no sequence, 1 after key down and 2 while repeating; the steps in between become one undo
// step when the sequence closes.
void MeasurementManager::Nudge(ENudgeAction action, double amount, Point<double> const& delta, ETrackKeysState state)
{
    std::list<Measurement*> const list = GetHitTestOrderedList();
    if (action == kNudgeNone || list.empty() || !list.front()->selected) {
        return;
    }
    Measurement* const nudged = list.front();
    NudgeOrigin& origin = NudgeRecord();
    if (origin.owner != this) {
        origin.Drop();
    }
    bool const open = trackKeysState_ == 1 || trackKeysState_ == 2;

    switch (state) {
    case kTrackKeyDown:
        if (trackKeysState_ != 0) {
            // A second key went down before the first came up: the first
            // key's changes keep their undo step.
            CloseNudgeSequence(true, false);
            return;
        }
        // Recorded before the first step, which follows right after the switch.
        origin.owner = this;
        origin.measurement = nudged;
        origin.data = nudged->GetData();
        trackKeysState_ = 1;
        break;
    case kTrackKeyRepeat:
        if (trackKeysState_ == 0) {
            return;
        }
        // The selection changed during the sequence, so the steps made so far are closed off and
        // this repeat is dropped.
        if (origin.Empty() || origin.measurement != nudged || !open) {
            CloseNudgeSequence(true, false);
            return;
        }
        trackKeysState_ = 2;
        break;
    case kTrackKeyUp:
        // Key up never moves the measurement.
        CloseNudgeSequence(open, open && origin.measurement == nudged);
        return;
    default:
        if (origin.Empty() || !open) {
            return;
        }
        break;
    }

    Measurement* const saved = origin.measurement;
    SurfaceProjectionData const* const data = GetMeasuringData(origin.data.surface);
    if (data == nullptr || !data->valid) {
        return;
    }
    // Length and angle come from the start of the sequence, so small errors do not add up over
    // many repeats.
    double const savedLength = MeasuredLength(*data, origin.data.start, origin.data.end);
    double const savedAngle = data->FindAngle(origin.data.start, origin.data.end);
    Point<double> S;
    Point<double> E;
    nudged->GetLocation(S, E);
    // The measured size of a one-pixel diagonal step at the end point.
    double const step = MeasuredLength(*data, E, E + Point<double>(1, 1));

    switch (action) {
    case kNudgeMove:
        S += delta;
        // The end is rebuilt from the moved start, keeping the measured length and angle on the
        // plane rather than the length in pixels.
        E = data->FindLocation(S, savedAngle, savedLength, kMeasureTicks);
        break;
    case kNudgeRotate: {
        // The step scales the amount: with a step of 0.5, an amount of 10 turns the line by 5
        // degrees.
        double angle = data->FindAngle(S, E) + step * amount;
        double const r = std::fmod(std::fabs(angle), 360.0);
        // Brings the angle back into 0 to 360: -30 becomes 330 and 370 becomes 10.
        angle = angle < 0 ? 360.0 - r : r;
        E = data->FindLocation(origin.data.start, angle, savedLength, kMeasureTicks);
        break;
    }
    case kNudgeChangeLength: {
        double const L = MeasuredLength(*data, S, E) + step * amount;
        E = data->FindLocation(origin.data.start, savedAngle, L, kMeasureTicks);
        break;
    }
    default:
        break;
    }
    // Applied live without a history step; CloseNudgeSequence posts that later.
    ChangeMeasurements({{saved, MeasurementData(saved->GetSurface(), S, E)}});
}

} // namespace Tavolin
