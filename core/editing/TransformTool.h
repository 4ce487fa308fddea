#pragma once
// The transform tool's tracker (tool 5): at the press it chooses the marquee
// tracker that handles the drag (scaling by a node, rotating from outside,
// moving the floating duplicate or its source, or moving the marquee), makes
// the duplicate first when the press asks for a copy, and hands it the whole
// drag. A probe only sets the cursor and help text.
#include "core/tools/DelegatingTracker.h"

#include <memory>

namespace Tavolin {

class Document;

class TransformTool : public DelegatingTracker {
public:
    TransformTool(Document* document, LayeredView* view);
    ~TransformTool() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

protected:
    Document* GetDocument() const { return document_; }

private:
    Document* document_;
};

} // namespace Tavolin
