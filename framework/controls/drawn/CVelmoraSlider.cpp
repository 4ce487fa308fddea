/*
 * Draws a slider in one of three styles, with an optional colour fill and a single tick mark.
 * Positions and rectangles come from SliderGeometry, fed by Frame() and Metrics(), so hit testing,
 * measuring and painting share one source. Draw() works out the regions, then paints track, tick
 * and indicator in that order, using the widget skin or the slider's own icons. The track's
 * colours are computed once into a strip one pixel thick and reused until the fill or the track's
 * length changes. While Draw() runs, the part painters use the port it was given; at other times
 * they use the slider's own.
 */
#include "framework/controls/drawn/CVelmoraSlider.h"

#include "framework/controls/native/CWidgetSkin.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/pixels/CIconSet.h"
#include "framework/pixels/CMemoryPixmap.h"

namespace Kalvex {

namespace {

CPaneBuilder<CVelmoraSlider> gVelmoraSliderBuilder("CVelmoraSlider");

// Takes the raw number from the layout because Measure runs before there is a slider to ask. It
// has to sort orientations as Kalvex::IsVertical does, or the measured width and height would be
// swapped against what is drawn.
bool VerticalOrient(int orientation)
{
    return orientation == 2 || orientation == 3 || orientation == 4;
}

} // namespace

CPaneBuilder<CVelmoraSlider>* CVelmoraSlider::GetBuilder()
{
    return &gVelmoraSliderBuilder;
}

CView* CPaneBuilder<CVelmoraSlider>::Build(CView& parent, CExpressView& ev)
{
    return new CVelmoraSlider(parent, ev);
}

void CPaneBuilder<CVelmoraSlider>::Measure(CContext& context, CExpressView& ev)
{
    CLumoMetrics& m = ev.Metrics();
    // A size given in the layout is kept; the work of reading the other settings is done when at
    // least one is missing.
    if (!CLumoMetrics::IsSet(m.width) || !CLumoMetrics::IsSet(m.height)) {
        const auto style = static_cast<ESliderStyle>(LumoSliderStyle(ev, 0));
        const auto size = static_cast<EControlSize>(LumoControlSize(ev, 0));
        const bool vertical = VerticalOrient(LumoControlOrient(ev, 0));
        const int length = CVelmoraSlider::CalcDefaultLength(ev, style, size);
        const int thickness = CVelmoraSlider::DefaultThickness(style, size);
        // Length runs along the slider's axis: a length of 100 and thickness of 20 gives 100 x 20
        // when horizontal and 20 x 100 when vertical. If the layout sets the width alone, just the
        // height is filled in.
        if (!CLumoMetrics::IsSet(m.width))
            m.width = vertical ? thickness : length;
        if (!CLumoMetrics::IsSet(m.height))
            m.height = vertical ? length : thickness;
    }
    // Comes last so that the pane's own measuring starts from a complete size.
    CPaneBuilder<CPane>::Measure(context, ev);
}

int CVelmoraSlider::CalcDefaultLength(CExpressView& layout, ESliderStyle style, EControlSize size)
{
    int positions = 0;
    const bool given = layout.Find_num32("slider_positions", positions);
    // A null pointer tells the geometry that no count was given, which keeps an absent setting
    // apart from an explicit 0.
    return SliderGeometry::CalcDefaultLength(style, size, LumoSliderMin(layout, 0), LumoSliderMax(layout, 0),
                                             given ? &positions : nullptr);
}

// A layout can name a fill and its colours but not a fill function; for a custom fill that is
// supplied afterwards through SetFillFunction.
CVelmoraSlider::CVelmoraSlider(CView& parent, CExpressView& layout)
    : CCustomSlider(parent, layout), style_(static_cast<ESliderStyle>(LumoSliderStyle(layout, 0))),
      ticks_(static_cast<ESliderTicks>(LumoSliderTicks(layout, 0))), tickLocation_(LumoSliderTickLoc(layout, 0)),
      fill_(static_cast<ESliderFill>(LumoSliderFill(layout, 0))), color1_(LumoColor1(layout, CColor(0xFF000000))),
      color2_(LumoColor2(layout, CColor(0xFFFFFFFF)))
{
    // The fill and the tick are left out while the slider is inactive, so a change of activation
    // alters the picture.
    SetInvalidOnActivate(true);
    SetDrawBuffer(true);
    CheckValues();
}

// The shorter constructors pass their defaults on to the full one, whose body does the setup. A
// new setup step belongs there and in the layout constructor.
CVelmoraSlider::CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options,
                               CFlags<unsigned int> binding, CObjID id, CNumber value, CNumber minimum, CNumber maximum)
    : CVelmoraSlider(parent, bounds, options, binding, id, kSlider_Standard, kControlSize_Normal,
                     kControlOrient_Default, kTicks_None, 0, value, minimum, maximum)
{}

