#pragma once
// The undo step of moved measurements (a drag, a nudge): each measurement's
// plane and end points before and after the change.
#include "core/model/Deed.h"
#include "core/tools/MeasurementData.h"

#include <list>
#include <utility>

namespace Tavolin {

class Document;
class Measurement;

class EditMeasurementDeed : public Deed {
public:
    using Pairs = std::list<std::pair<Measurement*, MeasurementData>>;

    // With done the measurements have already been moved and the pairs hold
    // where they were (the undo state; their present places are the redo
    // state). Without, the pairs are where posting the deed moves them.
    EditMeasurementDeed(Document& document, Pairs const& pairs, bool done);

    void RedoSelf() override;
    void UndoSelf() override;

private:
    Document* document_;
    Pairs after_;
    Pairs before_;
};

} // namespace Tavolin
