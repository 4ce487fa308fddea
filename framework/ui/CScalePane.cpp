/*
 * Shows content of a fixed base extent at a variable scale inside a scroll pane. Three coordinate
 * systems are in play: base (the unscaled content, base_), local (the pane's current bounds) and
 * normal (those bounds moved to start at zero); the conversions at the end map linearly between
 * them. The bounds of a scrollable axis are the base extent times the effective scale, which is
 * local resolution / base resolution * scale. Later changes of scale go through SetScale, which
 * also applies the fit-in-view mode and hands the new bounds to the scroll pane. An axis that
 * cannot scroll is not scaled: its base follows its bounds.
 */
#include "framework/ui/CScalePane.h"

#include <algorithm>
#include <initializer_list>

#include "framework/drawing/CRegion.h"
#include "framework/foundation/KalvexMath.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

double Identity(double x)
{
    return x;
}

// Gives the scaled extent the scroll pane base class needs before this class's fields exist. For n
// = 100, scale 2, base resolution 72 and local resolution 144 it is 144 / 72 * 2 * 100 = 400.
int ScaledSize(int n, double scale, double baseResolution, double localResolution)
{
    // Written as a negated test so that a NaN also lands here and leaves the size unscaled.
    if (!(baseResolution > 0 && localResolution > 0 && scale > 0))
        return n;
    return PinCoordinateF(RoundF(localResolution / baseResolution * scale * n));
}

// One axis of the linear map from a source extent onto a target extent; a source
// without extent maps everything onto the target's start.
double MapAxis(double x, double sourceStart, double sourceExtent, double targetStart, double targetExtent)
{
    const double ratio = sourceExtent == 0 ? 0 : targetExtent / sourceExtent;
    return targetStart + (x - sourceStart) * ratio;
}

double MapX(double x, const CRectL& from, const CRectL& to)
{
    // The edges become double before the subtraction, so an extent wider than an int can hold does
    // not overflow.
    return MapAxis(x, from.left, double(from.right) - from.left, to.left, double(to.right) - to.left);
}

double MapY(double y, const CRectL& from, const CRectL& to)
{
    return MapAxis(y, from.top, double(from.bottom) - from.top, to.top, double(to.bottom) - to.top);
}

// Without a rounding function the cast to int truncates toward zero, so -1.5 becomes -1, where
// FloorF gives -2. Callers that need one direction on both sides of zero must pass a function.
void MapPoint(CPointL& p, const CRectL& from, const CRectL& to, double (*roundFn)(double))
{
    if (!roundFn)
        roundFn = &Identity;
    p.h = int(roundFn(MapX(p.h, from, to)));
    p.v = int(roundFn(MapY(p.v, from, to)));
}

// Maps the two corners rather than an origin and a size, so rectangles that share an edge still
// share it after rounding.
void MapRect(CRectL& r, const CRectL& from, const CRectL& to, double (*roundFn)(double))
{
    CPointL a(r.left, r.top), b(r.right, r.bottom);
    MapPoint(a, from, to, roundFn);
    MapPoint(b, from, to, roundFn);
    r = CRectL(a.h, a.v, b.h, b.v);
}

template <typename T>
void MapPointT(CPointT<T>& p, const CRectL& from, const CRectL& to)
{
    p.h = T(MapX(p.h, from, to));
    p.v = T(MapY(p.v, from, to));
}

template <typename T>
void MapRectT(CRectT<T>& r, const CRectL& from, const CRectL& to)
{
    r.left = T(MapX(r.left, from, to));
    r.right = T(MapX(r.right, from, to));
    r.top = T(MapY(r.top, from, to));
    r.bottom = T(MapY(r.bottom, from, to));
}

// The first name present in the layout wins, even when its value is zero or negative; d is used
// only if none is found.
double FirstDouble(const CExpressView& ev, std::initializer_list<const char*> names, double d)
{
    for (const char* n : names) {
        double v = 0;
        if (ev.Find_floatT(n, v))
            return v;
    }
    return d;
}

CPaneBuilder<CScalePane> gScalePaneBuilder("CScalePane");

} // namespace

CPaneBuilder<CScalePane>* CScalePane::GetBuilder()
{
    return &gScalePaneBuilder;
}

CView* CPaneBuilder<CScalePane>::Build(CView& parent, CExpressView& ev)
{
    return new CScalePane(parent, ev);
}

