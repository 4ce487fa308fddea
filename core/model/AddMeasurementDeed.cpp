#include "core/model/AddMeasurementDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"

namespace Tavolin {

AddMeasurementDeed::AddMeasurementDeed(Document& document, std::list<Measurement*> const& measurements)
    : Deed(false), mDocument(&document), mPendingMeasurements(measurements), mMeasurements(measurements)
{}

AddMeasurementDeed::~AddMeasurementDeed()
{
    for (Measurement* m : mPendingMeasurements) {
        delete m;
    }
}

void AddMeasurementDeed::RedoSelf()
{
    mDocument->GetDocumentData()->GetMeasurementManager()->AddMeasurements(mPendingMeasurements);
}

void AddMeasurementDeed::UndoSelf()
{
    std::list<Measurement*> leaving = mMeasurements;
    mDocument->GetDocumentData()->GetMeasurementManager()->RemoveMeasurements(leaving, false);
    mPendingMeasurements = mMeasurements;
}

} // namespace Tavolin
