#pragma once
// The undo step that deletes measurements: redo takes them out of the manager
// (disabled, kept by the deed), undo gives them back. The deed owns the
// measurements exactly while it holds them.
#include "core/model/Deed.h"

#include <list>

namespace Tavolin {

class Document;
class Measurement;

class RemoveMeasurementDeed : public Deed {
public:
    RemoveMeasurementDeed(Document& document, std::list<Measurement*> const& measurements);
    // Deletes the measurements it still holds.
    ~RemoveMeasurementDeed() override;

    void RedoSelf() override;
    void UndoSelf() override;

private:
    Document* document;
    std::list<Measurement*> heldMeasurements; // owned
    std::list<Measurement*> measurements; // kept for every redo
};

} // namespace Tavolin
