#pragma once
// A tracker that hands every tracking hook to the view that made it, with the
// tracker first; the view's defaults go on tracking and do nothing.
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CViewTracker : public CTracker {
public:
    CViewTracker(CView& view, CFlags<unsigned int> options, void* data);
    CViewTracker(CView& view, CFlags<unsigned int> options, const CPointL& autoScrollMinimum, void* data);

    // Stores the data and runs the track.
    virtual void TrackView(const CMouseClick& click, void* data);
    void* GetClientData() const { return data_; }

    void TrackInitialize() override;
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    bool TrackKeyboard(const CKeyboardMessage& message) override;
    bool TrackClick(const CMouseClick& click) override;
    bool TrackIdle(const CSystemTime& now) override;
    void TrackEnd(bool cancelled) override;
    void TrackDispose() override;

private:
    void* data_ = nullptr;
};

} // namespace Kalvex
