/*
 * Moves the same measurement objects between the deed and the document's manager: whatever sits in
 * pendingMeasurements_ is deleted with the deed, while measurements_ keeps the complete list for
 * undo.
 */
#include "core/model/AddMeasurementDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"

namespace Tavolin {

AddMeasurementDeed::AddMeasurementDeed(Document& document, std::list<Measurement*> const& measurements)
    : Deed(false), document_(&document), pendingMeasurements_(measurements), measurements_(measurements)
{}

AddMeasurementDeed::~AddMeasurementDeed()
{
    for (Measurement* m : pendingMeasurements_) {
        delete m;
    }
}

void AddMeasurementDeed::RedoSelf()
{
    document_->GetDocumentData()->GetMeasurementManager()->AddMeasurements(pendingMeasurements_);
}

void AddMeasurementDeed::UndoSelf()
{
    // A working copy goes to the manager, so measurements_ stays whole to refill
    // pendingMeasurements_ below.
    std::list<Measurement*> leaving = measurements_;
    document_->GetDocumentData()->GetMeasurementManager()->RemoveMeasurements(leaving, false);
    pendingMeasurements_ = measurements_;
}

} // namespace Tavolin
