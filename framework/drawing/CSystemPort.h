#pragma once
// Drawing ports. CSystemPort is the abstract port over a platform graphics
// context: it keeps a pen location, a brush, a pen, an eraser, a font, an integer
// origin and a clip region. Port coordinates have the port's top-left corner at
// (0, 0); draw coordinates are port coordinates plus the origin. The clip lives in
// draw coordinates and moves with the origin. A port without a context can be
// configured but draws nothing.
#include <cstdint>
#include <memory>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPen.h"
#include "framework/drawing/CRegion.h"
#include "framework/foundation/CPoint.h"
#include "framework/foundation/CRect.h"
#include "platform/graphics/GraphicsTypes.h"

namespace Native {
class GraphicsContext;
class Image;
} // namespace Native

namespace Kalvex {

class CDrawState;
class CGraphic;
class CIcon;
class CMemoryPixmap;
struct CPicture;

// Kinds of theme frame, 1 to 9; other values draw nothing.
using EThemeFrame = std::int32_t;
// Text alignment: 0 default, 1 left or top, 2 centre, 3 right or bottom, 4 full.
using ETextAlign = std::int32_t;
constexpr ETextAlign kAlign_Default = 0, kAlign_Left = 1, kAlign_Top = 1, kAlign_Center = 2, kAlign_Right = 3,
                     kAlign_Bottom = 3, kAlign_Full = 4;
// Where an ellipsis replaces text: 0 nowhere, 1 start, 2 middle, 3 end; others middle.
using ETextTrim = std::int32_t;
constexpr ETextTrim kTrim_None = 0, kTrim_Start = 1, kTrim_Middle = 2, kTrim_End = 3;
// What the point given to DrawString is: 0 one leading above the top, 1 the top,
// 2 the middle, 3 the baseline, 4 the ascender plus the (negative) descender
// below the top, 5 the bottom; others the top.
using ETextPos = std::int32_t;
// Text flags.
constexpr unsigned int kTextDisabled = 2, kTextWrap = 4, kTextBrushColor = 8, kTextPenColor = 16;
class CSaveGraphicsPort;

class CGraphicsPort {
public:
    virtual ~CGraphicsPort();
};

class CSystemPort : public CGraphicsPort {
public:
    CSystemPort();
    ~CSystemPort() override;
    CSystemPort(const CSystemPort&) = delete;
    CSystemPort& operator=(const CSystemPort&) = delete;

