/*
 * Shows scaled content that the user zooms by click, marquee or wheel and pans with the spacebar.
 * Most zoom changes end in SetZoom, which holds the value within the current limits, passes it to
 * the scale pane and calls ZoomChanged; ScaleToFitInView and SetPrintSize change the scale
 * directly and read zoom_ back. UpdateZoom derives the current limits from the asked ones. Each
 * scale change reaches PostSetScale, which works out the preview rectangle again, and the preview
 * conversions map between it and the bounds. CZoomTracker draws the marquee and keeps its
 * rectangle for ZoomClick to read after the track.
 */
#include "framework/controls/drawn/CZoomPane.h"

#include <algorithm>
#include <cmath>

#include "framework/controls/native/CSystemButton.h"
#include "framework/drawing/CCursor.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/CTexture.h"
#include "framework/foundation/CMessenger.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"

namespace Kalvex {

namespace {

CPaneBuilder<CZoomPane> gZoomPaneBuilder("CZoomPane");

// A static inside the function is made on first use, so a hook can be set even from another file's
// static initialization.
std::function<bool()>& WheelZoomHook()
{
    static std::function<bool()> hook;
    return hook;
}

// Going up the ladder ends at 16; going down starts at 12.
constexpr double kSteps[] = {0.001, 0.005, 0.01, 0.025, 0.0625, 0.125, 0.25, 1.0 / 3, 0.5, 2.0 / 3,
                             1,     2,     3,    4,     6,      8,     10,   12,      16};
constexpr int kStepCount = int(sizeof(kSteps) / sizeof(kSteps[0]));

double Identity(double x)
{
    return x;
}

double Map(double x, double fromStart, double fromExtent, double toStart, double toExtent)
{
    // An empty source range gets factor 0, so every coordinate lands on toStart and nothing is
    // divided by zero.
    const double f = fromExtent == 0 ? 0 : toExtent / fromExtent;
    return toStart + (x - fromStart) * f;
}

CPointD MapPoint(const CPointD& p, const CRectL& from, const CRectL& to)
{
    return CPointD(Map(p.h, from.left, double(from.right) - from.left, to.left, double(to.right) - to.left),
                   Map(p.v, from.top, double(from.bottom) - from.top, to.top, double(to.bottom) - to.top));
}

// Without a rounding function the cast cuts toward zero: 3.7 becomes 3 and -3.7 becomes -3.
// Callers that need one direction throughout pass &FloorF.
void MapPointL(CPointL& p, const CRectL& from, const CRectL& to, double (*roundFn)(double))
{
    if (!roundFn)
        roundFn = &Identity;
    const CPointD d = MapPoint(CPointD(p.h, p.v), from, to);
    p = CPointL(int(roundFn(d.h)), int(roundFn(d.v)));
}

// Maps the two corners on their own, not a corner and a size, so rectangles that share an edge
// still share it after rounding.
void MapRectL(CRectL& r, const CRectL& from, const CRectL& to, double (*roundFn)(double))
{
    CPointL a(r.left, r.top), b(r.right, r.bottom);
    MapPointL(a, from, to, roundFn);
    MapPointL(b, from, to, roundFn);
    r = CRectL(a.h, a.v, b.h, b.v);
}

void MapRectD(CRectD& r, const CRectL& from, const CRectL& to)
{
    const CPointD a = MapPoint(CPointD(r.left, r.top), from, to), b = MapPoint(CPointD(r.right, r.bottom), from, to);
    r = CRectD(a.h, a.v, b.h, b.v);
}

bool IsEmptyRect(const CRectL& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

CRectL ToLong(const CRectD& r)
{
    return CRectL(int(r.left), int(r.top), int(r.right), int(r.bottom));
}

} // namespace

// --- CZoomTracker

CZoomTracker::CZoomTracker(CView& view, CFlags<unsigned int> options)
    : CTracker(view, options), lastStep_(CSystemTime::Now())
{}

CZoomTracker::CZoomTracker(CView& view, CFlags<unsigned int> options, const CPointL& start)
    : CTracker(view, options, start), lastStep_(CSystemTime::Now())
{}

CZoomTracker::~CZoomTracker() = default;

void CZoomTracker::GetZoomRect(CRectL& r)
{
    r = ToLong(zoom_);
}

// Moves both rectangles together: drawn_ is what has to be erased next, zoom_ is what GetZoomRect
// reports.
void CZoomTracker::OffsetLocalCoordinates(double dx, double dy)
{
    zoom_ = CRectD(zoom_.left + dx, zoom_.top + dy, zoom_.right + dx, zoom_.bottom + dy);
    drawn_ = CRectD(drawn_.left + dx, drawn_.top + dy, drawn_.right + dx, drawn_.bottom + dy);
}

void CZoomTracker::DrawView(const CViewState& s)
{
    // The marquee comes last, so it lies over the freshly drawn content.
    CTracker::DrawView(s);
    DrawMarquee(drawn_, s.GetDrawArea());
}

bool CZoomTracker::TrackBegin()
{
    const CPointD p = GetStartClick().GetPosition();
    drawn_ = CRectD(p.h, p.v, p.h, p.v);
    // A release without any move still reads the one pixel that was clicked.
    zoom_ = CRectD(p.h, p.v, p.h + 1, p.v + 1);
    return true;
}

// Paints the view again within area, which is cut down to the tracker's clip in place, so the
// caller's region is changed.
void CZoomTracker::Repaint(CRegion& area)
{
    CView* view = GetView();
    CSystemPort* port = view ? view->GetPort() : nullptr;
    if (!port)
        return;
    CRegion::IntersectF(area, GetClip(), area);
    if (area.IsEmpty())
        return;
    CSaveGraphicsPort save(port);
    port->SetOrigin(GetOrigin());
    port->SetClipRegion(area);
    view->PaintView(CViewState(*port, area));
}

bool CZoomTracker::TrackChange(bool, bool)
{
    const CRectD old = drawn_;
    const CPointD a = GetStartClick().GetPosition(), b = GetCurrentState().GetPosition();
    // Works for a drag in any direction, and the added 1 takes in the pixel under the far corner.
    // From 10, 10 to 4, 20 the result is 4, 10, 11, 21.
    zoom_ = CRectD(std::min(a.h, b.h), std::min(a.v, b.v), std::max(a.h, b.h) + 1, std::max(a.v, b.v) + 1);
    drawn_ = zoom_;
    if (drawn_ == old)
        return true;
    CRectL area;
    const CRectL o = ToLong(old), n = ToLong(drawn_);
    // The area joins the old and the new marquee, so one repaint removes the old outline and shows
    // the new one. On the first change the old rectangle is empty, and the new one is used alone.
    if (!IsEmptyRect(o) && !IsEmptyRect(n))
        area = CRectL(std::min(o.left, n.left), std::min(o.top, n.top), std::max(o.right, n.right),
                      std::max(o.bottom, n.bottom));
    else
        area = IsEmptyRect(n) ? o : n;
    const CRectL clipBounds = GetClip().GetBounds();
    area = CRectL(std::max(area.left, clipBounds.left), std::max(area.top, clipBounds.top),
                  std::min(area.right, clipBounds.right), std::min(area.bottom, clipBounds.bottom));
    if (IsEmptyRect(area))
        return true;
    CRegion r(area);
    Repaint(r);
    return true;
}

bool CZoomTracker::TrackIdle(const CSystemTime& now)
{
    // Advances the pattern at most once every 0.05 seconds, however often idle calls come. phase_
    // wraps from 7 to 0, which keeps the 7 - phase_ in DrawMarquee from going negative.
    if (now.GetSeconds() - lastStep_.GetSeconds() < 0.05)
        return true;
    phase_ = (phase_ + 1) % 8;
    lastStep_ = now;
    CView* view = GetView();
    CSystemPort* port = view ? view->GetPort() : nullptr;
    if (!port)
        return true;
    CSaveGraphicsPort save(port);
    port->SetOrigin(GetOrigin());
    port->SetClipRegion(GetClip());
    DrawMarquee(drawn_, GetClip());
    return true;
}

void CZoomTracker::TrackEnd(bool)
{
    const CRectL old = ToLong(drawn_);
    // Cleared before the repaint, with the old area saved first, so the marquee is painted away
    // and not drawn again. zoom_ is left alone because ZoomClick reads it after the track.
    drawn_ = CRectD();
    const CRectL clipBounds = GetClip().GetBounds();
    const CRectL area(std::max(old.left, clipBounds.left), std::max(old.top, clipBounds.top),
                      std::min(old.right, clipBounds.right), std::min(old.bottom, clipBounds.bottom));
    if (IsEmptyRect(area))
        return;
    CRegion r(area);
    Repaint(r);
}

void CZoomTracker::DrawMarquee(const CRectD& rect, const CRegion& clip)
{
    CView* view = GetView();
    CSystemPort* port = view ? view->GetPort() : nullptr;
    if (!port)
        return;
    CRectL r = ToLong(rect);
    CRectL c = clip.GetBounds();
    // The marquee is pinned to the clip grown by 2, which keeps the strokes short while a cut-off
    // edge still falls outside the clip. With a clip from 0 to 100, a marquee from -500 to 50 is
    // stroked from -2 to 50, and its left edge stays unseen.
    c = CRectL(c.left - 2, c.top - 2, c.right + 2, c.bottom + 2);
    auto pin = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    r = CRectL(pin(r.left, c.left, c.right), pin(r.top, c.top, c.bottom), pin(r.right, c.left, c.right),
               pin(r.bottom, c.top, c.bottom));
    if (IsEmptyRect(r))
        return;
    // The plain stroke covers the last pattern, so the textured one above it shows the new phase
    // without traces of the old.
    port->StrokeRect(r, CPen(CColor(0x00FFFFFF), 1, 1, kDrawCopy));
    port->StrokeRect(r, CPen(CTexture(0, 0, 7 - phase_, {4, 4, 4}), 1, 1, kDrawCopy));
    port->FlushPortBuffer();
}

// --- CZoomPane

CPaneBuilder<CZoomPane>* CZoomPane::GetBuilder()
{
    return &gZoomPaneBuilder;
}

CView* CPaneBuilder<CZoomPane>::Build(CView& parent, CExpressView& ev)
{
    return new CZoomPane(parent, ev);
}

CZoomPane::CZoomPane(CView& parent, CExpressView& layout) : CScalePane(parent, layout)
{
    InitZoom(LumoZoom(layout, 1.0), LumoZoomMin(layout, 0.0625), LumoZoomMax(layout, 16.0));
}

CZoomPane::CZoomPane(CView& parent, CExpressView& layout, int width, int height, const CPointD& resolution, double zoom,
                     double zoomMin, double zoomMax)
    : CScalePane(parent, layout)
{
    const CRectL base(0, 0, width, height);
    const CPointD scale(zoom, zoom);
    CScalePane::SetScale(&base, &scale, &resolution, &resolution, nullptr, 0.5, 0.5, &Identity);
    InitZoom(zoom, zoomMin, zoomMax);
}

CZoomPane::CZoomPane(CView& parent, CExpressView&, const CRectL& frame, CFlags<unsigned int> options,
                     CFlags<unsigned int> binding, int width, int height, CObjID id, double zoom, double zoomMin,
                     double zoomMax)
    : CScalePane(parent, frame, options, binding, width, height, id, CPointD(zoom, zoom), CPointD(72, 72),
                 CPointD(72, 72))
{
    InitZoom(zoom, zoomMin, zoomMax);
}

CZoomPane::CZoomPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                     int width, int height, CObjID id, const CPointD& resolution, double zoom, double zoomMin,
                     double zoomMax)
    : CScalePane(parent, frame, options, binding, width, height, id, CPointD(zoom, zoom), resolution, resolution)
{
    InitZoom(zoom, zoomMin, zoomMax);
}

// A pane destroyed with the mouse over it gets no chance to undo the call in MouseEnter, so it is
// balanced here.
CZoomPane::~CZoomPane()
{
    if (ignoringSpacebar_)
        CSystemButton::StopIgnoringSpacebar();
}

// Runs in the constructors, so a subclass's overrides are not reached yet.
void CZoomPane::InitZoom(double zoom, double zoomMin, double zoomMax)
{
    zoomMin_ = currentMin_ = zoomMin;
    zoomMax_ = currentMax_ = zoomMax;
    // The zoom is the scale the pane starts at; the asked zoom then goes through the
    // limits like any other.
    zoom_ = GetScale().h;
    // Called directly, because SetZoom returns before any scale change when the zoom is already
    // right, and PostSetScale then never runs.
    CalculatePreviewBounds();
    UpdateZoom();
    SetZoom(zoom, nullptr);
}

void CZoomPane::SetZoom(double z, const CPointD* anchor)
{
    // NaN fails every comparison and would slip through both limits, so it becomes the lower one.
    // The upper limit is applied last and wins if the two ever cross.
    if (std::isnan(z) || z < currentMin_)
        z = currentMin_;
    if (z > currentMax_)
        z = currentMax_;
    if (z == zoom_)
        return;
    // Stored before SetScale, so code called from there already sees the new zoom. The anchor is
    // in base coordinates; callers convert it with LocalToBase first.
    zoom_ = z;
    const CPointD scale(z, z);
    SetScale(nullptr, &scale, nullptr, nullptr, anchor, 0.5, 0.5, &Identity);
    ZoomChanged();
}

// Gives the first ladder step above z, so 5 leads to 6. The step may pass the upper limit, which
// SetZoom then applies; at or above the limit z comes back unchanged.
double CZoomPane::NextIncZoom(double z) const
{
    if (!(z < currentMax_))
        return z;
    for (int i = 0; i < kStepCount; ++i)
        if (kSteps[i] > z)
            return kSteps[i];
    return kSteps[kStepCount - 1];
}

double CZoomPane::NextDecZoom(double z) const
{
    if (!(z > currentMin_))
        return z;
    for (int i = kStepCount - 2; i >= 0; --i)
        if (kSteps[i] < z)
            return kSteps[i];
    return kSteps[0];
}

void CZoomPane::IncZoom(const CPointD* anchor)
{
    if (zoom_ < currentMax_)
        SetZoom(NextIncZoom(zoom_), anchor);
}

void CZoomPane::DecZoom(const CPointD* anchor)
{
    if (zoom_ > currentMin_)
        SetZoom(NextDecZoom(zoom_), anchor);
}

// Picks the zoom at which r, in local coordinates, fills the view less the cushion on each side.
// When notAbove100 is set and the result is above 1, nothing changes at all.
void CZoomPane::BoundsZoom(const CRectL& r, bool notAbove100)
{
    if (IsEmptyRect(r))
        return;
    CPointD anchor(FloorF(r.left + (r.right - r.left) * 0.5), FloorF(r.top + (r.bottom - r.top) * 0.5));
    // Has to happen before the zoom changes, as the same local point means another place
    // afterwards.
    LocalToBase(anchor);
    const int c = 2 * GetFitCushion();
    const CRectL B = GetBounds(), V = GetView();
    // The view's scale for the whole pane times how often r fits into the pane: for bounds 800
    // wide, r 200 wide and a view scale of 0.5 this is 4 * 0.5 = 2. The smaller of the two axes is
    // taken so that r fits both ways.
    const double zx = (double(B.right - B.left) / (r.right - r.left)) * XScaleOf(V.right - V.left - c);
    const double zy = (double(B.bottom - B.top) / (r.bottom - r.top)) * YScaleOf(V.bottom - V.top - c);
    const double z = std::min(zx, zy);
    if (z > 1.0 && notAbove100)
        return;
    SetZoom(z, &anchor);
}

// Just reports the zoom; unlike FitZoom, it changes nothing and doesn't apply the limits.
double CZoomPane::GetFitZoom()
{
    const int c = 2 * GetFitCushion();
    const CRectL V = GetView();
    return std::min(XScaleOf(V.right - V.left - c), YScaleOf(V.bottom - V.top - c));
}

void CZoomPane::FitZoom()
{
    BoundsZoom(GetBounds(), false);
}

void CZoomPane::FitIfBigger()
{
    BoundsZoom(GetBounds(), true);
}

void CZoomPane::ScaleToFitInView(bool keepActualSize)
{
    CScalePane::ScaleToFitInView(keepActualSize);
    // The base class sets the scale without going through SetZoom, so zoom_ is read back from it.
    zoom_ = GetScale().h;
    ZoomChanged();
}

void CZoomPane::SetPrintSize(bool on)
{
    if (on == printSize_)
        return;
    printSize_ = on;
    const CPointD scale(1, 1);
    const CPointD local = on ? CPointD(72, 72) : GetBaseResolution();
    SetScale(nullptr, &scale, nullptr, &local, nullptr, 0.5, 0.5, &Identity);
    // The scale was set to 1 directly, so zoom_ is taken from it first. UpdateZoom then works out
    // the limits for the new resolution and may move the zoom once more, with a second
    // ZoomChanged.
    zoom_ = GetScale().h;
    ZoomChanged();
    UpdateZoom();
}

void CZoomPane::SetActualPixels()
{
    // Comes first because leaving print size sets the scale itself; when print size is already
    // off, the next call does all the work.
    SetPrintSize(false);
    SetZoom(1.0, nullptr);
}

// The asked limits can only be narrowed here, never widened. The last call pulls the present zoom
// into the new range and does nothing when it already lies there.
void CZoomPane::UpdateZoom()
{
    currentMin_ = std::max(zoomMin_, MaxScaleOf(1));
    currentMax_ = std::min(zoomMax_, MinScaleOf(ScrollingMovesView() ? 32000 : 1073741823));
    SetZoom(zoom_, nullptr);
}

void CZoomPane::PostSetScale()
{
    CScalePane::PostSetScale();
    // The preview depends on the bounds, which change with the scale, so it is worked out after
    // the base class has finished.
    CalculatePreviewBounds();
}

// --- Preview coordinates

void CZoomPane::CalculatePreviewBounds()
{
    const CRectL b = GetBounds(), base = GetBase();
    const int W = b.right - b.left, H = b.bottom - b.top;
    const int Wb = base.right - base.left, Hb = base.bottom - base.top;
    if (W <= 0 || H <= 0) {
        preview_ = CRectL();
        return;
    }
    // Content no larger than the base is previewed pixel for pixel.
    if (W <= Wb && H <= Hb) {
        preview_ = CRectL(0, 0, W, H);
        return;
    }
    // Otherwise the preview is the largest size within the base that keeps the shape of the
    // bounds. For bounds of 400 by 200 and a base of 100 by 80, a is 2, x is 160 and y is 50; x is
    // too wide, so the preview is 100 by 50.
    const double a = double(W) / H;
    const int x = int(RoundF(Hb * a)), y = int(RoundF(Wb / a));
    preview_ = CRectL(0, 0, std::min(x, Wb), x > Wb ? y : Hb);
}

void CZoomPane::PreviewToLocal(CPointL& p, double (*roundFn)(double)) const
{
    MapPointL(p, preview_, GetBounds(), roundFn);
}

void CZoomPane::PreviewToLocal(CPointD& p) const
{
    p = MapPoint(p, preview_, GetBounds());
}

void CZoomPane::PreviewToLocal(CRectL& r, double (*roundFn)(double)) const
{
    MapRectL(r, preview_, GetBounds(), roundFn);
}

void CZoomPane::PreviewToLocal(CRectD& r) const
{
    MapRectD(r, preview_, GetBounds());
}

void CZoomPane::PreviewToLocal(CRegion& r, double (*roundFn)(double)) const
{
    r.Map(preview_, GetBounds(), roundFn);
}

void CZoomPane::LocalToPreview(CPointL& p, double (*roundFn)(double)) const
{
    MapPointL(p, GetBounds(), preview_, roundFn);
}

void CZoomPane::LocalToPreview(CPointD& p) const
{
    p = MapPoint(p, GetBounds(), preview_);
}

void CZoomPane::LocalToPreview(CRectL& r, double (*roundFn)(double)) const
{
    MapRectL(r, GetBounds(), preview_, roundFn);
}

void CZoomPane::LocalToPreview(CRectD& r) const
{
    MapRectD(r, GetBounds(), preview_);
}

void CZoomPane::LocalToPreview(CRegion& r, double (*roundFn)(double)) const
{
    r.Map(GetBounds(), preview_, roundFn);
}

// Finds the preview pixels needed to redraw a local rectangle, and the local area they really
// cover. With a preview 100 wide and bounds 400 wide, local 41 to 59 floors to 10 to 14, grows to
// 9 to 15 and covers 36 to 60.
void CZoomPane::PreviewFit(const CRectL& local, CRectL& preview, CRectL& covered) const
{
    CRectL p = local;
    LocalToPreview(p, &FloorF);
    auto pin = [](int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); };
    const CRectL& pb = preview_;
    // Without the extra pixel, flooring would lose part of the right and bottom edges; the pin
    // keeps the result within the preview.
    p = CRectL(pin(p.left - 1, pb.left, pb.right), pin(p.top - 1, pb.top, pb.bottom),
               pin(p.right + 1, pb.left, pb.right), pin(p.bottom + 1, pb.top, pb.bottom));
    preview = p;
    // Mapped back from the pinned pixels and not from local, so both rectangles describe the same
    // content.
    covered = p;
    PreviewToLocal(covered, &FloorF);
}

