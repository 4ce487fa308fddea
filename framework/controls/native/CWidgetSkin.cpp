/*
 * Draws buttons, check boxes, sliders and other widgets with path calls on a platform graphics
 * context. Each widget method opens a Bracket, whose BeginDrawing saves the state, moves the
 * origin to the view and sets the clip; its destructor undoes this through EndDrawing. Within the
 * bracket SetFill, SetStroke, FillRect and the path builders work on context_, which is null again
 * once the outermost bracket closes. Colors come from CDrawTools, for many widgets by their
 * enabled, pressed and focused flags.
 */
#include "framework/controls/native/CWidgetSkin.h"

#include <algorithm>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/ui/CView.h"
#include "platform/graphics/GraphicsContext.h"

namespace Kalvex {

namespace {

CDrawTools& Tools()
{
    return *CDrawTools::Get();
}

// An alpha of zero or more is used as it is. A negative one takes the alpha from the color's top
// byte, read as transparency: 0 gives 1.0, fully opaque, and 0xFF gives 0.
Native::Color ToNative(CColor c, double alpha)
{
    const double a = alpha >= 0 ? alpha : 1.0 - ((c.Value() >> 24) & 0xFF) / 255.0;
    return {c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, a};
}

// Opens and closes one operation's bracket around a drawing.
class Bracket {
public:
    Bracket(CWidgetSkin& skin, const CRectL& r, const CView* view, const CSystemPort* port)
        : skin_(skin), view_(view), port_(port)
    {
        skin_.BeginDrawing(r, view, port);
    }
    // Runs on early returns too, so the depth count stays balanced even when there was no context
    // to draw in.
    ~Bracket() { skin_.EndDrawing(view_, port_); }
    Native::GraphicsContext* operator->() const { return skin_.Context(); }
    explicit operator bool() const { return skin_.Context() != nullptr; }

private:
    CWidgetSkin& skin_;
    const CView* view_;
    const CSystemPort* port_;
};

} // namespace

CWidgetSkin::CWidgetSkin(const CView* view, const CRectL& viewRect, const CSystemPort* port)
    : view_(view), port_(port), viewRect_(viewRect)
{}

void CWidgetSkin::BeginDrawing(const CRectL& r, const CView* view, const CSystemPort* port)
{
    currentRect_ = r;
    // Only the outermost call looks up the context, saves its state and clips. A nested call just
    // replaces currentRect_ and keeps the outer origin and clip.
    if (depth_++ != 0)
        return;
    context_ = port ? port->GetOSPort() : nullptr;
    if (!context_)
        return;
    context_->SaveGState();
    if (view) {
        CPointL origin(0, 0);
        view->LocalToPort(origin);
        context_->TranslateCTM(origin.h, origin.v);
    }
    // The clip is the overlap of r and the view rectangle: (0, 0, 50, 20) against (10, 0, 40, 20)
    // leaves origin (10, 0) and size 30 by 20. With no overlap the clip has zero size, so the
    // drawing that follows leaves no mark.
    const int left = std::max(r.left, viewRect_.left), top = std::max(r.top, viewRect_.top);
    const int right = std::min(r.right, viewRect_.right), bottom = std::min(r.bottom, viewRect_.bottom);
    if (right > left && bottom > top)
        context_->ClipToRect({{double(left), double(top)}, {double(right - left), double(bottom - top)}});
    else
        context_->ClipToRect({{0, 0}, {0, 0}});
}

void CWidgetSkin::EndDrawing(const CView*, const CSystemPort*)
{
    if (depth_ == 0)
        return;
    if (--depth_ != 0)
        return;
    if (context_)
        context_->RestoreGState();
    context_ = nullptr;
}

void CWidgetSkin::ReleaseResources()
{
    context_ = nullptr;
}

CColor CWidgetSkin::Background() const
{
    if (view_)
        return view_->GetEraser(nullptr).GetForeground();
    return Tools().Color_3DFace();
}

// Like SetStroke and FillRect, this uses context_ without a test, so it may be called only within
// a bracket that was found to have a context.
void CWidgetSkin::SetFill(CColor c, double alpha)
{
    context_->SetFillColor(ToNative(c, alpha));
}

void CWidgetSkin::SetStroke(CColor c, double alpha)
{
    context_->SetStrokeColor(ToNative(c, alpha));
}

void CWidgetSkin::FillRect(const CRectL& r)
{
    context_->FillRect({{double(r.left), double(r.top)}, {double(r.right - r.left), double(r.bottom - r.top)}});
}

void CWidgetSkin::CreateRoundedRectPath(const CRectL& r)
{
    if (!context_)
        return;
    // The half units put the outline on pixel centers where one unit is one pixel, so a stroke of
    // width 1 fills whole pixels. For (0, 0, 12, 12) the sides run at 0.5 and 11.5, and the
    // corners start at 1.5 and 10.5.
    const double x1 = float(r.left + 1.5), x2 = float(r.right - 1.5);
    const double y1 = float(r.top + 1.5), y2 = float(r.bottom - 1.5);
    const double xl = r.left + 0.5, xr = r.right - 0.5, yt = r.top + 0.5, yb = r.bottom - 0.5;
    Native::GraphicsContext* g = context_;
    g->BeginPath();
    g->MoveToPoint(x1, yt);
    g->AddLineToPoint(x2, yt);
    // Both control points lie on the ends of the curve, so each corner is a straight cut across
    // one unit.
    g->AddCurveToPoint(x2, yt, xr, y1, xr, y1);
    g->AddLineToPoint(xr, y2);
    g->AddCurveToPoint(xr, y2, x2, yb, x2, yb);
    g->AddLineToPoint(x1, yb);
    g->AddCurveToPoint(x1, yb, xl, y2, xl, y2);
    g->AddLineToPoint(xl, y1);
    g->AddCurveToPoint(xl, y1, x1, yt, x1, yt);
    g->ClosePath();
}

void CWidgetSkin::DrawCapsuleButton(const CRectL& r, bool enabled, bool pressed, bool focused, bool ok, bool)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    const int t = r.top + 1, b = r.bottom - 1, right = r.right - 1;
    // Sets how far in the round ends begin. For (0, 0, 80, 20) the height from t to b is 18, d is
    // 13, xa is 14 and xb is 66. A curve with its control points d away bulges by three quarters
    // of d, here 9.75, which is close to half the height, so the end looks nearly semicircular.
    const int d = int((b - t) * 0.75);
    const int xa = r.left + 1 + d, xb = right - d;
    CDrawTools& dt = Tools();
    // The first match wins: disabled goes before pressed, pressed before focused and focused
    // before ok, so an ok button with the focus has the focus outline.
    CColor outline = !enabled ? dt.Color_ButtonDisabled()
        : pressed && ok       ? dt.Color_ButtonOKPressed()
        : pressed             ? dt.Color_ButtonPressed()
        : focused             ? dt.Color_ButtonFocus()
        : ok                  ? dt.Color_ButtonOKNormal()
                              : dt.Color_ButtonNormal();
    SetFill(Background());
    FillRect(r);
    auto path = [&] {
        g->BeginPath();
        g->MoveToPoint(xa, t);
        g->AddLineToPoint(xb, t);
        g->AddCurveToPoint(right, t, right, b, xb, b);
        g->AddLineToPoint(xa, b);
        g->AddCurveToPoint(r.left + 1, b, r.left + 1, t, xa, t);
        g->ClosePath();
    };
    if (pressed) {
        path();
        SetFill(ok ? dt.Color_ButtonOKPressed() : dt.Color_ButtonPressed());
        g->FillPath();
    }
    // Filling uses up the current path, as in Core Graphics, so the outline needs it built again.
    path();
    SetStroke(outline);
    g->SetLineWidth(1);
    g->StrokePath();
}

