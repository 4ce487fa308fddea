#pragma once
// The undo step of new measurements: redo hands them to the measurement
// manager, undo takes them out again, disabled but alive. The deed owns them
// while they are not in the document.
#include "core/model/Deed.h"

#include <list>

namespace Tavolin {

class Document;
class Measurement;

class AddMeasurementDeed : public Deed {
public:
    // Takes the measurements; not done: posting the deed adds them.
    AddMeasurementDeed(Document& document, std::list<Measurement*> const& measurements);
    // Deletes the measurements it still holds.
    ~AddMeasurementDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

private:
    Document* document_;
    std::list<Measurement*> pendingMeasurements_;
    std::list<Measurement*> measurements_;
};

} // namespace Tavolin
