#pragma once
// Scales the floating duplicate by one of its eight nodes in the coordinates
// of its destination plane, keeping the opposite node in place (with Option
// the centre, both sides growing); Shift on a corner keeps the aspect ratio.
// The drag may carry the duplicate onto a connected plane of its group. Live
// steps on proxies while dragging, one final-quality step at the release.
#include "core/editing/SurfaceSelection.h"
#include "core/tools/Tracker.h"

#include <memory>

namespace Tavolin {

class Document;
class Surface;

class MarqueeScaleTracker : public Tracker {
public:
    MarqueeScaleTracker(Document* document, LayeredView* view);
    ~MarqueeScaleTracker() override;

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

    // The scale last given to the duplicate.
    Point<double> GetScale() const { return scale_; }
    // The grabbed node until the press, then the node held in place.
    int GetNode() const { return node_; }

private:
    // The plane of the selection's group under the point when it is not the
    // destination plane (selected, its old area invalidated); null otherwise.
    // selectAlways also selects the destination plane itself.
    Surface* OtherSurfaceUnder(SurfaceSelection const& selection, Point<double> const& point, bool selectAlways);

    Document* document_;
    Point<double> scale_{1.0, 1.0};
    std::unique_ptr<SurfaceSelection> pressSelection_;
    EKeyModifiers modifiers_ = kNoModifiers;
    bool xFixed_ = false;
    bool yFixed_ = false;
    bool xNegated_ = false;
    bool yNegated_ = false;
    Point<double> anchor_;
    int node_ = SurfaceSelection::kNoNode;
    // The drag bracket was opened at the press.
    bool begun_ = false;
};

} // namespace Tavolin
