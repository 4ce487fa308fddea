#include "framework/controls/native/CFrameGraphic.h"

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CSystemPort.h"
#include "framework/drawing/ThemeMetrics.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CViewState.h"

namespace Kalvex {

namespace {

// The theme frame a style draws, 0 for none.
EThemeFrame ThemeFrameOf(EFrameStyle style)
{
    switch (style) {
    case kFramePrimaryGroup:
        return 6;
    case kFrameSecondaryGroup:
        return 7;
    case kFrameTargetRing:
        return 1;
    case kFramePlacard:
        return 4;
    default:
        return 0;
    }
}

CBrush ThemeBackground(unsigned int kind)
{
    CBrush b;
    b.Set(kDrawThemed, 0, 0, kind, 1, kDrawCopy);
    return b;
}

CBrush BrightnessBrush()
{
    CProcess* process = CProcess::Get();
    return CBrush(CFrameGraphic::BrightnessGrey(process ? process->GetBrightness() : 1.0), kDrawCopy);
}

} // namespace

CRectL CFrameGraphic::FrameSize(EFrameStyle style)
{
    if (EThemeFrame t = ThemeFrameOf(style))
        return ThemeFrameSize(t);
    switch (style) {
    case kFrameSolidDark:
    case kFrameSolidGray:
    case kFrameSolidLight:
    case kFrameActiveBorder:
    case kFrameDimBorder:
    case kFrameOut3D:
    case kFrameIn3D:
    case kFrameScrollerWell:
    case kFrameEtched:
        return CRectL(1, 1, 1, 1);
    case kDividerLeft:
    case kDividerLeftUIB:
        return CRectL(1, 0, 0, 0);
    case kDividerTop:
    case kDividerTopUIB:
        return CRectL(0, 1, 0, 0);
    case kDividerRight:
    case kDividerRightUIB:
        return CRectL(0, 0, 1, 0);
    case kDividerBottom:
    case kDividerBottomUIB:
        return CRectL(0, 0, 0, 1);
    case kDividerLeftRight:
        return CRectL(1, 0, 1, 0);
    case kDividerTopBottom:
        return CRectL(0, 1, 0, 1);
    default:
        return CRectL(0, 0, 0, 0);
    }
}

void CFrameGraphic::FrameOutset(CRectL& r, EFrameStyle style)
{
    const CRectL f = FrameSize(style);
    r = CRectL(r.left - f.left, r.top - f.top, r.right + f.right, r.bottom + f.bottom);
}

void CFrameGraphic::FrameInset(CRectL& r, EFrameStyle style)
{
    const CRectL f = FrameSize(style);
    r = CRectL(r.left + f.left, r.top + f.top, r.right - f.right, r.bottom - f.bottom);
}

CRectL CFrameGraphic::OuterFrame(const CRectL& r, EFrameStyle style)
{
    CRectL out = r;
    FrameOutset(out, style);
    return out;
}

CRectL CFrameGraphic::InnerFrame(const CRectL& r, EFrameStyle style)
{
    CRectL in = r;
    FrameInset(in, style);
    return in;
}

bool CFrameGraphic::FrameIsTransparent(EFrameStyle style)
{
    return style == kFramePrimaryGroup || style == kFrameSecondaryGroup || style == kFrameTargetRing
        || style == kFramePlacard;
}

bool CFrameGraphic::FrameFillBrush(EFrameStyle style, CBrush& brush)
{
    switch (style) {
    case kFrameSecondaryGroup:
        brush = ThemeBackground(5);
        return true;
    case kFramePlacard:
        brush = ThemeBackground(2);
        return true;
    case kDividerLeftUIB:
    case kDividerTopUIB:
    case kDividerRightUIB:
    case kDividerBottomUIB:
        brush = BrightnessBrush();
        return true;
    default:
        return false;
    }
}

CColor CFrameGraphic::BrightnessGrey(double b)
{
    const double x = b < 0.47 ? b + 0.24 : b - 0.24;
    const unsigned int level = unsigned(int(x * 255)) & 0xFFu;
    return CColor(0xFF000000u + level * 0x010101u);
}

void CFrameGraphic::DrawFrame(CSystemPort& port, const CRectL& r, EFrameStyle style)
{
    const CRectL one(1, 1, 1, 1);
    CDrawTools* tools = nullptr;
    auto t = [&]() -> CDrawTools& {
        if (!tools)
            tools = CDrawTools::Get(true);
        return *tools;
    };
    switch (style) {
    case kFramePrimaryGroup:
    case kFrameSecondaryGroup:
    case kFrameTargetRing:
        port.DrawThemeFrame(r, ThemeFrameOf(style), 1, false);
        return;
    case kFrameSolidDark:
        port.Frame(r, one, t().Brush_Black(), false);
        return;
    case kFrameSolidGray:
        port.Frame(r, one, t().Brush_3DShadow(), false);
        return;
    case kFrameSolidLight:
        port.Frame(r, one, t().Brush_White(), false);
        return;
    case kFrameActiveBorder:
    case kFrameOut3D:
    case kFrameIn3D:
    case kFrameScrollerWell:
    case kFrameEtched:
        port.Frame(r, one, t().Brush_ActiveBorder(), false);
        return;
    case kFrameDimBorder:
    case kFramePlacard:
        port.Frame(r, one, t().Brush_DimBorder(), false);
        return;
    case kDividerLeft:
    case kDividerTop:
    case kDividerRight:
    case kDividerBottom:
    case kDividerLeftRight:
    case kDividerTopBottom: {
        const CBrush& d = t().Brush_Divider();
        const bool left = style == kDividerLeft || style == kDividerLeftRight;
        const bool top = style == kDividerTop || style == kDividerTopBottom;
        const bool right = style == kDividerRight || style == kDividerLeftRight;
        const bool bottom = style == kDividerBottom || style == kDividerTopBottom;
        port.Frame(r, one, left ? &d : nullptr, top ? &d : nullptr, right ? &d : nullptr, bottom ? &d : nullptr, false);
        return;
    }
    case kDividerLeftUIB:
        port.FillRect(CRectL(r.left, r.top, r.left + 1, r.bottom), BrightnessBrush());
        return;
    case kDividerTopUIB:
        port.FillRect(CRectL(r.left, r.top, r.right, r.top + 1), BrightnessBrush());
        return;
    case kDividerRightUIB:
        port.FillRect(CRectL(r.right - 1, r.top, r.right, r.bottom), BrightnessBrush());
        return;
    case kDividerBottomUIB:
        port.FillRect(CRectL(r.left, r.bottom - 1, r.right, r.bottom), BrightnessBrush());
        return;
    default:
        return;
    }
}

void CFrameBorder::GetBorderRegion(CRegion& r, const CRectL& view) const
{
    r.SetRectangle(CFrameGraphic::OuterFrame(view, style_));
}

void CFrameBorder::GetViewRegion(CRegion& r, const CRectL& view) const
{
    r.SetRectangle(view);
}

void CFrameBorder::GetFrameRegion(CRegion& r, const CRectL& view) const
{
    CRegion outer;
    GetBorderRegion(outer, view);
    CRegion::DifferenceF(outer, CRegion(view), r);
}

void CFrameBorder::Draw(const CViewState& s, const CRectL& view)
{
    const CFrameGraphic graphic(CFrameGraphic::OuterFrame(view, style_), style_);
    CPane* owner = GetOwner();
    if (!owner)
        return;
    if (graphic.TransparentFrame())
        owner->PaintBehind(s);
    if (CSystemPort* port = owner->GetPort())
        port->DrawGraphic(graphic);
}

} // namespace Kalvex