    // The platform context, or null when the port has none at the moment.
    virtual Native::GraphicsContext* GetOSPort() const = 0;
    virtual void* GetOSDevice() const { return nullptr; }
    // A window keeps the given context (null drops it) and resets origin and clip.
    virtual void SetOSPort(std::shared_ptr<Native::GraphicsContext>) {}
    virtual void LockFocus() {}
    virtual void UnlockFocus() {}
    virtual void GetPortBounds(CRectL& r) const = 0;
    virtual void GetDrawBounds(CRectL& r) const = 0;
    virtual CPointL GetGlobalOrigin() const { return CPointL(); }
    virtual CPointL PortToDrawOffset() const { return GetOrigin(); }
    virtual void SetCurrent() { GetOSPort(); }
    virtual void SetDefaults();
    virtual void* PrepareDevice() { return nullptr; }
    virtual void RestoreDevice(void*) {}
    virtual bool IsBusy() const { return false; }
    virtual bool IsColor() const { return PixelDepth() > 1; }
    virtual bool IsIndexed() const { return PixelDepth() < 9; }
    virtual int PixelDepth() const { return 32; }
    virtual CPointL GetOrigin() const { return origin_; }
    // Moves the clip by the change, so that it stays over the same port pixels.
    virtual void SetOrigin(const CPointL& p);
    virtual void AddOrigin(const CPointL& d);
    virtual void SubOrigin(const CPointL& d);
    virtual void DefaultOrigin();
    // An image of the port's pixels, or null; colour space None means device RGB.
    virtual std::shared_ptr<Native::Image> GetOffscreenImage(bool share, Native::ColorSpace space) const;
    virtual void GetClipRegion(CRegion& r) const { r = clip_; }
    virtual void SetClipRegion(const CRegion& r) { clip_ = r; }
    virtual void ClipAll();
    virtual void GetOriginAndClip(CPointL& origin, CRegion& clip) const;
    virtual void SetOriginAndClip(const CPointL& origin, const CRegion& clip);
    virtual void DefaultOriginAndClipAll();
    virtual void GetDrawState(CDrawState& state) const;
    virtual void SetDrawState(const CDrawState& state);
    virtual void DefaultDrawState() { GetOSPort(); }
    // With apply, the tool first applies itself to the context, then it is kept.
    virtual void SetBrush(const CBrush& brush, bool apply = true);
    virtual void SetPen(const CPen& pen, bool apply = true, float scale = 1.0f);
    virtual void SetBrushWithPen(const CBrush& brush, const CPen& pen, bool apply = true);
    virtual void SetEraser(const CBrush& eraser, bool apply = true);
    virtual void SetFont(const CFont& font, bool apply = true, float scale = 1.0f);
    // Lines of one pixel; only the low 16 bits of each coordinate count.
    virtual void RenderLine(int x1, int y1, int x2, int y2, const CPen& pen);
    virtual void MoveTo(int h, int v);
    virtual void MoveTo(const CPointL& p) { MoveTo(p.h, p.v); }
    virtual void LineTo(int h, int v);
    virtual void LineTo(const CPointL& p) { LineTo(p.h, p.v); }
    virtual void Line(int dh, int dv);
    virtual void Line(const CPointL& d) { Line(d.h, d.v); }
    virtual void DrawLine(int x1, int y1, int x2, int y2);
    virtual void DrawLine(const CPointL& a, const CPointL& b) { DrawLine(a.h, a.v, b.h, b.v); }
    virtual void DrawLine(int x1, int y1, int x2, int y2, const CPen& pen);
    virtual void DrawLine(const CPointL& a, const CPointL& b, const CPen& pen) { DrawLine(a.h, a.v, b.h, b.v, pen); }

    // Four shape families of ten operations each: a render operation taking any of
    // brush, pen and eraser (null skips that part), and nine that pick the tools.
#define KALVEX_PORT_SHAPE(Name, Shape)                                                                                 \
    virtual void Render##Name(Shape s, const CBrush* brush, const CPen* pen, const CBrush* eraser);                    \
    virtual void Fill##Name(Shape s);                                                                                  \
    virtual void Fill##Name(Shape s, const CBrush& brush);                                                             \
    virtual void Stroke##Name(Shape s);                                                                                \
    virtual void Stroke##Name(Shape s, const CPen& pen);                                                               \
    virtual void Draw##Name(Shape s);                                                                                  \
    virtual void Draw##Name(Shape s, const CBrush& brush, const CPen& pen);                                            \
    virtual void Erase##Name(Shape s);                                                                                 \
    virtual void Erase##Name(Shape s, const CBrush& eraser);                                                           \
    virtual void Invert##Name(Shape s);
    KALVEX_PORT_SHAPE(Rect, const CRectL&)
    KALVEX_PORT_SHAPE(Oval, const CRectL&)
    KALVEX_PORT_SHAPE(Region, const CRegion&)
#undef KALVEX_PORT_SHAPE
    // The corner radius is half the height whatever the oval sizes say.
    virtual void RenderRoundRect(const CRectL& r, const CBrush* brush, const CPen* pen, const CBrush* eraser,
                                 int ovalWidth, int ovalHeight);
    virtual void FillRoundRect(const CRectL& r, int ow, int oh);
    virtual void FillRoundRect(const CRectL& r, int ow, int oh, const CBrush& brush);
    virtual void StrokeRoundRect(const CRectL& r, int ow, int oh);
    virtual void StrokeRoundRect(const CRectL& r, int ow, int oh, const CPen& pen);
    virtual void DrawRoundRect(const CRectL& r, int ow, int oh);
    virtual void DrawRoundRect(const CRectL& r, int ow, int oh, const CBrush& brush, const CPen& pen);
    virtual void EraseRoundRect(const CRectL& r, int ow, int oh);
    virtual void EraseRoundRect(const CRectL& r, int ow, int oh, const CBrush& eraser);
    virtual void InvertRoundRect(const CRectL& r, int ow, int oh);

