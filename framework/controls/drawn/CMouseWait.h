#pragma once
// Tells a click from a drag or a hold: tracks until the button goes up, the mouse
// has moved the slop away from the click, or the button has been held for the
// delay, and answers whether a test fired. A cancelled wait answers false.
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CMouseWait : public CTracker {
public:
    explicit CMouseWait(CView& view);
    ~CMouseWait() override = default;

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    bool TrackIdle(const CSystemTime& now) override;
    void TrackEnd(bool cancelled) override;

    virtual bool Wait(const CMouseClick& click);
    virtual bool Wait(const CMouseClick& click, const CPointL& slop);
    virtual bool Wait(const CMouseClick& click, const CSystemTime& delay);
    virtual bool Wait(const CMouseClick& click, const CPointL& slop, const CSystemTime& delay);

private:
    bool Run(const CMouseClick& click, bool distance, bool time);

    CView* view_;
    CPointL slop_;
    CSystemTime delay_;
    bool watchDistance_ = false;
    bool watchTime_ = false;
    bool triggered_ = false;
};

} // namespace Kalvex
