#pragma once
// What a press on a node of a selected plane does with Command held or with
// the create-plane tool: a stretch node tears off a new plane, a corner node
// edits the plane where its group allows it.
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;

class TearOffSurfaceTool : public Tracker {
public:
    TearOffSurfaceTool(Document* document, Surface* surface, LayeredView* view);
    ~TearOffSurfaceTool() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    Tracker* GetDelegate() const { return delegate.get(); }

private:
    Document* document;
    std::unique_ptr<Tracker> delegate;
    Surface* surface;
};

} // namespace Tavolin