// Reads the layout once, before the base class is constructed, because the scaled size must go
// into the base class's constructor. Names for one axis come before the shared ones: "scale_x" 2
// with "scale" 1 gives 2 across and 1 down. Both resolutions fall back to "resolution", so a
// layout with only that name gets a ratio of 1.
struct CScalePane::LayoutValues {
    explicit LayoutValues(const CExpressView& ev)
        : width(LumoBoundsWidth(ev, 0)), height(LumoBoundsHeight(ev, 0)),
          scale(FirstDouble(ev, {"scale_x", "scale"}, 1), FirstDouble(ev, {"scale_y", "scale"}, 1)),
          baseResolution(FirstDouble(ev, {"base_resolution_x", "base_resolution", "resolution_x", "resolution"}, 72),
                         FirstDouble(ev, {"base_resolution_y", "base_resolution", "resolution_y", "resolution"}, 72)),
          localResolution(
              FirstDouble(ev, {"local_resolution_x", "local_resolution", "resolution_x", "resolution"}, 72),
              FirstDouble(ev, {"local_resolution_y", "local_resolution", "resolution_y", "resolution"}, 72)),
          cushion(ev.Get_num32("fit_in_view_cushion", 0)), fit(ev.Get_bool("fit_in_view", false))
    {}
    int width, height;
    CPointD scale, baseResolution, localResolution;
    int cushion;
    bool fit;
};

CScalePane::CScalePane(CView& parent, CExpressView& layout) : CScalePane(parent, layout, LayoutValues(layout)) {}

CScalePane::CScalePane(CView& parent, CExpressView& layout, const LayoutValues& v)
    : CScrollPane(parent, layout, LumoFrame(layout, &parent), LumoViewOptions(layout, 0u), LumoViewBinding(layout, 0u),
                  ScaledSize(v.width, v.scale.h, v.baseResolution.h, v.localResolution.h),
                  ScaledSize(v.height, v.scale.v, v.baseResolution.v, v.localResolution.v),
                  LumoViewID(layout, CObjID()))
{
    // The fields and the cushion must be set before FitInViewOn, since the fit is calculated from
    // them.
    InitFields(v.width, v.height, v.scale, v.baseResolution, v.localResolution);
    cushion_ = v.cushion;
    if (v.fit)
        FitInViewOn();
}

CScalePane::CScalePane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       int width, int height, CObjID id)
    : CScalePane(parent, frame, options, binding, width, height, id, CPointD(1, 1), CPointD(72, 72), CPointD(72, 72))
{}

CScalePane::CScalePane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       int width, int height, CObjID id, const CPointD& scale, const CPointD& baseResolution,
                       const CPointD& localResolution)
    : CScrollPane(parent, frame, options, binding, ScaledSize(width, scale.h, baseResolution.h, localResolution.h),
                  ScaledSize(height, scale.v, baseResolution.v, localResolution.v), id)
{
    InitFields(width, height, scale, baseResolution, localResolution);
}

CScalePane::~CScalePane() = default;

// Starts from the current bounds, so an axis that cannot scroll gets a base equal to its bounds.
// On a scrollable axis the base runs from 0 to the given size, and a scale or resolution that is
// not positive is ignored, leaving the value the field already holds.
void CScalePane::InitFields(int width, int height, const CPointD& scale, const CPointD& baseResolution,
                            const CPointD& localResolution)
{
    base_ = GetBounds();
    if (XScrollable()) {
        base_.left = 0, base_.right = width;
        if (scale.h > 0)
            scale_.h = scale.h;
        if (baseResolution.h > 0)
            baseResolution_.h = baseResolution.h;
        if (localResolution.h > 0)
            localResolution_.h = localResolution.h;
    }
    if (YScrollable()) {
        base_.top = 0, base_.bottom = height;
        if (scale.v > 0)
            scale_.v = scale.v;
        if (baseResolution.v > 0)
            baseResolution_.v = baseResolution.v;
        if (localResolution.v > 0)
            localResolution_.v = localResolution.v;
    }
    effectiveScale_ =
        CPointD(localResolution_.h / baseResolution_.h * scale_.h, localResolution_.v / baseResolution_.v * scale_.v);
}