    // Frames of edge strips; insets are the widths (left, top, right, bottom).
    virtual void Frame(const CRectL& r, const CRectL& insets, const CBrush& brush, bool unused);
    virtual void Frame(const CRectL& r, const CRectL& insets, const CBrush* left, const CBrush* top,
                       const CBrush* right, const CBrush* bottom, bool topLeftLast);
    virtual void Frame(const CRectL& r, const CRectL& insets, const CBrush* left, const CBrush* topLeft,
                       const CBrush* top, const CBrush* topRight, const CBrush* right, const CBrush* bottomRight,
                       const CBrush* bottom, const CBrush* bottomLeft);

    virtual void SetThemeBackground(short brush);
    virtual void SetThemeForeground(short brush);
    virtual void SetThemeTextColor(short textColor);
    virtual void DrawThemeFrame(const CRectL& r, EThemeFrame kind, unsigned int value, bool contentRect);
    virtual void DrawThemeButton(const CRectL& r, unsigned short kind, unsigned short value, unsigned int state,
                                 unsigned short adornment);

    // Text. Each form without a font uses the port's (and the text box its eraser).
    virtual void FontMetrics(CFontMetrics& m)
    {
        FontMetrics(font_, m);
    }
    virtual void FontMetrics(const CFont& font, CFontMetrics& m);
    virtual int StringWidth(const CString& s, CFlags<unsigned int> flags)
    {
        return StringWidth(s, font_, flags);
    }
    virtual int StringWidth(const CString& s, const CFont& font, CFlags<unsigned int> flags);
    // Flag 4 wraps at the width.
    virtual CPointL TextDimensions(const CString& s, const CFont& font, int width, CFlags<unsigned int> flags);
    virtual void TrimStringToFit(CString& s, int width, ETextTrim trim, CFlags<unsigned int> flags)
    {
        TrimStringToFit(s, font_, width, trim, flags);
    }
    virtual void TrimStringToFit(CString& s, const CFont& font, int width, ETextTrim trim, CFlags<unsigned int> flags);
    virtual void DrawString(const CString& s, const CPointL& p, ETextAlign align, ETextPos pos,
                            CFlags<unsigned int> flags)
    {
        DrawString(s, p, font_, align, pos, flags);
    }
    virtual void DrawString(const CString& s, const CPointL& p, const CFont& font, ETextAlign align, ETextPos pos,
                            CFlags<unsigned int> flags);
    virtual void DrawString(const CString& s, const CRectL& r, ETextAlign h, ETextAlign v, CFlags<unsigned int> flags)
    {
        DrawString(s, r, font_, h, v, flags);
    }
    virtual void DrawString(const CString& s, const CRectL& r, const CFont& font, ETextAlign h, ETextAlign v,
                            CFlags<unsigned int> flags);
    virtual void DrawTextBox(const CString& s, const CRectL& r, ETextAlign align, CFlags<unsigned int> flags)
    {
        DrawTextBox(s, r, font_, eraser_, align, flags);
    }
    virtual void DrawTextBox(const CString& s, const CRectL& r, const CFont& font, ETextAlign align,
                             CFlags<unsigned int> flags)
    {
        DrawTextBox(s, r, font, eraser_, align, flags);
    }
    virtual void DrawTextBox(const CString& s, const CRectL& r, const CFont& font, const CBrush& eraser,
                             ETextAlign align, CFlags<unsigned int> flags);

