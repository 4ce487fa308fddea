#pragma once
// The eyedropper: every point of the drag, the click included, samples a
// colour and makes it the paint colour. Inside the view port it reads the
// working image; outside, the screen.
#include "core/tools/Tracker.h"

namespace Tavolin {

class Document;

class EyedropperTracker : public Tracker {
public:
    EyedropperTracker(LayeredView* view, Document* document);

    void BeginTracking(EKeyModifiers modifiers, Point<double> const& point, bool probe) override;
    void ContinueTracking(EKeyModifiers modifiers, Point<double> const& point) override;
    void EndTracking(EKeyModifiers modifiers, Point<double> const& point) override;

private:
    Document* document_;
    bool sampled_ = false;
};

} // namespace Tavolin