void CWidgetSkin::DropDownColors(bool enabled, bool pressed, bool focused, CColor& fill, CColor& border) const
{
    CDrawTools& dt = Tools();
    if (!enabled) {
        fill = dt.Color_DropDownDisabledFill();
        border = dt.Color_DropDownDisabledBorder();
    } else if (pressed) {
        fill = dt.Color_DropDownPressFill();
        border = dt.Color_DropDownPressBorder();
    } else {
        // Focus changes only the border, and only in this branch: a disabled or pressed control
        // looks the same with or without it.
        fill = dt.Color_DropDownFill();
        border = focused ? dt.Color_DropDownFocusBorder() : dt.Color_DropDownBorder();
    }
}

void CWidgetSkin::DrawRoundedRectButton(const CRectL& r, bool enabled, bool pressed, bool focused, bool, bool)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    g->SetBlendMode(Native::kBlendNormal);
    CColor fill, border;
    DropDownColors(enabled, pressed, focused, fill, border);
    SetFill(Background());
    FillRect(r);
    const CRectL in(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    CreateRoundedRectPath(in);
    SetFill(fill);
    g->FillPath();
    CreateRoundedRectPath(in);
    SetStroke(border);
    g->SetLineWidth(1);
    g->StrokePath();
}

namespace {

// Fill and border of a check box or radio button.
void ChoiceColors(bool on, bool enabled, bool pressed, bool focused, CColor& fill, CColor& border)
{
    CDrawTools& dt = Tools();
    if (!enabled) {
        fill = on ? dt.Color_RadioCheckONFillDisabled() : dt.Color_RadioCheckDisabledFill();
        border = on ? dt.Color_RadioCheckONFillDisabled() : dt.Color_RadioCheckDisabledBorder();
    } else if (pressed) {
        fill = on ? dt.Color_RadioCheckONFillPressed() : dt.Color_RadioCheckPressFill();
        border = on ? dt.Color_RadioCheckONFillPressed() : dt.Color_RadioCheckPressBorder();
    } else {
        fill = on ? dt.Color_RadioCheckONFill() : dt.Color_RadioCheckFill();
        border = focused ? dt.Color_RadioCheckFocusBorder()
                         : (on ? dt.Color_RadioCheckONFill() : dt.Color_RadioCheckBorder());
    }
}

int ChoiceTop(const CRectL& r)
{
    // Centers a mark 16 units high: a height of 20 moves it down by 2, and 17 by 0 because the
    // division drops the half. Lower rectangles keep it at the top.
    return r.bottom - r.top >= 17 ? r.top + (r.bottom - r.top - 16) / 2 : r.top;
}

} // namespace