// Returns the largest scale at which the whole base fits the view less the cushion on every side,
// or 0 when no fit exists. With a view of 400 by 300, a base of 200 by 100, equal resolutions and
// a cushion of 10, the room is 380 by 280; filling the height would need a width of 560, so the
// width decides and the scale is 380 / 200 = 1.9.
double CScalePane::CalcFitScale(const CRectL& view, const CRectL& base, const CPointD& baseResolution,
                                const CPointD& localResolution, int cushion)
{
    const double W = double(view.right) - view.left - 2.0 * cushion;
    const double H = double(view.bottom) - view.top - 2.0 * cushion;
    const double bw = double(base.right) - base.left, bh = double(base.bottom) - base.top;
    // Without room or base there is nothing to fit, and the rule would give a zero
    // or negative scale.
    if (bw <= 0 || bh <= 0 || W <= 0 || H <= 0)
        return 0;
    if (baseResolution.h <= 0 || baseResolution.v <= 0 || localResolution.h <= 0 || localResolution.v <= 0)
        return 0;
    // The width the content would take if it filled the height; being rounded, it does not count
    // as too wide for a mere fraction of a unit.
    const double w =
        RoundF(localResolution.h * baseResolution.v * bw / (baseResolution.h * localResolution.v * bh) * H);
    if (w > W)
        return baseResolution.h * W / (localResolution.h * bw);
    return baseResolution.v * H / (localResolution.v * bh);
}

// Changes any of base, scale and resolutions together; a null pointer, or a scale or resolution
// that is not positive, keeps the current value. The anchor is a base point, and fx and fy are the
// fractions passed on with it to SetViewBounds. Without an anchor the middle of the view is used
// and both fractions become 0.5.
void CScalePane::SetScale(const CRectL* base, const CPointD* scale, const CPointD* baseResolution,
                          const CPointD* localResolution, const CPointD* anchor, double fx, double fy,
                          double (*ease)(double))
{
    CRectL nb = base_;
    CPointD ns = scale_, nbr = baseResolution_, nlr = localResolution_;
    if (XScrollable()) {
        if (base)
            nb.left = base->left, nb.right = base->right;
        if (scale && scale->h > 0)
            ns.h = scale->h;
        if (baseResolution && baseResolution->h > 0)
            nbr.h = baseResolution->h;
        if (localResolution && localResolution->h > 0)
            nlr.h = localResolution->h;
    }
    if (YScrollable()) {
        if (base)
            nb.top = base->top, nb.bottom = base->bottom;
        if (scale && scale->v > 0)
            ns.v = scale->v;
        if (baseResolution && baseResolution->v > 0)
            nbr.v = baseResolution->v;
        if (localResolution && localResolution->v > 0)
            nlr.v = localResolution->v;
    }
    // In fit mode the calculated scale replaces the requested one; a result of 0, as for a view
    // without room, keeps the requested or current scale.
    if (IsFitInView()) {
        const double f = CalcFitScale(GetView(), nb, nbr, nlr, cushion_);
        if (f > 0)
            ns = CPointD(f, f);
    }
    // With nothing changed the bounds and scroll position stay put and the anchor is ignored, but
    // PostSetScale is still called.
    if (nb == base_ && ns == scale_ && nbr == baseResolution_ && nlr == localResolution_) {
        PostSetScale();
        return;
    }

    const CRectL oldBounds = GetBounds();
    base_ = nb;
    CPointL a;
    if (anchor) {
        a = CPointL(int(anchor->h), int(anchor->v));
    } else {
        const CRectL v = GetView();
        const int cx = int(v.left + (v.right - v.left) * 0.5), cy = int(v.top + (v.bottom - v.top) * 0.5);
        // base_ already holds the new base, so the view's middle keeps its relative place even if
        // the base changed too. With old bounds 0..200, base 0..100 and a view of 50..150, the
        // middle 100 becomes base point 50; at twice the scale the bounds are 0..400 and it maps
        // to 200 below.
        a = CPointL(int(FloorF(MapX(cx, oldBounds, base_))), int(FloorF(MapY(cy, oldBounds, base_))));
        fx = fy = 0.5;
    }
    scale_ = ns;
    baseResolution_ = nbr;
    localResolution_ = nlr;
    effectiveScale_ = CPointD(nlr.h / nbr.h * ns.h, nlr.v / nbr.v * ns.v);

    // An axis that cannot scroll keeps its old bounds; a scrollable one restarts at 0 with its
    // scaled extent.
    CRectL nbounds = oldBounds;
    if (XScrollable())
        nbounds.left = 0, nbounds.right = int(RoundF((double(nb.right) - nb.left) * effectiveScale_.h));
    if (YScrollable())
        nbounds.top = 0, nbounds.bottom = int(RoundF((double(nb.bottom) - nb.top) * effectiveScale_.v));

    // The right and bottom edges lie outside the base, so an anchor at 100 in a base of 0..100
    // moves to 99. Taking the maximum last makes an empty base give its start.
    a.h = std::max(std::min(a.h, base_.right - 1), base_.left);
    a.v = std::max(std::min(a.v, base_.bottom - 1), base_.top);
    const CPointL mapped(int(FloorF(MapX(a.h, base_, nbounds))), int(FloorF(MapY(a.v, base_, nbounds))));
    SetViewBounds(nbounds, mapped, fx, fy, ease ? ease : &Identity, true);
    PostSetScale();
}

