#include "framework/controls/drawn/CSystemProgress.h"

#include <cmath>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CRegion.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CContext.h"
#include "framework/ui/CViewState.h"
#include "framework/ui/CWindow.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

namespace {

CPaneBuilder<CSystemProgress> gSystemProgressBuilder("CSystemProgress");

Native::Color FillColor(const CColor& c)
{
    const unsigned int v = c.Value();
    return Native::Color{((v >> 16) & 0xFF) / 255.0, ((v >> 8) & 0xFF) / 255.0, (v & 0xFF) / 255.0,
                         1.0 - ((v >> 24) & 0xFF) / 255.0};
}

} // namespace

void CCocoaProgressBar::InitProgress(CWindow* window, CSystemProgress* pane)
{
    window_ = window;
    kalvexProgress_ = pane;
}

int CCocoaProgressBar::FillEnd(double value, int innerLeft, int innerRight)
{
    const double f = value / 100.0 * double(innerRight - innerLeft) + innerLeft;
    return std::isfinite(f) ? int(f) : innerLeft;
}

void CCocoaProgressBar::Draw(Native::GraphicsContext& context, const Native::Rect& dirty)
{
    context.SaveGState();
    if (!kalvexProgress_ || !GetWindow()) {
        Native::ProgressIndicator::Draw(context, dirty);
        context.RestoreGState();
        return;
    }
    context.ClipToRect(dirty);
    const Native::Rect b = Bounds();
    const int L = int(b.origin.x), T = int(b.origin.y);
    const int R = int(b.origin.x + b.size.width), B = int(b.origin.y + b.size.height);
    const int m = (T + B) / 2, y1 = m - 4, y2 = m + 4;
    const int IL = L + 1, IR = R - 1, CL = L + 7, CR = R - 7;
    CDrawTools& tools = *CDrawTools::Get(true);

    context.BeginPath();
    context.MoveToPoint(L, T);
    context.AddLineToPoint(R, T);
    context.AddLineToPoint(R, B);
    context.AddLineToPoint(L, B);
    context.ClosePath();
    context.SetFillColor(FillColor(kalvexProgress_->GetEraser(nullptr).GetForeground()));
    context.FillPath();

    if (IsIndeterminate()) {
        // The whole capsule in the content colour, striped between its caps; the stripes
        // move on as the indicator steps.
        context.BeginPath();
        context.MoveToPoint(CL, y1);
        context.AddLineToPoint(CR, y1);
        context.AddCurveToPoint(IR, y1, IR, y2, CR, y2);
        context.AddLineToPoint(CL, y2);
        context.AddCurveToPoint(IL, y2, IL, y1, CL, y1);
        context.ClosePath();
        context.SetFillColor(FillColor(tools.Color_3DContent()));
        context.FillPath();
        DrawStripes(context, {{double(CL), double(y1)}, {double(CR - CL), double(y2 - y1)}},
                    FillColor(tools.Color_3DSelect()), Phase());
        context.RestoreGState();
        return;
    }
    const int F = FillEnd(DoubleValue(), IL, IR);
    context.BeginPath();
    context.MoveToPoint(CL, y1);
    context.AddLineToPoint(F, y1);
    context.AddLineToPoint(F, y2);
    context.AddLineToPoint(CL, y2);
    context.AddCurveToPoint(IL, y2, IL, y1, CL, y1);
    context.ClosePath();
    context.SetFillColor(FillColor(tools.Color_3DSelect()));
    context.FillPath();

    context.BeginPath();
    context.MoveToPoint(F, y1);
    context.AddLineToPoint(CR, y1);
    context.AddCurveToPoint(IR, y1, IR, y2, CR, y2);
    context.AddLineToPoint(F, y2);
    context.ClosePath();
    context.SetFillColor(FillColor(tools.Color_3DContent()));
    context.FillPath();
    context.RestoreGState();
}

CPaneBuilder<CSystemProgress>* CSystemProgress::GetBuilder()
{
    return &gSystemProgressBuilder;
}

void CPaneBuilder<CSystemProgress>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    if (!CLumoMetrics::IsSet(m.width))
        m.width = CSystemProgress::DefaultWidth();
    if (!CLumoMetrics::IsSet(m.height))
        m.height = CSystemProgress::DefaultHeight();
    CPaneBuilder<CProgressBar>::Measure(context, ev);
}

CView* CPaneBuilder<CSystemProgress>::Build(CView& parent, CExpressView& ev)
{
    return new CSystemProgress(parent, ev);
}

CSystemProgress::CSystemProgress(CView& parent, CExpressView& layout) : CProgressBar(parent, layout) {}

CSystemProgress::CSystemProgress(CView& parent, const CRectL& frame, CFlags<unsigned int> options,
                                 CFlags<unsigned int> binding, CObjID id, bool autoHide)
    : CProgressBar(parent, frame, options, binding, id, autoHide)
{}

CSystemProgress::~CSystemProgress()
{
    // The view leaves the window with the pane, so nothing draws through a pane that is gone.
    if (view_) {
        view_->Forget();
        view_->RemoveFromSuperview();
        delete view_;
        view_ = nullptr;
    }
    DestructPane();
}

Native::Rect CSystemProgress::NativeFrame() const
{
    CRectL r = GetView();
    LocalToPort(r);
    return CWindow::TranslateKalvexRectToCGRect(GetWindow(), r);
}

void CSystemProgress::DrawProgress(const CViewState&)
{
    if (!view_) {
        view_ = new CCocoaProgressBar(NativeFrame());
        view_->InitProgress(GetWindow(), this);
        if (CContext* context = GetContext())
            if (Native::Window* window = context->GetOSWindow())
                view_->AddToWindow(window);
    }
    view_->SetIndeterminate(GetProgress() < 0);
    view_->SetDoubleValue(GetProgress() * 100.0);
}

void CSystemProgress::DoShow()
{
    // Shown with its window or parent, a finished auto-hiding bar stays hidden: its view
    // still holds the value it last drew, which a finish that came unseen never reached.
    if (GetAutoHide() && !(GetProgress() < 1.0))
        return;
    if (!view_)
        DrawProgress(CViewState());
    if (!view_)
        return;
    view_->SetHidden(false);
    view_->StartAnimation();
}

void CSystemProgress::DoHide()
{
    if (!view_)
        return;
    view_->StopAnimation();
    view_->SetHidden(true);
}

void CSystemProgress::AdjustNewBounds(const CRectL& oldBounds)
{
    if (view_)
        view_->SetFrame(NativeFrame());
    CProgressBar::AdjustNewBounds(oldBounds);
}

void CSystemProgress::GetProgressRgn(CRegion& r) const
{
    r.SetRectangle(GetView());
}

} // namespace Kalvex