void CWidgetSkin::DrawCheckButton(const CRectL& r, CB_STATE state, bool enabled, bool pressed, bool focused)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    g->SetBlendMode(Native::kBlendNormal);
    const bool on = state == kCB_On;
    const int ty = ChoiceTop(r);
    // The box takes the middle 12 of the 16 units ChoiceTop allows for. With top 0 and height 20,
    // ty is 2 and the box runs from 4 to 16.
    const CRectL box(r.left + 2, ty + 2, r.left + 14, ty + 14);
    CColor fill, border;
    ChoiceColors(on, enabled, pressed, focused, fill, border);
    SetFill(Background());
    FillRect(r);
    CreateRoundedRectPath(box);
    SetFill(fill);
    g->FillPath();
    CreateRoundedRectPath(box);
    SetStroke(border);
    g->SetLineWidth(1);
    g->StrokePath();
    if (on) {
        g->BeginPath();
        g->MoveToPoint(box.left + 2, box.top + 5);
        g->AddLineToPoint(box.left + 5, box.top + 8);
        g->AddLineToPoint(box.left + 10, box.top + 3);
        SetStroke(Tools().Color_RadioCheckDotCheckFill(), enabled ? 1.0 : 0.5);
        g->SetLineWidth(2);
        g->StrokePath();
    }
}

void CWidgetSkin::DrawRadioButton(const CRectL& r, bool on, bool enabled, bool pressed, bool focused)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    g->SetBlendMode(Native::kBlendNormal);
    const int ty = ChoiceTop(r);
    const Native::Rect circle{{double(r.left + 2), double(ty + 2)}, {12, 12}};
    CColor fill, border;
    ChoiceColors(on, enabled, pressed, focused, fill, border);
    SetFill(Background());
    FillRect(r);
    SetFill(fill);
    g->FillEllipseInRect(circle);
    SetStroke(border);
    g->StrokeEllipseInRect(circle);
    if (on) {
        SetFill(Tools().Color_RadioCheckDotCheckFill(), enabled ? 1.0 : 0.5);
        // The dot is a square of 4 centered in the circle of 12: from the left edge, the circle
        // spans 2 to 14 and the dot 6 to 10.
        g->FillRect({{double(r.left + 6), double(ty + 6)}, {4, 4}});
    }
}