CVelmoraSlider::CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options,
                               CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orientation,
                               CNumber value, CNumber minimum, CNumber maximum)
    : CVelmoraSlider(parent, bounds, options, binding, id, kSlider_Standard, size, orientation, kTicks_None, 0, value,
                     minimum, maximum)
{}

CVelmoraSlider::CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options,
                               CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orientation,
                               ESliderTicks ticks, CNumber tickLocation, CNumber value, CNumber minimum,
                               CNumber maximum)
    : CVelmoraSlider(parent, bounds, options, binding, id, kSlider_Standard, size, orientation, ticks, tickLocation,
                     value, minimum, maximum)
{}

CVelmoraSlider::CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options,
                               CFlags<unsigned int> binding, CObjID id, ESliderStyle style, EControlSize size,
                               EControlOrient orientation, ESliderTicks ticks, CNumber tickLocation, CNumber value,
                               CNumber minimum, CNumber maximum)
    : CCustomSlider(parent, bounds, options, binding, id, size, orientation, value, minimum, maximum), style_(style),
      ticks_(ticks), tickLocation_(tickLocation)
{
    SetInvalidOnActivate(true);
    SetDrawBuffer(true);
    CheckValues();
}

// Defined here, where CMemoryPixmap is a complete type, as deleting strip_ requires.
CVelmoraSlider::~CVelmoraSlider() = default;

// Static, so that the builder can ask for it before a slider exists.
int CVelmoraSlider::DefaultThickness(ESliderStyle style, EControlSize size)
{
    return SliderGeometry::GetMetrics(style, size).thickness;
}

// The fixed length for a style and size. GetDefaultSize() differs in that it also takes the
// slider's value range into account.
int CVelmoraSlider::DefaultLength(ESliderStyle style, EControlSize size)
{
    return SliderGeometry::GetMetrics(style, size).length;
}

// Built afresh on each call, so the geometry follows bounds and orientation without any cache to
// refresh.
SliderGeometry::Frame CVelmoraSlider::Frame() const
{
    return {GetBounds(), Kalvex::IsVertical(GetOrientation()), Kalvex::IsFlipped(GetOrientation())};
}

SliderGeometry::Metrics CVelmoraSlider::Metrics() const
{
    return SliderGeometry::GetMetrics(style_, GetSize());
}

// The range of values affects the length, not the thickness; the two trade places when the slider
// is vertical.
CPointL CVelmoraSlider::GetMinSize() const
{
    int length = SliderGeometry::MinLength(style_, GetSize(), GetMinimum(), GetMaximum());
    int thickness = DefaultThickness(style_, GetSize());
    return Kalvex::IsVertical(GetOrientation()) ? CPointL(thickness, length) : CPointL(length, thickness);
}

CPointL CVelmoraSlider::GetDefaultSize() const
{
    int length = SliderGeometry::DefaultLength(style_, GetSize(), GetMinimum(), GetMaximum());
    int thickness = DefaultThickness(style_, GetSize());
    return Kalvex::IsVertical(GetOrientation()) ? CPointL(thickness, length) : CPointL(length, thickness);
}

bool CVelmoraSlider::InTrack(const CPointD& point)
{
    return SliderGeometry::InTrack(Frame(), Metrics(), point);
}

void CVelmoraSlider::GetPositionRange(int& first, int& last)
{
    SliderGeometry::PositionRange(Frame(), Metrics(), first, last);
}

void CVelmoraSlider::GetTrackRegion(CRegion& region)
{
    region.SetRectangle(SliderGeometry::TrackRect(Frame(), Metrics()));
}

void CVelmoraSlider::GetIndicatorRegion(CRegion& region, int position)
{
    region.SetRectangle(SliderGeometry::IndicatorRect(Frame(), Metrics(), position));
}

void CVelmoraSlider::GetTickRegion(CRegion& region, int position) const
{
    region.SetRectangle(SliderGeometry::TickRect(Frame(), Metrics(), position));
}

// The rectangle is written even when the result is false, which means it has no area and there is
// nothing to fill.
bool CVelmoraSlider::GetTrackFillRect(CRectL& rect) const
{
    rect = SliderGeometry::TrackFillRect(Frame(), Metrics());
    return rect.right > rect.left && rect.bottom > rect.top;
}

