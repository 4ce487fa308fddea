#include "core/tools/RemoveMeasurementDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"

namespace Tavolin {

RemoveMeasurementDeed::RemoveMeasurementDeed(Document& doc, std::list<Measurement*> const& list)
    : Deed(false), document(&doc), measurements(list)
{
    // The measurements belong to the manager until the first redo: a deed
    // dropped before it ran deletes nothing.
}

RemoveMeasurementDeed::~RemoveMeasurementDeed()
{
    for (Measurement* m : heldMeasurements) {
        delete m;
    }
}

void RemoveMeasurementDeed::RedoSelf()
{
    // Held first: the manager lets go of them before it announces the removal.
    heldMeasurements = measurements;
    std::list<Measurement*> leaving = measurements;
    document->GetDocumentData()->GetMeasurementManager()->RemoveMeasurements(leaving, false);
}

void RemoveMeasurementDeed::UndoSelf()
{
    document->GetDocumentData()->GetMeasurementManager()->AddMeasurements(heldMeasurements);
    heldMeasurements.clear();
}

} // namespace Tavolin