void CWidgetSkin::DrawDropDown(const CRectL& r, bool enabled, bool pressed, bool focused)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    g->SetBlendMode(Native::kBlendNormal);
    CColor fill, border;
    DropDownColors(enabled, pressed, focused, fill, border);
    const CRectL in(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    CreateRoundedRectPath(in);
    SetFill(fill);
    g->FillPath();
    CreateRoundedRectPath(in);
    SetStroke(border);
    g->SetLineWidth(1);
    g->StrokePath();
    const int cy = r.top + (r.bottom - r.top - 2) / 2;
    g->BeginPath();
    g->MoveToPoint(r.right - 12, cy);
    g->AddLineToPoint(r.right - 9, cy + 3);
    g->AddLineToPoint(r.right - 6, cy);
    SetStroke(Tools().Color_DropDownArrow(), enabled ? 1.0 : 0.5);
    g->StrokePath();
}

void CWidgetSkin::DrawPopDownWithFrame(const CRectL& r, int w, bool enabled, bool pressed, bool focused)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    g->SetBlendMode(Native::kBlendNormal);
    CColor fill, border;
    DropDownColors(enabled, pressed, focused, fill, border);
    const int l = r.left + 1, t = r.top + 1, t2 = r.top + 2, r2 = r.right - 2, r3 = r.right - 3;
    // With a right edge of 100 and w of 16, r2 is 98 and the arrow part starts at 82. Only that
    // part is filled; the area to its left gets the frame but no fill.
    const int b1 = r.bottom - 1, b2 = r.bottom - 2, xs = r2 - w;
    // Expects the current point on the top edge, goes around the right side and ends on the bottom
    // edge at r3. Fill and frame share it, so their right corners match.
    auto rightHand = [&] {
        g->AddLineToPoint(r3, t);
        g->AddCurveToPoint(r3, t, r2, t2, r2, t2);
        g->AddLineToPoint(r2, b2);
        g->AddCurveToPoint(r2, b2, r3, b1, r3, b1);
    };
    g->BeginPath();
    g->MoveToPoint(xs, t);
    rightHand();
    g->AddLineToPoint(xs, b1);
    g->AddLineToPoint(xs, t);
    g->ClosePath();
    SetFill(fill);
    g->FillPath();
    g->BeginPath();
    g->MoveToPoint(l, t);
    rightHand();
    g->AddLineToPoint(l, b1);
    g->AddLineToPoint(l, t);
    SetStroke(border);
    g->SetLineWidth(1);
    g->StrokePath();
    g->BeginPath();
    g->MoveToPoint(xs, t);
    g->AddLineToPoint(xs, b1);
    g->StrokePath();
    const int cx = r2 - w / 2, cy = r.top + (b1 - t) / 2;
    g->BeginPath();
    g->MoveToPoint(cx - 3, cy);
    g->AddLineToPoint(cx, cy + 3);
    g->AddLineToPoint(cx + 3, cy);
    SetStroke(Tools().Color_DropDownArrow(), enabled ? 1.0 : 0.5);
    g->StrokePath();
}

void CWidgetSkin::DrawSliderTrack(const CRectL& r)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    g->BeginPath();
    // The longer side decides where the round ends go; a square takes the upright form. For (0, 0,
    // 100, 6) k is 3 and the ends bulge out from 3 and 97.
    if (R - L > B - T) {
        const int k = int((B - T) * 0.5);
        g->MoveToPoint(L + k, T);
        g->AddLineToPoint(R - k, T);
        g->AddCurveToPoint(R, T, R, B, R - k, B);
        g->AddLineToPoint(L + k, B);
        g->AddCurveToPoint(L, B, L, T, L + k, T);
    } else {
        const int k = int((R - L) * 0.5);
        g->MoveToPoint(R, T + k);
        g->AddLineToPoint(R, B - k);
        g->AddCurveToPoint(R, B, L, B, L, B - k);
        g->AddLineToPoint(L, T + k);
        g->AddCurveToPoint(L, T, R, T, R, T + k);
    }
    g->ClosePath();
    SetFill(Tools().Color_SliderBackground());
    g->FillPath();
}