bool CVelmoraSlider::GetIndicatorFillRect(CRectL& rect, int position) const
{
    return SliderGeometry::IndicatorFillRect(Frame(), style_, position, rect);
}

// The data pointer is stored as given and handed back to the function on later paints, so what it
// points to must last as long as the function is set.
void CVelmoraSlider::SetFill(ESliderFill fill, const CColor& color1, const CColor& color2, FillFunction function,
                             void* data, bool redraw)
{
    // Equal arguments leave the strip alone. A function that would now return other colours for
    // the same data goes unnoticed here; InvalidateFill() is the call for that.
    if (fill == fill_ && color1 == color1_ && color2 == color2_ && function == fillFunction_ && data == fillData_)
        return;
    fill_ = fill;
    color1_ = color1;
    color2_ = color2;
    fillFunction_ = function;
    fillData_ = data;
    fillValid_ = false;
    // Other fills keep the pixmap, whose size still fits, and have it repainted in place.
    if (fill_ == kSliderFill_None)
        strip_.reset();
    RedrawContent(redraw);
}

void CVelmoraSlider::SetFillFunction(FillFunction function, void* data, bool redraw)
{
    SetFill(fill_, color1_, color2_, function, data, redraw);
}

void CVelmoraSlider::RemoveFill(bool redraw)
{
    SetFill(kSliderFill_None, 0xFF000000, 0xFFFFFFFF, nullptr, nullptr, redraw);
}

// Keeps the fill settings and the pixmap but has the colours computed again at the next track
// paint.
void CVelmoraSlider::InvalidateFill(bool redraw)
{
    fillValid_ = false;
    RedrawContent(redraw);
}

void CVelmoraSlider::SetTickMarks(ESliderTicks ticks, CNumber location, bool redraw)
{
    // The strip stays valid, because tick marks play no part in its colours.
    ticks_ = ticks;
    tickLocation_ = location;
    RedrawContent(redraw);
}

void CVelmoraSlider::CalculateFillColor(double t, unsigned char& r, unsigned char& g, unsigned char& b)
{
    // A custom fill that has no function yet falls through to the geometry's colours.
    if (fill_ == kSliderFill_Custom && fillFunction_) {
        fillFunction_(t, r, g, b, *this, fillData_);
        return;
    }
    SliderGeometry::FillColor(fill_, color1_, color2_, t, r, g, b);
}

// The result can be null when there is neither a current Draw() nor a port of the slider's own, so
// the painters test it.
CSystemPort* CVelmoraSlider::DrawingPort() const
{
    return drawPort_ ? drawPort_ : GetPort();
}

void CVelmoraSlider::DrawTrackFill(const CRectL& rect)
{
    // A disabled or inactive slider shows the bare groove.
    if (!IsAble() || !IsActive())
        return;
    CSystemPort* port = DrawingPort();
    if (!port)
        return;
    const bool vertical = Kalvex::IsVertical(GetOrientation());
    const int n = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    if (n <= 0)
        return;
    // The colour varies along the axis alone, so one pixel of thickness is enough. A horizontal
    // fill of 200 x 6 uses a 200 x 1 strip, which DrawPixmap stretches over the six rows; a
    // vertical one of 6 x 200 uses 1 x 200.
    const int width = vertical ? 1 : n, height = vertical ? n : 1;
    // Catches a resize as well as a change between horizontal and vertical.
    if (strip_ && (strip_->GetWidth() != width || strip_->GetHeight() != height))
        strip_.reset();
    if (!strip_) {
        strip_ = std::make_unique<CMemoryPixmap>(8, width, height, 3, 4, 0);
        // A new pixmap holds none of the fill's colours yet, whatever the flag said about the old
        // one.
        fillValid_ = false;
    }
    if (!fillValid_) {
        unsigned char* base = strip_->Base();
        const int planeBytes = strip_->GetPlaneBytes(), rowBytes = strip_->GetRowBytes();
        for (int i = 0; i < n; ++i) {
            unsigned char rgb[3];
            CalculateFillColor(SliderGeometry::StripT(i, n), rgb[0], rgb[1], rgb[2]);
            // Red, green and blue lie in separate planes. Vertical pixels are a whole row apart,
            // and rows may be padded: with rowBytes of 4, pixel 5 is at offset 20 of each plane,
            // while horizontally it is at offset 5.
            const int at = vertical ? i * rowBytes : i;
            for (int p = 0; p < 3; ++p)
                base[p * planeBytes + at] = rgb[p];
        }
        fillValid_ = true;
    }
    port->DrawPixmap(*strip_, CRectL(0, 0, width, height), rect, nullptr);
}

