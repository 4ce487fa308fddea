/*
 * Keeps the drawing objects of the interface in one shared service and hands them out by
 * reference. A generated accessor passes its entry and its virtual factory to Request, which
 * compares the entry's stamp with the current colour theme, or to RequestOnce for fonts, which
 * ignores the theme. The cache owns what the factories return and deletes it on replacement or in
 * its destructor. The offscreen images take another path: DisplayImage makes, grows and re-aims
 * them for each request.
 */
#include "framework/drawing/CDrawTools.h"

#include <algorithm>

#include "framework/drawing/CProcessAppearance.h"
#include "framework/foundation/CService.h"
#include "framework/pixels/CIcon.h"
#include "framework/pixels/CIconSet.h"
#include "framework/pixels/CImagePort.h"

namespace Kalvex {

namespace {

// Get and Reset both go through this one holder. As a function static it is made at the first
// call, so it does not depend on the order in which other files' globals are set up.
CServiceT<CDrawTools>& Holder()
{
    static CServiceT<CDrawTools> holder;
    return holder;
}

template <typename T>
void Destroy(T*& p)
{
    // The owner's pointer is cleared before the delete, so code run by the destructor finds null
    // there and not a half-destroyed object.
    T* doomed = p;
    p = nullptr;
    delete doomed;
}

} // namespace

CDrawTools::CDrawTools() = default;

// The entries are raw pointers, so nothing else frees them. The groups go in the reverse of their
// declaration order, images first and colours last. The deletes need the full icon, icon set and
// image types, which the header only forward-declares.
CDrawTools::~CDrawTools()
{
    Destroy(rgbImage_);
    Destroy(grayImage_);
    Destroy(viewImage_);
    Destroy(copyImage_);
    // The entries from the last back to the first.
    {
        CIconSet** sets[] = {
#define KALVEX_DT_ADDR(name) &IconSet_##name##_.value,
            KALVEX_DRAWTOOLS_ICONSETS(KALVEX_DT_ADDR)
#undef KALVEX_DT_ADDR
        };
        // The array holds addresses of the members, so **it is the member pointer itself and
        // Destroy can null it.
        for (auto it = std::rbegin(sets); it != std::rend(sets); ++it)
            Destroy(**it);
        CIcon** icons[] = {
#define KALVEX_DT_ADDR(name) &Icon_##name##_.value,
            KALVEX_DRAWTOOLS_ICONS(KALVEX_DT_ADDR)
#undef KALVEX_DT_ADDR
        };
        for (auto it = std::rbegin(icons); it != std::rend(icons); ++it)
            Destroy(**it);
        CFont** fonts[] = {
#define KALVEX_DT_ADDR(name) &Font_##name##_,
            KALVEX_DRAWTOOLS_FONTS(KALVEX_DT_ADDR)
#undef KALVEX_DT_ADDR
        };
        for (auto it = std::rbegin(fonts); it != std::rend(fonts); ++it)
            Destroy(**it);
        CPen** pens[] = {
#define KALVEX_DT_ADDR(name) &Pen_##name##_.value,
            KALVEX_DRAWTOOLS_PENS(KALVEX_DT_ADDR)
#undef KALVEX_DT_ADDR
        };
        for (auto it = std::rbegin(pens); it != std::rend(pens); ++it)
            Destroy(**it);
        CBrush** brushes[] = {
#define KALVEX_DT_ADDR(name) &Brush_##name##_.value,
            KALVEX_DRAWTOOLS_BRUSHES(KALVEX_DT_ADDR)
#undef KALVEX_DT_ADDR
        };
        for (auto it = std::rbegin(brushes); it != std::rend(brushes); ++it)
            Destroy(**it);
        CColor** colors[] = {
#define KALVEX_DT_ADDR(name) &Color_##name##_.value,
            KALVEX_DRAWTOOLS_COLORS(KALVEX_DT_ADDR)
#undef KALVEX_DT_ADDR
        };
        for (auto it = std::rbegin(colors); it != std::rend(colors); ++it)
            Destroy(**it);
    }
}

CDrawTools* CDrawTools::Get(bool create)
{
    return Holder().Get(create);
}

void CDrawTools::Reset()
{
    Holder().Reset();
}

// A reference returned here is good only until a request for the same entry under another theme,
// which deletes the object. Callers should ask again and not store it.
template <typename T>
T& CDrawTools::Request(Themed<T>& entry, T* (CDrawTools::*make)())
{
    const std::int32_t theme = GetProcessColorTheme();
    // The value is tested first because an empty entry already carries stamp 2, which would
    // otherwise match theme 2.
    if (entry.value && entry.stamp == theme)
        return *entry.value;
    // Called through a member pointer, the virtual factory still resolves to a derived class's
    // override. It may itself request other entries.
    T* made = (this->*make)();
    // The comparison covers a factory that returns the object already held, which must not be
    // deleted and then stored.
    if (entry.value && entry.value != made)
        Destroy(entry.value);
    entry.value = made;
    entry.stamp = theme;
    return *made;
}

// With no stamp to compare, a font stays the same object for the life of the cache.
template <typename T>
T& CDrawTools::RequestOnce(T*& entry, T* (CDrawTools::*make)())
{
    if (entry)
        return *entry;
    T* made = (this->*make)();
    entry = made;
    return *made;
}

// The list macros supply the name, and pasting forms the accessor, the field with its trailing
// underscore and the factory, so the three must keep matching spellings.
#define KALVEX_DT_THEMED(Family, Type, name)                                                                           \
    Type& CDrawTools::Family##_##name()                                                                                \
    {                                                                                                                  \
        return Request(Family##_##name##_, &CDrawTools::Make_##Family##_##name);                                       \
    }
#define KALVEX_DT_COLOR(name) KALVEX_DT_THEMED(Color, CColor, name)
#define KALVEX_DT_BRUSH(name) KALVEX_DT_THEMED(Brush, CBrush, name)
#define KALVEX_DT_PEN(name) KALVEX_DT_THEMED(Pen, CPen, name)
#define KALVEX_DT_ICON(name) KALVEX_DT_THEMED(Icon, CIcon, name)
#define KALVEX_DT_ICONSET(name) KALVEX_DT_THEMED(IconSet, CIconSet, name)
KALVEX_DRAWTOOLS_COLORS(KALVEX_DT_COLOR)
KALVEX_DRAWTOOLS_BRUSHES(KALVEX_DT_BRUSH)
KALVEX_DRAWTOOLS_PENS(KALVEX_DT_PEN)
KALVEX_DRAWTOOLS_ICONS(KALVEX_DT_ICON)
KALVEX_DRAWTOOLS_ICONSETS(KALVEX_DT_ICONSET)
#undef KALVEX_DT_ICON
#undef KALVEX_DT_ICONSET
#undef KALVEX_DT_COLOR
#undef KALVEX_DT_BRUSH
#undef KALVEX_DT_PEN
#undef KALVEX_DT_THEMED
#define KALVEX_DT_FONT(name)                                                                                           \
    CFont& CDrawTools::Font_##name()                                                                                   \
    {                                                                                                                  \
        return RequestOnce(Font_##name##_, &CDrawTools::Make_Font_##name);                                             \
    }
KALVEX_DRAWTOOLS_FONTS(KALVEX_DT_FONT)
#undef KALVEX_DT_FONT

CImage* CDrawTools::DisplayImage(CImage*& field, std::int32_t format, int pixBits, const CRectL& r)
{
    // A rectangle 200 wide and 50 high asks for 204 by 128: 200 + 4 passes the minimum, 54 does
    // not.
    const std::int32_t w = std::max<std::int32_t>(r.right - r.left + 4, 128);
    const std::int32_t h = std::max<std::int32_t>(r.bottom - r.top + 4, 128);
    if (!field) {
        field = new CImage(format, pixBits, w, h);
    } else {
        CRectL bounds;
        field->GetBounds(bounds);
        const std::int32_t cw = bounds.right - bounds.left, ch = bounds.bottom - bounds.top;
        // Each direction keeps the larger of old and new, so a 204 by 128 image asked for 104 by
        // 300 becomes 204 by 300.
        if (w > cw || h > ch)
            field->SetBounds(CRectL(r.left, r.top, r.left + std::max(w, cw), r.top + std::max(h, ch)));
    }
    // Done on every call, including when the size already fits. Two requests to the same field
    // return the same image, so the later one moves the origin and clip under the earlier caller.
    field->SetOrigin(CPointL(r.left, r.top));
    field->SetClipRegion(CRegion(r));
    return field;
}

CImage* CDrawTools::RGBDisplayImage(const CRectL& r)
{
    return DisplayImage(rgbImage_, kImageFormatRGB, 32, r);
}
CImage* CDrawTools::GrayDisplayImage(const CRectL& r)
{
    return DisplayImage(grayImage_, kImageFormatGray, 8, r);
}
// Same format and depth as the RGB image but a separate field, so using one leaves the other's
// origin, clip and pixels alone.
CImage* CDrawTools::ViewDisplayImage(const CRectL& r)
{
    return DisplayImage(viewImage_, kImageFormatRGB, 32, r);
}
CImage* CDrawTools::CopyDisplayImage(const CRectL& r)
{
    return DisplayImage(copyImage_, kImageFormatRGB, 32, r);
}

const CFont& GetDrawToolsFont(EFont which)
{
    CDrawTools& t = *CDrawTools::Get(true);
    // The cases are generated from the same list as the accessors, so a font added there needs a
    // matching kFont enumerator to compile.
    switch (which) {
#define KALVEX_DT_FONT(name)                                                                                           \
    case kFont##name:                                                                                                  \
        return t.Font_##name();
        KALVEX_DRAWTOOLS_FONTS(KALVEX_DT_FONT)
#undef KALVEX_DT_FONT
    default:
        return t.Font_System();
    }
}

} // namespace Kalvex