void CZoomPane::FixedCopy(const CSystemPort& source, const CRectL& from, const CRectL& to)
{
    if (CSystemPort* port = GetPort())
        port->Copy(source, from, to);
}

// --- Wheel-zoom preference

bool CZoomPane::GetPrefsZoomWithScrollWheelFromPlugin()
{
    const std::function<bool()>& hook = WheelZoomHook();
    // Without a hook the wheel scrolls unless Option is held.
    return hook ? hook() : false;
}

void CZoomPane::SetWheelZoomHook(std::function<bool()> hook)
{
    WheelZoomHook() = std::move(hook);
}

// --- Mouse

bool CZoomPane::SpacebarPans() const
{
    // A system button that is the bullseye keeps the spacebar for itself, unless buttons were told
    // to ignore it when the mouse came in. With no bullseye the cast gives null and panning is
    // allowed.
    return ignoringSpacebar_ || !dynamic_cast<CSystemButton*>(CMessenger::Bullseye());
}

void CZoomPane::Click(const CMouseClick& c)
{
    const CKeyboardMod& mods = c.GetModifiers();
    // Option wins over Command when both are down, and either of them wins over the spacebar;
    // SetCursor ranks these keys the same way.
    if (mods.Command() || mods.Option())
        ZoomClick(c, mods.Option());
    else if (mods.Spacebar() && SpacebarPans())
        PanClick(c);
    else
        DefaultClick(c);
}