void CVelmoraSlider::DrawTrack(const CRegion& clip, const CRegion&)
{
    CSystemPort* port = DrawingPort();
    if (!port)
        return;
    // The abstract slider's order paints the indicator first and hands on only
    // what is left of the track: the groove stays out of the indicator.
    CRegion saved, inside;
    port->GetClipRegion(saved);
    CRegion::IntersectF(saved, clip, inside);
    port->SetClipRegion(inside);
    // Puts the port's clip back on any way out of the method. The object is declared after saved,
    // so it is destroyed first, while the region it refers to still exists.
    struct Restore {
        CSystemPort* port;
        const CRegion& clip;
        ~Restore() { port->SetClipRegion(clip); }
    } restore{port, saved};
    const SliderGeometry::Frame f = Frame();
    const SliderGeometry::Metrics m = Metrics();
    const int start = SliderGeometry::AxisStart(f), end = SliderGeometry::AxisEnd(f);
    CDrawTools& tools = *CDrawTools::Get();
    const CIcon *first, *middle, *last;
    // The style picks the artwork and the orientation picks which way it runs; first is the left
    // or top end, last the right or bottom.
    switch (style_) {
    case kSlider_Block:
        first = f.vertical ? &tools.Icon_Slider2GrooveTop() : &tools.Icon_Slider2GrooveLeft();
        middle = f.vertical ? &tools.Icon_Slider2GrooveVMid() : &tools.Icon_Slider2GrooveHMid();
        last = f.vertical ? &tools.Icon_Slider2GrooveBottom() : &tools.Icon_Slider2GrooveRight();
        break;
    case kSlider_Solvane:
        first = f.vertical ? &tools.Icon_Slider3GrooveTop() : &tools.Icon_Slider3GrooveLeft();
        middle = f.vertical ? &tools.Icon_Slider3GrooveVMid() : &tools.Icon_Slider3GrooveHMid();
        last = f.vertical ? &tools.Icon_Slider3GrooveBottom() : &tools.Icon_Slider3GrooveRight();
        break;
    default:
        first = f.vertical ? &tools.Icon_SliderGrooveTop() : &tools.Icon_SliderGrooveLeft();
        middle = f.vertical ? &tools.Icon_SliderGrooveVMid() : &tools.Icon_SliderGrooveHMid();
        last = f.vertical ? &tools.Icon_SliderGrooveBottom() : &tools.Icon_SliderGrooveRight();
        break;
    }
    // The middle spans the gap between the caps, and the caps start trackEnd in from the ends.
    // With start 0, end 200, trackEnd 2 and capLength 6, the pieces cover 6 to 194, 2 to 6 and 194
    // to 198.
    port->Plot(*middle, SliderGeometry::Band(f, start + m.capLength, end - m.capLength, m.trackNear, m.trackFar));
    port->Plot(*first, SliderGeometry::Band(f, start + m.trackEnd, start + m.capLength, m.trackNear, m.trackFar));
    port->Plot(*last, SliderGeometry::Band(f, end - m.capLength, end - m.trackEnd, m.trackNear, m.trackFar));
    CRectL fill;
    // Goes on after the groove, as it would otherwise be covered by the icons.
    if (fill_ != kSliderFill_None && GetTrackFillRect(fill))
        DrawTrackFill(fill);
}

