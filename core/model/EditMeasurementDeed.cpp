/*
 * Reads where the given measurements stand now and pairs that with the supplied states, so that
 * redo and undo each hand one complete list to the measurement manager.
 */
#include "core/model/EditMeasurementDeed.h"

#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/tools/Measurement.h"
#include "core/tools/MeasurementManager.h"

namespace Tavolin {

EditMeasurementDeed::EditMeasurementDeed(Document& document, Pairs const& pairs, bool done)
    : Deed(done), document_(&document)
{
    Pairs current;
    // The present state is read here, so nothing else may move the measurements between the edit
    // and the making of the deed.
    for (auto const& [m, data] : pairs) {
        MeasurementData now;
        now.surface = m->GetSurface();
        m->GetLocation(now.start, now.end);
        current.emplace_back(m, now);
    }
    // The tools move the measurement first and then hand in where it was.
    after_ = done ? current : pairs;
    before_ = done ? pairs : current;
}

void EditMeasurementDeed::RedoSelf()
{
    document_->GetDocumentData()->GetMeasurementManager()->ChangeMeasurements(after_);
}

void EditMeasurementDeed::UndoSelf()
{
    document_->GetDocumentData()->GetMeasurementManager()->ChangeMeasurements(before_);
}

} // namespace Tavolin
