#pragma once
// The progress bar the dialog shows: the drawn bar's value handling with a native
// view for the bar, made at the first drawing or showing, shown and animated by
// every change that is not a finish of an auto-hiding bar, hidden by those; shown
// with its window or parent too, except when it is such a finished bar. The
// view draws a flat bar 8 units high with half-round ends in theme colours. It
// leaves its window, and forgets the pane, when the pane goes.
#include "framework/controls/drawn/CProgressBar.h"
#include "platform/ui/ProgressIndicator.h"

namespace Kalvex {

class CSystemProgress;
class CWindow;

// The native partner: a progress indicator with a back pointer to its pane.
class CCocoaProgressBar : public Native::ProgressIndicator {
public:
    explicit CCocoaProgressBar(const Native::Rect& frame) : Native::ProgressIndicator(frame) {}
    void InitProgress(CWindow* window, CSystemProgress* pane);
    // The pane is going: nothing of it is reached from here on.
    void Forget()
    {
        window_ = nullptr;
        kalvexProgress_ = nullptr;
    }
    CSystemProgress* GetPane() const { return kalvexProgress_; }

    // Geometry comes from the view's bounds; the rectangle only clips.
    void Draw(Native::GraphicsContext& context, const Native::Rect& dirty) override;

    // Where the done part ends between the inner edges at the value (percent).
    static int FillEnd(double value, int innerLeft, int innerRight);

private:
    CWindow* window_ = nullptr;
    CSystemProgress* kalvexProgress_ = nullptr;
};

template <>
class CPaneBuilder<CSystemProgress> : public CPaneBuilder<CProgressBar> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CProgressBar>(className) {}
    // An unset width becomes 100 and an unset height 13.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CSystemProgress : public CProgressBar {
public:
    CSystemProgress(CView& parent, CExpressView& layout);
    CSystemProgress(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                    CObjID id, bool autoHide);
    ~CSystemProgress() override;

    static CPaneBuilder<CSystemProgress>* GetBuilder();
    static int DefaultWidth() { return 100; }
    static int DefaultHeight() { return 13; }

    void AdjustNewBounds(const CRectL& oldBounds) override;
    CPointL GetMinSize() const override { return CPointL(16, 13); }
    CPointL GetDefaultSize() const override { return CPointL(DefaultWidth(), DefaultHeight()); }
    void DoShow() override;
    void DoHide() override;
    void GetProgressRgn(CRegion& r) const override;
    // Makes and updates the native view; paints nothing itself.
    void DrawProgress(const CViewState& s) override;
    void DrawProgressOutside(const CViewState&) override {}

    CCocoaProgressBar* GetNativeView() const { return view_; }

private:
    Native::Rect NativeFrame() const;

    CCocoaProgressBar* view_ = nullptr;
};

} // namespace Kalvex
