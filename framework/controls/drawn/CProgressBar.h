#pragma once
// A pane that shows how far a long operation has come: a fraction from 0 to 1, or
// the indeterminate look for any negative value. Values above 1 are held at 1, an
// unchanged value draws nothing, the indeterminate look steps at most every 0.05 s,
// and with auto-hide a finished bar shows only what lies behind it. Subclasses
// replace the drawing hooks and keep the value handling.
#include <cstdint>

#include "framework/foundation/CSystemTime.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CProgressBar;

template <>
class CPaneBuilder<CProgressBar> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CProgressBar : public CPane {
public:
    // From a layout: the pane's settings and "progress_auto_hide".
    CProgressBar(CView& parent, CExpressView& layout);
    // The options get kView_InvalidOnActivate.
    CProgressBar(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, bool autoHide);
    ~CProgressBar() override;

    static CPaneBuilder<CProgressBar>* GetBuilder();

    void SetProgress(double value, bool redraw) { DoSetProgress(value, redraw); }
    // A total of 0 counts as finished.
    void SetComplete(double done, double total, bool redraw);
    void SetFinished(bool redraw) { DoSetProgress(1.0, redraw); }
    void SetStarting(bool redraw) { DoSetProgress(0.0, redraw); }

    double GetProgress() const { return progress_; }
    bool GetAutoHide() const { return autoHide_; }
    std::int32_t GetStep() const { return step_; }

    virtual void DoSetProgress(double value, bool redraw);
    virtual void DoChangeProgress(double oldValue, double newValue, bool redraw);
    // Where the bar itself is drawn: the bounds here.
    virtual void GetProgressRgn(CRegion& r) const;
    virtual void DrawProgress(const CViewState& s);
    // The rest of the pane: what lies behind it here.
    virtual void DrawProgressOutside(const CViewState& s);

    void Draw(const CViewState& s) override;

    // The filled width of a determinate bar of the width at the fraction.
    static int FillWidth(double progress, int width);

private:
    double progress_ = 0.0;
    bool autoHide_ = false;
    std::int32_t step_ = 0;
    CSystemTime lastStep_;
};

} // namespace Kalvex