void CZoomPane::ZoomClick(const CMouseClick& c, bool out)
{
    CPointD at = c.GetPosition();
    // Converted before the track starts, so the anchor keeps naming the clicked place in the
    // content.
    LocalToBase(at);
    if (out) {
        DecZoom(&at);
        return;
    }
    CZoomTracker tracker(*this, CFlags<unsigned int>(51u));
    tracker.Track(c);
    CRectL r;
    tracker.GetZoomRect(r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // A side of at least 5 counts as a marquee, anything smaller as a click that goes up one step.
    // The far corner is included, so a drag of 4 pixels measures 5 and is enough.
    if (w > 0 && h > 0 && (w > 4 || h >= 5))
        BoundsZoom(r, false);
    else
        IncZoom(&at);
}

void CZoomPane::PanClick(const CMouseClick& c)
{
    CPanner panner(*this, CFlags<unsigned int>(3u));
    panner.SetConstraints(true, true);
    // Set before Track, which follows the mouse until the pan ends.
    ClosedHandCursor().Set();
    panner.Track(c);
}

bool CZoomPane::HandleMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int delta)
{
    if (!IsAble() || !IsActive())
        return CScrollPane::HandleMouseWheel(m, axis, delta);
    const CKeyboardMod& mods = m.GetModifiers();
    if (!mods.Option() && !GetPrefsZoomWithScrollWheelFromPlugin())
        return CScrollPane::HandleMouseWheel(m, axis, delta);
    if (mods.PageScroll()) {
        if (delta > 0)
            DecZoom(nullptr);
        else if (delta < 0)
            IncZoom(nullptr);
        return true;
    }
    // The wheel moves a tenth of the way between the neighbouring steps. At zoom 2 these are 1 and
    // 3, so s is 2; a negative delta makes t = (5 + 1) / 10 = 0.6 and the zoom 2.2, a positive one
    // makes it 1.8.
    const double lo = NextDecZoom(zoom_), hi = NextIncZoom(zoom_);
    // Equal when the limits leave no room to move, and s would then be a zero divisor.
    if (hi <= lo)
        return true;
    const double s = hi - lo;
    if (delta > 0) {
        const double t = std::clamp((RoundF((hi - zoom_) / s * 10) + 1) / 10, 0.0, 1.0);
        SetZoom(hi - t * s, nullptr);
    } else if (delta < 0) {
        // At the upper limit hi is the zoom itself, t would be 1.1, and the clamp keeps the zoom
        // where it is.
        const double t = std::clamp((RoundF((zoom_ - lo) / s * 10) + 1) / 10, 0.0, 1.0);
        SetZoom(lo + t * s, nullptr);
    }
    return true;
}