void CWidgetSkin::CreateSliderIndicatorPath(const CRectL& r, bool horizontal, bool pointDown)
{
    if (!context_)
        return;
    Native::GraphicsContext* g = context_;
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    g->BeginPath();
    if (horizontal) {
        const int k = int((R - L) * 0.5), h = B - 1 - T;
        // The pointed part takes about 60 percent of the height in both directions. For (0, 0, 11,
        // 17) h is 16, so the shoulders are at 9 when pointing up and at 6 when pointing down. The
        // right side uses 2 * k instead of R to keep the tip centered: k is 5 and the sides are at
        // 0 and 10.
        const int ys = T + int((pointDown ? 0.4 : 0.6) * h);
        if (!pointDown) {
            g->MoveToPoint(L + k, T);
            g->AddLineToPoint(L, ys);
            g->AddLineToPoint(L, B - 1);
            g->AddLineToPoint(L + 2 * k, B - 1);
            g->AddLineToPoint(L + 2 * k, ys);
        } else {
            g->MoveToPoint(L + k, B - 1);
            g->AddLineToPoint(L, ys);
            g->AddLineToPoint(L, T);
            g->AddLineToPoint(L + 2 * k, T);
            g->AddLineToPoint(L + 2 * k, ys);
        }
    } else {
        // The upright form points left and ignores pointDown. For (0, 0, 17, 11) the tip is at (0,
        // 5) and the shoulders are at x 10.
        const int k = int((B - T) * 0.5), xs = L + int((R - L) * 0.6);
        g->MoveToPoint(L, T + k);
        g->AddLineToPoint(xs, T + 2 * k);
        g->AddLineToPoint(R, T + 2 * k);
        g->AddLineToPoint(R, T);
        g->AddLineToPoint(xs, T);
    }
    g->ClosePath();
}

void CWidgetSkin::DrawSliderIndicator(const CRectL& r, bool horizontal, bool pointDown)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    g->SetBlendMode(Native::kBlendNormal);
    CreateSliderIndicatorPath(r, horizontal, pointDown);
    SetFill(Tools().Color_SliderKnobFill());
    g->FillPath();
    CreateSliderIndicatorPath(r, horizontal, pointDown);
    SetStroke(Tools().Color_SliderKnobOuterStroke());
    g->SetLineWidth(1);
    g->StrokePath();
}

void CWidgetSkin::DrawAngleControl(const CRectL& r, CPointL handle)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    g->SetBlendMode(Native::kBlendNormal);
    // The diameter comes from the height alone, so a rectangle 30 high gets a circle of 28
    // whatever its width.
    const double side = r.bottom - r.top - 2;
    const CColor c = Tools().Color_AnglePicker();
    SetStroke(c);
    g->SetLineWidth(1);
    g->StrokeEllipseInRect({{double(r.left + 1), double(r.top + 1)}, {side, side}});
    SetFill(c);
    g->FillRect({{double(handle.h - 2), double(handle.v - 2)}, {4, 4}});
}

void CWidgetSkin::DrawProgressBar(const CRectL& r, float fraction)
{
    Bracket g(*this, r, view_, port_);
    if (!g)
        return;
    const int l1 = r.left + 1, r1 = r.right - 1, cy = (r.top + r.bottom - 1) / 2;
    const int yt = cy - 4, yb = cy + 4, l7 = r.left + 7, r7 = r.right - 7;
    // Marks where the done part ends and the rest begins. With left 0, right 102 and a fraction of
    // 0.5, l1 is 1, r1 is 101 and x is 51. The fraction is not limited here, so it has to lie
    // between 0 and 1 for x to stay within l1 and r1.
    const int x = int(float(r1 - l1) * fraction + float(l1));
    SetFill(Background());
    FillRect(CRectL(r.left, r.top, r.right, r.bottom - 1));
    g->BeginPath();
    g->MoveToPoint(l7, yt);
    g->AddLineToPoint(x, yt);
    g->AddLineToPoint(x, yb);
    g->AddLineToPoint(l7, yb);
    g->AddCurveToPoint(l1, yb, l1, yt, l7, yt);
    g->ClosePath();
    SetFill(Tools().Color_3DSelect());
    g->FillPath();
    g->BeginPath();
    g->MoveToPoint(x, yt);
    g->AddLineToPoint(r7, yt);
    g->AddCurveToPoint(r1, yt, r1, yb, r7, yb);
    g->AddLineToPoint(x, yb);
    g->ClosePath();
    SetFill(Tools().Color_3DContent());
    g->FillPath();
}

} // namespace Kalvex
