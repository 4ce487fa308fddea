#include <cstdint>

#include "framework/foundation/KalvexMath.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CView.h"

namespace Kalvex {

namespace {

double Identity(double v)
{
    return v;
}

// One axis of a view's place in its enclosure as the enclosure's bounds change.
struct AxisFollow {
    bool sizeable, centred, near, far;
};

void FollowAxis(const AxisFollow& a, int L, int w, int dl, int dr, int eLeft, int eRight, int& newL, int& newR)
{
    const int R = L + w;
    if (!a.centred) {
        if (!a.sizeable) {
            if (a.near)
                newL = L + dl, newR = R + dl;
            else if (a.far)
                newL = L + dr, newR = R + dr;
            else
                newL = L, newR = R;
        } else {
            if (a.near)
                newL = L + dl, newR = R;
            else if (a.far)
                newL = L, newR = R + dr;
            else
                newL = L + dl, newR = R + dr;
        }
        return;
    }
    const int c = (eLeft + eRight) / 2;
    const int oldLeft = eLeft - dl, oldRight = eRight - dr;
    const int k = (oldLeft + oldRight) / 2;
    const int gl = (c - eLeft) - (k - oldLeft);
    const int gr = (eRight - c) - (oldRight - k);
    if (!a.sizeable) {
        if (a.near)
            newL = c - w, newR = c;
        else if (a.far)
            newL = c, newR = c + w;
        else
            newL = c - w / 2, newR = newL + w;
    } else {
        if (a.near)
            newL = c - w - gl, newR = c;
        else if (a.far)
            newL = c, newR = c + w + gr;
        else {
            const int t = w + gl + gr;
            newL = c - t / 2;
            newR = newL + t;
        }
    }
}

// Moves the edges of one axis of the view rectangle by the pin rule.
void PinAxis(bool pinNear, bool pinFar, int dNear, int dFar, int& lo, int& hi)
{
    if (pinNear && pinFar)
        lo += dNear, hi += dFar;
    else if (pinNear)
        hi += dFar - dNear;
    else if (pinFar)
        lo += dNear - dFar;
    else
        hi += dFar - dNear;
}

// The limit from the bounds, then the view (or the content) back inside the limit.
void CalcAxis(bool scrollable, bool limitNear, bool limitFar, bool movesBounds, int& vl, int& vr, int& bl, int& br,
              int& ll, int& lr)
{
    if (!scrollable) {
        bl = ll = vl;
        br = lr = vr;
        return;
    }
    const int vw = vr - vl, bw = br - bl;
    if (vw <= bw)
        ll = bl, lr = br;
    else if (limitNear)
        ll = bl, lr = bl + vw;
    else if (limitFar)
        ll = br - vw, lr = br;
    else {
        ll = bl - (vw - bw) / 2;
        lr = ll + vw;
    }
    if (movesBounds) {
        int shift = 0;
        if (vl >= ll && vr > lr)
            shift = vr - lr;
        else if (vl < ll)
            shift = vl - ll;
        ll += shift, lr += shift, bl += shift, br += shift;
    } else {
        int shift = 0;
        if (vl >= ll && lr < vr)
            shift = lr - vr;
        else if (vl < ll)
            shift = ll - vl;
        vl += shift, vr += shift;
    }
}

} // namespace

void CView::GetEnclosureView(CRectL& r) const
{
    r = CRectL(location_.h, location_.v, location_.h + (view_.right - view_.left),
               location_.v + (view_.bottom - view_.top));
}

void CView::ChangeEnclosureView(const CRectL& d)
{
    if (d.left == 0 && d.top == 0 && d.right == 0 && d.bottom == 0)
        return;
    const bool visible = IsVisible();
    if (visible)
        InvalidateAll();
    location_.h += d.left;
    location_.v += d.top;
    AdjustView(d);
    if (visible)
        InvalidateAll();
}

void CView::SetEnclosureView(const CRectL& r)
{
    CRectL e;
    GetEnclosureView(e);
    ChangeEnclosureView(CRectL(r.left - e.left, r.top - e.top, r.right - e.right, r.bottom - e.bottom));
}

void CView::SetViewSize(int width, int height)
{
    ChangeEnclosureView(CRectL(0, 0, width - (view_.right - view_.left), height - (view_.bottom - view_.top)));
}

void CView::SetBounds(const CRectL& b, bool redraw)
{
    CPointL anchor(view_.left, view_.top);
    if (ScrollingMovesBounds())
        anchor = CPointL(view_.left - bounds_.left + b.left, view_.top - bounds_.top + b.top);
    SetViewBounds(b, anchor, 0, 0, &Identity, redraw);
}

void CView::SetViewBounds(const CRectL& b, const CPointL& anchor, double fx, double fy, double (*ease)(double),
                          bool redraw)
{
    if (!ease)
        ease = &Identity;
    const int w = view_.right - view_.left, h = view_.bottom - view_.top;
    const double ox = ease(fx * w), oy = ease(fy * h);
    const CRectL old = bounds_;
    if (redraw && IsVisible())
        InvalidateView();
    const bool movesView = ScrollingMovesView();
    if (XScrollable()) {
        const int ax = int(anchor.h - ox);
        if (movesView) {
            bounds_.left = b.left, bounds_.right = b.right;
            view_.left = ax, view_.right = ax + w;
        } else {
            bounds_.left = b.left - ax + view_.left;
            bounds_.right = b.right + bounds_.left - b.left;
        }
    }
    if (YScrollable()) {
        const int ay = int(anchor.v - oy);
        if (movesView) {
            bounds_.top = b.top, bounds_.bottom = b.bottom;
            view_.top = ay, view_.bottom = ay + h;
        } else {
            bounds_.top = b.top - ay + view_.top;
            bounds_.bottom = b.bottom + bounds_.top - b.top;
        }
    }
    CalcBounds();
    AdjustNewBounds(old);
}

void CView::AdjustNewBounds(const CRectL& old)
{
    AdjustChildren(PinRect(std::int64_t{bounds_.left} - old.left, std::int64_t{bounds_.top} - old.top,
                           std::int64_t{bounds_.right} - old.right, std::int64_t{bounds_.bottom} - old.bottom));
}

void CView::AdjustChildren(const CRectL& delta)
{
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->AdjustEnclosure(delta);
}

void CView::AdjustEnclosure(const CRectL& delta)
{
    const unsigned int b = binding_.Value();
    CRectL e;
    if (b & (kBind_XCenter | kBind_YCenter))
        GetEnclosureBounds(e);
    const int w = view_.right - view_.left, h = view_.bottom - view_.top;
    const int L = location_.h, T = location_.v;
    int nL, nR, nT, nB;
    FollowAxis({(b & kBind_XSizeable) != 0, (b & kBind_XCenter) != 0, (b & kBind_Left) != 0, (b & kBind_Right) != 0}, L,
               w, delta.left, delta.right, e.left, e.right, nL, nR);
    FollowAxis({(b & kBind_YSizeable) != 0, (b & kBind_YCenter) != 0, (b & kBind_Top) != 0, (b & kBind_Bottom) != 0}, T,
               h, delta.top, delta.bottom, e.top, e.bottom, nT, nB);
    location_.h += nL - L;
    location_.v += nT - T;
    AdjustView(CRectL(nL - L, nT - T, nR - (L + w), nB - (T + h)));
}

void CView::AdjustView(const CRectL& d)
{
    const CRectL old = bounds_;
    const unsigned int b = binding_.Value();
    if (b & kBind_PortCoordinates) {
        // Layout values may put these near the ends of the range: summed wide and pinned.
        const std::int64_t width = std::int64_t{view_.right} - view_.left + d.right - d.left;
        const std::int64_t height = std::int64_t{view_.bottom} - view_.top + d.bottom - d.top;
        view_ = PinRect(location_.h, location_.v, location_.h + width, location_.v + height);
        if (CView* parent = GetParent()) {
            const CPointL o = parent->LocalToPortOffset();
            view_ = PinRect(std::int64_t{view_.left} + o.h, std::int64_t{view_.top} + o.v,
                            std::int64_t{view_.right} + o.h, std::int64_t{view_.bottom} + o.v);
        }
    } else {
        PinAxis((b & kBind_PinLeft) != 0, (b & kBind_PinRight) != 0, d.left, d.right, view_.left, view_.right);
        PinAxis((b & kBind_PinTop) != 0, (b & kBind_PinBottom) != 0, d.top, d.bottom, view_.top, view_.bottom);
    }
    CalcBounds();
    AdjustNewBounds(old);
}

void CView::CalcBounds()
{
    const unsigned int b = binding_.Value();
    const bool movesBounds = ScrollingMovesBounds();
    CalcAxis((b & kBind_XScrollable) != 0, (b & kBind_LimitLeft) != 0, (b & kBind_LimitRight) != 0, movesBounds,
             view_.left, view_.right, bounds_.left, bounds_.right, limit_.left, limit_.right);
    CalcAxis((b & kBind_YScrollable) != 0, (b & kBind_LimitTop) != 0, (b & kBind_LimitBottom) != 0, movesBounds,
             view_.top, view_.bottom, bounds_.top, bounds_.bottom, limit_.top, limit_.bottom);
}

void CView::GetInterior(CRectL& r, unsigned int) const
{
    r = bounds_;
}

CRectL CView::Interior(unsigned int part) const
{
    CRectL r;
    GetInterior(r, part);
    return r;
}

} // namespace Kalvex