void CVelmoraSlider::DrawIndicator(const CRegion&, const CRegion&, int position)
{
    CSystemPort* port = DrawingPort();
    if (!port)
        return;
    const SliderGeometry::Frame f = Frame();
    CDrawTools& tools = *CDrawTools::Get();
    const bool large = GetSize() == kControlSize_Large;
    const CIconSet* set;
    // The button's direction comes from orientation and flip: left or right on a vertical slider,
    // up or down on a horizontal one. Control size matters in the default style alone, where sizes
    // other than large share the small icons.
    switch (style_) {
    case kSlider_Block:
        set = f.vertical ? (f.flipped ? &tools.IconSet_Slider2RtButton() : &tools.IconSet_Slider2LfButton())
                         : (f.flipped ? &tools.IconSet_Slider2DnButton() : &tools.IconSet_Slider2UpButton());
        break;
    case kSlider_Solvane:
        set = f.vertical ? (f.flipped ? &tools.IconSet_Slider3RtButton() : &tools.IconSet_Slider3LfButton())
                         : (f.flipped ? &tools.IconSet_Slider3DnButton() : &tools.IconSet_Slider3UpButton());
        break;
    default:
        if (f.vertical)
            set = f.flipped ? (large ? &tools.IconSet_SliderRtButtonLg() : &tools.IconSet_SliderRtButtonSm())
                            : (large ? &tools.IconSet_SliderLfButtonLg() : &tools.IconSet_SliderLfButtonSm());
        else
            set = f.flipped ? (large ? &tools.IconSet_SliderDnButtonLg() : &tools.IconSet_SliderDnButtonSm())
                            : (large ? &tools.IconSet_SliderUpButtonLg() : &tools.IconSet_SliderUpButtonSm());
        break;
    }
    const CFlags<unsigned int> state = GetStateBits();
    port->Plot(set->State(IsAble(), IsActive(), state.IsSet(kState_Pressed), state.IsSet(kState_Rollover)),
               SliderGeometry::IndicatorIconRect(f, Metrics(), position));
    CRectL fill;
    if (fill_ == kSliderFill_None || !GetIndicatorFillRect(fill, position))
        return;
    int first, last;
    GetPositionRange(first, last);
    // Where the button stands in its travel, as a fraction: from 10 to 110, position 60 gives 0.5.
    // A track too short for any travel gives 0 and avoids dividing by zero.
    double t = last <= first ? 0 : static_cast<double>(position - first) / (last - first);
    unsigned char r, g, b;
    CalculateFillColor(t, r, g, b);
    // Packs the bytes under an opaque alpha: 0x12, 0x34 and 0x56 become 0xFF123456.
    port->FillRect(fill, CBrush(CColor(0xFF000000u | (r << 16) | (g << 8) | b), kDrawCopy));
}

void CVelmoraSlider::DrawTick(const CRegion&, const CRegion& tick, int)
{
    CSystemPort* port = DrawingPort();
    if (!IsAble() || !IsActive() || !port)
        return;
    port->FillRegion(tick, CDrawTools::Get()->Brush_3DShadow());
}

void CVelmoraSlider::Draw(const CViewState& s)
{
    // Directs DrawTrack and the other part painters to this paint's port. It must be cleared
    // before the method ends, so any early return added below has to clear it too.
    drawPort_ = s.GetPort();
    const CRegion& area = s.GetDrawArea();
    // Read once, so that the region tested and the indicator painted belong to the same position.
    const int position = CurrentPosition();
    CRegion track, indicator, part;
    GetTrackRegion(track);
    GetIndicatorRegion(indicator, position);
    DrawBehind(s);
    // The comma form computes the overlap and then tests it, so parts outside the draw area are
    // skipped. The same region object is reused for each part, and its content holds just until
    // the next test.
    if (CRegion::IntersectF(track, area, part), !part.IsEmpty()) {
        if (fill_ != kSliderFill_None) {
            DrawTrack(part, track);
        } else {
            // Without a fill the widget painter draws a line three pixels thick
            // through the middle of the track.
            const CRectL b = track.GetBounds();
            CRectL line;
            if (IsHorizontal()) {
                const int mid = (b.top + b.bottom) / 2;
                // The far edge is exclusive, so the two offsets give three rows: a track from 10
                // to 20 has its middle at 15 and the line covers 14, 15 and 16.
                line = CRectL(b.left, mid - 1, b.right, mid + 2);
            } else {
                const int mid = (b.left + b.right) / 2;
                line = CRectL(mid - 1, b.top, mid + 2, b.bottom);
            }
            CWidgetSkin skin(this, area.GetBounds(), s.GetPort());
            skin.DrawSliderTrack(line);
        }
    }
    if (ticks_ == kTicks_OneLoc) {
        // The tick is kept as a value and converted at each paint, so it stays at the right spot
        // when the range or the size changes.
        const int at = ValueToPosition(tickLocation_);
        CRegion tick;
        GetTickRegion(tick, at);
        if (CRegion::IntersectF(tick, area, part), !part.IsEmpty())
            DrawTick(part, tick, at);
    }
    // Painted last so that the indicator covers the track and a tick beneath it.
    if (CRegion::IntersectF(indicator, area, part), !part.IsEmpty()) {
        CWidgetSkin skin(this, area.GetBounds(), s.GetPort());
        skin.DrawSliderIndicator(indicator.GetBounds(), IsHorizontal(), IsFlipped());
    }
    // The port belongs to the view state of this paint and must not be used after it; later calls
    // fall back to GetPort().
    drawPort_ = nullptr;
}

} // namespace Kalvex
