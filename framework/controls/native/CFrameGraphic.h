#pragma once
// Frame looks: for each frame style, how thick the frame is on each side, whether
// the background shows through it, which brush fills its inside and how it draws.
// CFrameGraphic draws one style around a rectangle; CFrameBorder puts one round a
// pane as its border (the panes' target ring is one).
#include <cstdint>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CGraphic.h"
#include "framework/foundation/CRect.h"
#include "framework/ui/CBorder.h"

namespace Kalvex {

class CSystemPort;

using EFrameStyle = std::int32_t;
constexpr EFrameStyle kFrameEmpty = 0, kFramePrimaryGroup = 1, kFrameSecondaryGroup = 2, kFrameSolidDark = 3,
                      kFrameSolidGray = 4, kFrameSolidLight = 5, kFrameActiveBorder = 6, kFrameDimBorder = 7,
                      kFrameOut3D = 8, kFrameIn3D = 9, kFrameScrollerWell = 10, kFrameEtched = 11,
                      kFrameTargetRing = 12, kFramePlacard = 13;
constexpr EFrameStyle kDividerLeft = 50, kDividerTop = 51, kDividerRight = 52, kDividerBottom = 53,
                      kDividerLeftRight = 54, kDividerTopBottom = 55, kDividerLeftUIB = 60, kDividerTopUIB = 61,
                      kDividerRightUIB = 62, kDividerBottomUIB = 63;

class CFrameGraphic : public CGraphic {
public:
    explicit CFrameGraphic(EFrameStyle style) : style_(style) {}
    CFrameGraphic(const CRectL& rect, EFrameStyle style) : rect_(rect), style_(style) {}
    CFrameGraphic(const CFrameGraphic&) = default;
    CFrameGraphic& operator=(const CFrameGraphic&) = default;
    ~CFrameGraphic() override = default;

    void Draw(CSystemPort& port) const override { DrawFrame(port, rect_, style_); }
    virtual bool TransparentFrame() const { return FrameIsTransparent(style_); }

    CRectL GetInterior() const { return InnerFrame(rect_, style_); }
    void GetInterior(CRectL& r) const { r = GetInterior(); }
    bool FillBrush(CBrush& brush) const { return FrameFillBrush(style_, brush); }
    const CRectL& GetRect() const { return rect_; }
    EFrameStyle GetStyle() const { return style_; }

    static CRectL FrameSize(EFrameStyle style);
    static void FrameSize(EFrameStyle style, CRectL& r) { r = FrameSize(style); }
    static int FrameLeft(EFrameStyle style) { return FrameSize(style).left; }
    static int FrameTop(EFrameStyle style) { return FrameSize(style).top; }
    static int FrameRight(EFrameStyle style) { return FrameSize(style).right; }
    static int FrameBottom(EFrameStyle style) { return FrameSize(style).bottom; }
    static void FrameOutset(CRectL& r, EFrameStyle style);
    static void FrameInset(CRectL& r, EFrameStyle style);
    static CRectL OuterFrame(const CRectL& r, EFrameStyle style);
    static CRectL InnerFrame(const CRectL& r, EFrameStyle style);
    static bool FrameIsTransparent(EFrameStyle style);
    // Sets the brush and answers true for the styles that fill their inside.
    static bool FrameFillBrush(EFrameStyle style, CBrush& brush);
    // The style's look with r as its outer edge; styles without one draw nothing.
    static void DrawFrame(CSystemPort& port, const CRectL& r, EFrameStyle style);
    // The grey of the brightness dividers for an interface brightness of 0 to 1.
    static CColor BrightnessGrey(double brightness);

private:
    CRectL rect_;
    EFrameStyle style_;
};

class CFrameBorder : public CBorder {
public:
    explicit CFrameBorder(EFrameStyle style) : style_(style) {}
    ~CFrameBorder() override = default;

    void GetBorderRegion(CRegion& r, const CRectL& view) const override;
    void GetViewRegion(CRegion& r, const CRectL& view) const override;
    void GetFrameRegion(CRegion& r, const CRectL& view) const override;
    void Draw(const CViewState& s, const CRectL& view) override;
    EFrameStyle GetStyle() const { return style_; }

private:
    EFrameStyle style_;
};

} // namespace Kalvex
