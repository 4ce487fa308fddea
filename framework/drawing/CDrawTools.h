#pragma once
// The theme resource cache: one service that hands out, by name, the colours,
// brushes, pens, fonts, icons and icon sets the drawn interface paints with, and four offscreen
// images reused by every request. Each entry is made by its virtual factory
// (Make_ and the accessor's name) at its first request and held; every entry but
// the fonts is made again at its next request after a change of colour theme.
// Fonts are made once. A factory runs before the old value goes, so one that
// throws leaves the old value and its stamp in place.
#include <cstdint>

#include "framework/drawing/CBrush.h"
#include "framework/drawing/CColor.h"
#include "framework/drawing/CDrawToolsEntries.h"
#include "framework/drawing/CFont.h"
#include "framework/drawing/CPen.h"
#include "framework/foundation/CRect.h"

namespace Kalvex {

class CIcon;
class CIconSet;
class CImage;

class CDrawTools {
public:
    CDrawTools();
    virtual ~CDrawTools();
    CDrawTools(const CDrawTools&) = delete;
    CDrawTools& operator=(const CDrawTools&) = delete;

    // The cache, made on demand with create; null when none exists and create is false.
    static CDrawTools* Get(bool create = true);
    // Replaces an existing cache by a new, empty one; nothing without one.
    static void Reset();

#define KALVEX_DT_DECLARE(Family, Type, name)                                                                          \
    Type& Family##_##name();                                                                                           \
    virtual Type* Make_##Family##_##name();
#define KALVEX_DT_COLOR(name) KALVEX_DT_DECLARE(Color, CColor, name)
#define KALVEX_DT_BRUSH(name) KALVEX_DT_DECLARE(Brush, CBrush, name)
#define KALVEX_DT_PEN(name) KALVEX_DT_DECLARE(Pen, CPen, name)
#define KALVEX_DT_FONT(name) KALVEX_DT_DECLARE(Font, CFont, name)
#define KALVEX_DT_ICON(name) KALVEX_DT_DECLARE(Icon, CIcon, name)
#define KALVEX_DT_ICONSET(name) KALVEX_DT_DECLARE(IconSet, CIconSet, name)
    KALVEX_DRAWTOOLS_COLORS(KALVEX_DT_COLOR)
    KALVEX_DRAWTOOLS_BRUSHES(KALVEX_DT_BRUSH)
    KALVEX_DRAWTOOLS_PENS(KALVEX_DT_PEN)
    KALVEX_DRAWTOOLS_FONTS(KALVEX_DT_FONT)
    KALVEX_DRAWTOOLS_ICONS(KALVEX_DT_ICON)
    KALVEX_DRAWTOOLS_ICONSETS(KALVEX_DT_ICONSET)
#undef KALVEX_DT_ICON
#undef KALVEX_DT_ICONSET
#undef KALVEX_DT_COLOR
#undef KALVEX_DT_BRUSH
#undef KALVEX_DT_PEN
#undef KALVEX_DT_FONT
#undef KALVEX_DT_DECLARE

    // The cache's image of each kind, at least the rectangle plus 4 each way and at
    // least 128 x 128, grown when too small and never shrunk; its origin is put on
    // the rectangle's top-left corner and its clip on the rectangle. Never null.
    CImage* RGBDisplayImage(const CRectL& r);
    CImage* GrayDisplayImage(const CRectL& r);
    CImage* ViewDisplayImage(const CRectL& r);
    CImage* CopyDisplayImage(const CRectL& r);

    // A themed entry: its value and the colour theme it was made under.
    template <typename T>
    struct Themed {
        T* value = nullptr;
        std::int32_t stamp = 2;
    };

protected:
    // Every icon and icon-set factory loads its PNG resource through these.
    virtual CIcon* LoadIcon(const char* resource);
    virtual CIconSet* LoadIconSet(const char* resource);

private:
    template <typename T>
    T& Request(Themed<T>& entry, T* (CDrawTools::*make)());
    template <typename T>
    T& RequestOnce(T*& entry, T* (CDrawTools::*make)());
    CImage* DisplayImage(CImage*& field, std::int32_t format, int pixBits, const CRectL& r);

#define KALVEX_DT_FIELD(Family, Type, name) Themed<Type> Family##_##name##_;
#define KALVEX_DT_COLOR(name) KALVEX_DT_FIELD(Color, CColor, name)
#define KALVEX_DT_BRUSH(name) KALVEX_DT_FIELD(Brush, CBrush, name)
#define KALVEX_DT_PEN(name) KALVEX_DT_FIELD(Pen, CPen, name)
    KALVEX_DRAWTOOLS_COLORS(KALVEX_DT_COLOR)
    KALVEX_DRAWTOOLS_BRUSHES(KALVEX_DT_BRUSH)
    KALVEX_DRAWTOOLS_PENS(KALVEX_DT_PEN)
#undef KALVEX_DT_COLOR
#undef KALVEX_DT_BRUSH
#undef KALVEX_DT_PEN
#undef KALVEX_DT_FIELD
#define KALVEX_DT_FONT(name) CFont* Font_##name##_ = nullptr;
    KALVEX_DRAWTOOLS_FONTS(KALVEX_DT_FONT)
#undef KALVEX_DT_FONT
#define KALVEX_DT_ICON(name) Themed<CIcon> Icon_##name##_;
#define KALVEX_DT_ICONSET(name) Themed<CIconSet> IconSet_##name##_;
    KALVEX_DRAWTOOLS_ICONS(KALVEX_DT_ICON)
    KALVEX_DRAWTOOLS_ICONSETS(KALVEX_DT_ICONSET)
#undef KALVEX_DT_ICON
#undef KALVEX_DT_ICONSET

    CImage* rgbImage_ = nullptr;
    CImage* grayImage_ = nullptr;
    CImage* viewImage_ = nullptr;
    CImage* copyImage_ = nullptr;
};

// The theme cache's interface font of the number: 1 Application, 2 to 21 the UI
// fonts in their order, 0 and every other number the system font.
const CFont& GetDrawToolsFont(EFont which);

} // namespace Kalvex
