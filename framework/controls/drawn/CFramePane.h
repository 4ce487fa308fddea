#pragma once
// A container that draws a frame of one style around its interior and keeps a band
// between its bounds and the interior, at least as wide on each side as the frame.
// The four bands are interiors of their own, where frame inserts sit; an insert
// widens its band to fit and keeps the frame line off its children.

#include <cstdint>
#include <functional>

#include "framework/controls/native/CFrameGraphic.h"
#include "framework/drawing/CBrush.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/pixels/CIconSet.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CSystemPort;

enum {
    kInterior_FrameInterior = 0,
    kInterior_FrameInsertTop = 1,
    kInterior_FrameInsertLeft = 2,
    kInterior_FrameInsertBottom = 3,
    kInterior_FrameInsertRight = 4
};

// What the panes need of the frame looks: the width of a style's frame on each
// side, its fill brush (none: false) and its drawing over an outer rectangle.
struct CFrameLook {
    std::function<CRectL(EFrameStyle)> frameSize;
    std::function<bool(EFrameStyle, CBrush&)> fillBrush;
    std::function<void(CSystemPort&, EFrameStyle, const CRectL&)> draw;
};

class CFramePane;
class CFrameInsert;
class CStaticImage;

// An unset size becomes the bands' widths, and unset margins put children inside.
template <>
class CPaneBuilder<CFramePane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;

protected:
    // The margins from the band widths, then the plain pane's measuring.
    void MeasureBands(CContext& context, CExpressView& ev, const CRectL& delta);
};

template <>
class CPaneBuilder<CFrameInsert> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

// An unset size becomes "interior_width" or "interior_height" (32) plus the bands.
template <>
class CPaneBuilder<CStaticImage> : public CPaneBuilder<CFramePane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CFramePane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CFramePane : public CPane {
public:
    // From a layout: the pane's settings, "frame_style" and the "frame_size" family.
    CFramePane(CView& parent, CExpressView& layout);
    CFramePane(CView& parent, CExpressView& layout, const CRectL& frame, const CRectL& inset,
               CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, EFrameStyle style);
    static CPaneBuilder<CFramePane>* GetBuilder();
    CFramePane(CView& parent, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, EFrameStyle style);
    ~CFramePane() override;

    void GetInterior(CRectL& r, unsigned int which) const override;
    CBrush GetEraser(CPointL* origin) const override;
    void Draw(const CViewState& s) override;

    virtual CRectL GetInset() const { return inset_; }
    virtual void SetInset(const CRectL& inset);
    // Per side the larger of the inset and the style's frame width.
    virtual CRectL GetInteriorDelta() const;
    virtual void DrawInterior(const CViewState& s);

    EFrameStyle GetFrameStyle() const { return style_; }

    // The frame line sits in the middle of a band wider than the frame; an odd extra
    // pixel goes outside.
    static void CalcFrameRects(EFrameStyle style, const CRectL& bounds, const CRectL& inset, CRectL& outer,
                               CRectL& inner, CRectL& interior);
    static CRectL FrameSize(EFrameStyle style);
    // The size a layout gets when it leaves width or height unset, and the default
    // margins that put children in the interior.
    static CRectL MeasureDelta(EFrameStyle style, const CRectL& inset);

    // Installed by the frame looks; without one every style is frameless.
    static void SetFrameLook(CFrameLook look);

private:
    EFrameStyle style_;
    CRectL inset_;
};

class CFrameInsert : public CPane {
public:
    enum ESide { kSideLeft = 0, kSideTop = 1, kSideRight = 2, kSideBottom = 3 };

    CFrameInsert(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, ESide side);
    // From a layout: the band follows the insert's own placement ("vertical" top or
    // bottom, else "horizontal" left or right, else the top).
    CFrameInsert(CView& parent, CExpressView& layout);
    static CPaneBuilder<CFrameInsert>* GetBuilder();
    ~CFrameInsert() override;

    CBrush GetEraser(CPointL* origin) const override;
    void Draw(const CViewState& s) override;
    virtual void GetInsertRegions(CRegion& own, CRegion& children);
    // Raises the parent frame pane's band on this side to the insert's extent.
    void SetParentFrameInset(ESide side);
};

class CStaticImage : public CFramePane {
public:
    CStaticImage(CView& parent, const CRectL& frame, const CRectL& inset, CFlags<unsigned int> options,
                 CFlags<unsigned int> binding, CObjID id, const CIconSet& icon, EFrameStyle style);
    // From a layout: the frame pane's settings and the icon set "icon".
    CStaticImage(CView& parent, CExpressView& layout);
    static CPaneBuilder<CStaticImage>* GetBuilder();
    ~CStaticImage() override;

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void DrawInterior(const CViewState& s) override;
    virtual void SetIcon(const CIconSet& icon, bool now);

    const CIconSet& GetIcon() const { return icon_; }
    // Where the icon of this size goes in the interior: centred, halves truncated.
    static CRectL IconRect(const CRectL& interior, int width, int height);

private:
    CIconSet icon_;
};

} // namespace Kalvex