bool CScalePane::IsFitInView() const
{
    return fitInView_ && XScrollable() && YScrollable();
}

void CScalePane::FitInViewOn()
{
    if (fitInView_ || !XScrollable() || !YScrollable())
        return;
    // Set before the call, because SetScale calculates the fit only while the flag is on.
    fitInView_ = true;
    SetScale(nullptr, nullptr, nullptr, nullptr, nullptr, 0.5, 0.5, &Identity);
}

void CScalePane::FitInViewOff(const CPointD& scale)
{
    // Cleared first, or SetScale would calculate the fit again and override the scale given here.
    fitInView_ = false;
    SetScale(nullptr, &scale, nullptr, nullptr, nullptr, 0.5, 0.5, &Identity);
}

// Fits once without turning fit mode on. With keepActualSize, content that would have to be
// enlarged goes to scale 1 instead, or is left alone if it already lies inside the view at a scale
// of at least 1 on either axis. A fit of 0 changes nothing, as SetScale ignores it.
void CScalePane::ScaleToFitInView(bool keepActualSize)
{
    const double f = CalcFitScale(GetView(), base_, baseResolution_, localResolution_, cushion_);
    CPointD s(f, f);
    if (f > 1 && keepActualSize) {
        const CRectL b = GetBounds(), v = GetView();
        const bool inside = b.left >= v.left && b.top >= v.top && b.right <= v.right && b.bottom <= v.bottom;
        if (inside && (scale_.h >= 1 || scale_.v >= 1))
            return;
        s = CPointD(1, 1);
    }
    SetScale(nullptr, &s, nullptr, nullptr, nullptr, 0.5, 0.5, &Identity);
}

void CScalePane::AdjustView(const CRectL& delta)
{
    CScrollPane::AdjustView(delta);
    // The base class has handled the change by now, so the fit uses the view it leaves behind.
    if (IsFitInView())
        SetScale(nullptr, nullptr, nullptr, nullptr, nullptr, 0.5, 0.5, &Identity);
}

void CScalePane::CalcBounds()
{
    CScrollPane::CalcBounds();
    const CRectL b = GetBounds();
    // Keeping base and bounds equal on an axis that cannot scroll makes its base and local
    // coordinates the same.
    if (!XScrollable())
        base_.left = b.left, base_.right = b.right;
    if (!YScrollable())
        base_.top = b.top, base_.bottom = b.bottom;
}

// The scale at which the base would be n local units wide: for a base width of 200, resolutions
// 144 over 72 and n = 800, that is 800 / (2 * 200) = 2. Input that allows no division gives 1.
double CScalePane::XScaleOf(int n) const
{
    const double bw = double(base_.right) - base_.left;
    if (n < 1 || bw < 1 || baseResolution_.h <= 0 || localResolution_.h <= 0)
        return 1.0;
    return n / (localResolution_.h / baseResolution_.h * bw);
}

double CScalePane::YScaleOf(int n) const
{
    const double bh = double(base_.bottom) - base_.top;
    if (n < 1 || bh < 1 || baseResolution_.v <= 0 || localResolution_.v <= 0)
        return 1.0;
    return n / (localResolution_.v / baseResolution_.v * bh);
}

// At this scale neither side of the content exceeds n, whereas MaxScaleOf gives the scale at which
// neither falls short of it.
double CScalePane::MinScaleOf(int n) const
{
    return std::min(XScaleOf(n), YScaleOf(n));
}
double CScalePane::MaxScaleOf(int n) const
{
    return std::max(XScaleOf(n), YScaleOf(n));
}

void CScalePane::RedrawBase(const CRectL& r, bool now)
{
    CRectL local = r;
    BaseToLocal(local, &FloorF);
    // One extra local unit on each side covers what rounding down in the mapping may have cut off.
    RedrawBounds(CRegion(local.left - 1, local.top - 1, local.right + 1, local.bottom + 1), now);
}

// Finds a base rectangle that covers the local one, then the local rectangle matching it exactly
// enough to draw one into the other. With base 0..100 and bounds 0..200, local 41..59 floors to
// 20..29, grows to 19..30 and maps back to 38..60. Clamping keeps the result within the base, so
// parts of the input outside the bounds are dropped.
void CScalePane::LocalFit(const CRectL& local, CRectL& base, CRectL& fittedLocal) const
{
    base = local;
    LocalToBase(base, &FloorF);
    auto clamp = [](int x, int lo, int hi) { return std::min(std::max(x, lo), hi); };
    base.left = clamp(base.left - 1, base_.left, base_.right);
    base.top = clamp(base.top - 1, base_.top, base_.bottom);
    base.right = clamp(base.right + 1, base_.left, base_.right);
    base.bottom = clamp(base.bottom + 1, base_.top, base_.bottom);
    fittedLocal = base;
    BaseToLocal(fittedLocal, &FloorF);
}