void CZoomPane::SetCursor(const CMouseState& m)
{
    const CKeyboardMod& mods = m.GetModifiers();
    if (!mods.Spacebar() && GetPrefsZoomWithScrollWheelFromPlugin())
        BlankMagCursor().Set();
    else if (mods.Option())
        MinusMagCursor().Set();
    else if (mods.Command())
        PlusMagCursor().Set();
    else if (mods.Spacebar() && SpacebarPans())
        HandCursor().Set();
    else
        CrossCursor().Set();
}

void CZoomPane::SetContextualCursor(const CMouseState&)
{
    ContextualCursor().Set();
}

void CZoomPane::MouseEnter(const CMouseState& m)
{
    CScalePane::MouseEnter(m);
    // The flag lets one start match one stop, even if MouseEnter comes twice in a row.
    if (!ignoringSpacebar_) {
        CSystemButton::StartIgnoringSpacebar();
        ignoringSpacebar_ = true;
    }
}

void CZoomPane::MouseLeave()
{
    if (ignoringSpacebar_) {
        CSystemButton::StopIgnoringSpacebar();
        ignoringSpacebar_ = false;
    }
    CScalePane::MouseLeave();
}

// --- Drawing

void CZoomPane::DrawBounds(const CViewState& s)
{
    if (CSystemPort* port = s.GetPort())
        port->FillRegion(s.GetDrawArea(), CBrush(CDrawTools::Get()->Color_3DContent(), kDrawCopy));
}

void CZoomPane::DrawBackground(const CViewState& s)
{
    if (!NeedsBackgroundErase())
        return;
    CSystemPort* port = s.GetPort();
    if (!port)
        return;
    port->FillRegion(s.GetDrawArea(), CDrawTools::Get()->Brush_3DContent());
    const CRectL b = GetBounds();
    // The frame lies one pixel outside the bounds, so it hides none of the content.
    if (!IsEmptyRect(b))
        port->StrokeRect(CRectL(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1), CPen(CColor(0), 1, 1, kDrawCopy));
}

} // namespace Kalvex
