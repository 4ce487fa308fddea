#pragma once
// The tracker of one click on a drawn scroll bar: arrow and page presses repeat on
// idle time while the pointer stays over the part first hit, the thumb follows the
// pointer, and Escape or a failure puts back the start value.
#include "framework/controls/drawn/ScrollbarDrag.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CCustomScrollbar;

class CScrollbarTracker : public CTracker {
public:
    explicit CScrollbarTracker(CCustomScrollbar& bar);

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool force) override;
    bool TrackIdle(const CSystemTime& now) override;
    void TrackEnd(bool cancelled) override;

    const ScrollbarDrag& Drag() const { return drag_; }

private:
    ScrollbarDrag drag_;
};

} // namespace Kalvex