CRectL CScalePane::NormalRect() const
{
    const CRectL b = GetBounds();
    return CRectL(0, 0, b.right - b.left, b.bottom - b.top);
}

// Each conversion changes its argument in place and reads the bounds afresh, so results kept from
// before a scale change are stale.
void CScalePane::BaseToLocal(CPointL& p, double (*f)(double)) const
{
    MapPoint(p, base_, GetBounds(), f);
}
void CScalePane::BaseToLocal(CRectL& r, double (*f)(double)) const
{
    MapRect(r, base_, GetBounds(), f);
}
void CScalePane::BaseToLocal(CPointF& p) const
{
    MapPointT(p, base_, GetBounds());
}
void CScalePane::BaseToLocal(CRectF& r) const
{
    MapRectT(r, base_, GetBounds());
}
void CScalePane::BaseToLocal(CPointD& p) const
{
    MapPointT(p, base_, GetBounds());
}
void CScalePane::BaseToLocal(CRectD& r) const
{
    MapRectT(r, base_, GetBounds());
}
// A region does its own mapping, and f reaches it as given, null included.
void CScalePane::BaseToLocal(CRegion& r, double (*f)(double)) const
{
    r.Map(base_, GetBounds(), f);
}
// Whole-number round trips can lose units: with base 0..100 and bounds 0..50, base point 51 floors
// to local 25, which comes back as 50.
void CScalePane::LocalToBase(CPointL& p, double (*f)(double)) const
{
    MapPoint(p, GetBounds(), base_, f);
}
void CScalePane::LocalToBase(CRectL& r, double (*f)(double)) const
{
    MapRect(r, GetBounds(), base_, f);
}
void CScalePane::LocalToBase(CPointF& p) const
{
    MapPointT(p, GetBounds(), base_);
}
void CScalePane::LocalToBase(CRectF& r) const
{
    MapRectT(r, GetBounds(), base_);
}
void CScalePane::LocalToBase(CPointD& p) const
{
    MapPointT(p, GetBounds(), base_);
}
void CScalePane::LocalToBase(CRectD& r) const
{
    MapRectT(r, GetBounds(), base_);
}
void CScalePane::LocalToBase(CRegion& r, double (*f)(double)) const
{
    r.Map(GetBounds(), base_, f);
}
void CScalePane::BaseToNormal(CPointL& p, double (*f)(double)) const
{
    MapPoint(p, base_, NormalRect(), f);
}
void CScalePane::BaseToNormal(CRectL& r, double (*f)(double)) const
{
    MapRect(r, base_, NormalRect(), f);
}
void CScalePane::BaseToNormal(CPointF& p) const
{
    MapPointT(p, base_, NormalRect());
}
void CScalePane::BaseToNormal(CRectF& r) const
{
    MapRectT(r, base_, NormalRect());
}
void CScalePane::BaseToNormal(CPointD& p) const
{
    MapPointT(p, base_, NormalRect());
}
void CScalePane::BaseToNormal(CRectD& r) const
{
    MapRectT(r, base_, NormalRect());
}
void CScalePane::BaseToNormal(CRegion& r, double (*f)(double)) const
{
    r.Map(base_, NormalRect(), f);
}
// Differs from LocalToBase only when the bounds do not start at zero: with bounds 10..210 and base
// 0..100, normal 20 is base 10, but local 20 is base 5.
void CScalePane::NormalToBase(CPointL& p, double (*f)(double)) const
{
    MapPoint(p, NormalRect(), base_, f);
}
void CScalePane::NormalToBase(CRectL& r, double (*f)(double)) const
{
    MapRect(r, NormalRect(), base_, f);
}
void CScalePane::NormalToBase(CPointF& p) const
{
    MapPointT(p, NormalRect(), base_);
}
void CScalePane::NormalToBase(CRectF& r) const
{
    MapRectT(r, NormalRect(), base_);
}
void CScalePane::NormalToBase(CPointD& p) const
{
    MapPointT(p, NormalRect(), base_);
}
void CScalePane::NormalToBase(CRectD& r) const
{
    MapRectT(r, NormalRect(), base_);
}
void CScalePane::NormalToBase(CRegion& r, double (*f)(double)) const
{
    r.Map(NormalRect(), base_, f);
}

} // namespace Kalvex