    // Pictures, pixmaps, graphics and copies. The point forms place an item of
    // width w and height h with its left at p.h - roundFn(fx w) and its top at
    // p.v - roundFn(fy h).
    virtual void DrawPicture(const CPicture& picture, const CPointL& p, double fx, double fy,
                             double (*roundFn)(double));
    virtual void DrawPicture(const CPicture& picture, const CRectL& r);
    // A rectangle of a one- to four-plane pixmap scaled into dst; the part of src
    // outside the pixmap stays transparent. The colour space is not used.
    virtual void DrawPixmap(const CMemoryPixmap& pixmap, const CRectL& src, const CRectL& dst, void* colorSpace);
    // Icons: the map for the port's density scaled into the rectangle; stamps fill
    // through the low-resolution map as a mask.
    virtual void Plot(const CIcon& icon, const CPointL& p, double fx, double fy, double (*roundFn)(double));
    virtual void Plot(const CIcon& icon, const CRectL& r);
    virtual void Stamp(const CIcon& icon, const CPointL& p, const CBrush& brush, bool invert, double fx, double fy,
                       double (*roundFn)(double));
    virtual void Stamp(const CIcon& icon, const CRectL& r, const CBrush& brush, bool invert);
    // Fills dst with the brush where the pixmap's last plane, scaled, is light
    // (dark with invert); the port's brush is kept.
    virtual void FillPixmap(const CMemoryPixmap& pixmap, const CRectL& src, const CRectL& dst, const CBrush& brush,
                            bool invert);
    virtual void DrawGraphic(const CGraphic& graphic);
    // Copies the pixels of a port that can give an offscreen image; srcRect is in
    // the source's draw coordinates.
    virtual void Copy(const CSystemPort& source, const CRectL& srcRect, const CRectL& dstRect);
    virtual void CopyBuffered(const CSystemPort& source, const CRectL& srcRect, const CRectL& dstRect);
    virtual void Plot(const void* iconRef, const CRectL& r)
    {
        Plot(iconRef, r, 5, 0, 0);
    }
    virtual void Plot(const void* iconRef, const CRectL& r, short align, short transform, unsigned int);

    // Asks the context to pass what was drawn on to the screen.
    virtual void FlushPortBuffer();

    void PortToDraw(CPointL& p) const;
    void PortToDraw(CRectL& r) const;
    void PortToDraw(CRegion& r) const;
    void DrawToPort(CPointL& p) const;
    void DrawToPort(CRectL& r) const;
    void DrawToPort(CRegion& r) const;
    // Origin (0, 0) and an empty clip, set directly.
    void InitOriginAndClip();
    // The width of the unit square in device space: 2 on a double-density
    // display; 1 without a context.
    float GetBackingScaleFactor() const;
    // unit x floor(v x factor + 0.5), the product v x factor in single precision.
    static float ToREALPixelAligned(int v, float factor, float unit);

    const CBrush& GetBrush() const
    {
        return brush_;
    }
    const CPen& GetPen() const
    {
        return pen_;
    }
    const CBrush& GetEraser() const
    {
        return eraser_;
    }
    const CFont& GetFont() const
    {
        return font_;
    }
    CPointL GetPenLocation() const
    {
        return penLocation_;
    }

protected:
    CPointL penLocation_;
    CPointL secondPoint_;
    CBrush brush_;
    CPen pen_;
    CBrush eraser_;
    CFont font_;
    CPointL origin_;
    CRegion clip_;

private:
    friend class CSaveGraphicsPort;
};

// Prepares a port's context for one drawing operation: saves the state, puts the
// origin on the port's top-left corner and clips to the clip region; the
// destructor restores the state. No context when the port has none.
class CTemporaryClipContext {
public:
    explicit CTemporaryClipContext(CSystemPort* port);
    ~CTemporaryClipContext();
    CTemporaryClipContext(const CTemporaryClipContext&) = delete;
    CTemporaryClipContext& operator=(const CTemporaryClipContext&) = delete;

    void InitializeWithClip(CSystemPort* port);
    Native::GraphicsContext* Context() const { return context_; }

private:
    void Restore() noexcept;
    Native::GraphicsContext* context_ = nullptr;
};

// Makes a port drawable outside the view layer's update: attaches the current
// context when the port has none, and restores origin and clip on leaving.
class CSaveGraphicsPort {
public:
    explicit CSaveGraphicsPort(CSystemPort* port);
    ~CSaveGraphicsPort();
    CSaveGraphicsPort(const CSaveGraphicsPort&) = delete;
    CSaveGraphicsPort& operator=(const CSaveGraphicsPort&) = delete;

private:
    CSystemPort* port_;
    CPointL origin_;
    CRegion clip_;
    bool attached_ = false;
};

} // namespace Kalvex
