// The theme's brushes, pens and interface fonts. Brushes and pens ask for their
// colour entries, so those are made for the current theme first; a few entries
// share the record of another entry.
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CProcessAppearance.h"
#include "framework/foundation/LocaleText.h"

namespace Kalvex {

namespace {

// One texture shared by the Invert50 brush and pen, so both lay down the same pattern. Being a
// local static, it is built on first use and not at program start, which keeps it clear of the
// order in which other files' globals are set up. Exactly half of its 64 bits are set, and
// neighbouring bytes are complements of each other.
const CTexture& HalfTone()
{
    static const CTexture t(0xAA55AA55u, 0xAA55AA55u);
    return t;
}

} // namespace

// Black and white use fixed values instead of colour entries, so they stay the same whatever the
// theme's colours are.
CBrush* CDrawTools::Make_Brush_Black()
{
    return new CBrush(CColor(0x000000), kDrawCopy);
}
CBrush* CDrawTools::Make_Brush_White()
{
    return new CBrush(CColor(0xFFFFFF), kDrawCopy);
}
// Takes no colour, because exclusive-or works on what is already drawn. Painting the same area
// twice brings the earlier pixels back, so a highlight can be removed by drawing it again.
CBrush* CDrawTools::Make_Brush_Invert()
{
    return new CBrush(kDrawXor);
}
CBrush* CDrawTools::Make_Brush_Invert50()
{
    return new CBrush(HalfTone(), kDrawXor);
}

// Takes the brush and its colour as separate arguments because they need not match: TabFaceFront
// is made from Color_TabForeground(). Calling the accessor instead of building a colour here keeps
// the brush in step with the entry that other tools read.
#define KALVEX_COLOR_BRUSH(name, colour)                                                                               \
    CBrush* CDrawTools::Make_Brush_##name()                                                                            \
    {                                                                                                                  \
        return new CBrush(Color_##colour(), kDrawCopy);                                                                \
    }
// Copies another brush entry, so the two agree without naming the colour twice. WindowFace asks
// for Brush_3DFace(), which in turn comes from Color_3DFace(); to give WindowFace a look of its
// own, change its line to a colour brush.
#define KALVEX_SHARED_BRUSH(name, other)                                                                               \
    CBrush* CDrawTools::Make_Brush_##name()                                                                            \
    {                                                                                                                  \
        return new CBrush(Brush_##other());                                                                            \
    }

// A name such as 3DFace starts with a digit and is no identifier alone; it becomes one only when
// pasted behind Make_Brush_ or Color_. In the tab rows, the clicked and unclicked faces take the
// same colour entry, while the clicked labels have entries of their own.
KALVEX_COLOR_BRUSH(3DFace, 3DFace)
KALVEX_COLOR_BRUSH(3DContent, 3DContent)
KALVEX_COLOR_BRUSH(3DWorkspace, 3DWorkspace)
KALVEX_COLOR_BRUSH(3DDark, 3DDark)
KALVEX_COLOR_BRUSH(3DDarkShadow, 3DDarkShadow)
KALVEX_COLOR_BRUSH(3DShadow, 3DShadow)
KALVEX_COLOR_BRUSH(3DHighlight, 3DHighlight)
KALVEX_COLOR_BRUSH(3DLight, 3DLight)
KALVEX_COLOR_BRUSH(3DTextNormal, 3DTextNormal)
KALVEX_COLOR_BRUSH(3DTextInvert, 3DTextInvert)
KALVEX_COLOR_BRUSH(3DTextDisabled, 3DTextDisabled)
KALVEX_COLOR_BRUSH(3DSelect, 3DSelect)
KALVEX_SHARED_BRUSH(WindowFace, 3DFace)
KALVEX_SHARED_BRUSH(WindowContent, 3DContent)
KALVEX_SHARED_BRUSH(Workspace, 3DWorkspace)
KALVEX_COLOR_BRUSH(ActiveBorder, ActiveBorder)
KALVEX_COLOR_BRUSH(DimBorder, DimBorder)
KALVEX_COLOR_BRUSH(TabFaceFront, TabForeground)
KALVEX_COLOR_BRUSH(TabFaceBack, TabBackground)
KALVEX_COLOR_BRUSH(TabFaceFrontClicked, TabForeground)
KALVEX_COLOR_BRUSH(TabFaceBackClicked, TabBackground)
KALVEX_COLOR_BRUSH(TabBorderFront, TabBorderFront)
KALVEX_COLOR_BRUSH(TabBehind, TabBackground)
KALVEX_COLOR_BRUSH(TabLabelFront, TabLabelFront)
KALVEX_COLOR_BRUSH(TabLabelBack, TabLabelBack)
KALVEX_COLOR_BRUSH(TabLabelFrontClicked, TabLabelFrontClicked)
KALVEX_COLOR_BRUSH(TabLabelBackClicked, TabLabelBackClicked)
KALVEX_COLOR_BRUSH(Divider, Divider)

#undef KALVEX_COLOR_BRUSH
#undef KALVEX_SHARED_BRUSH

CPen* CDrawTools::Make_Pen_Black()
{
    return new CPen(CColor(0x000000), 1, -1, kDrawCopy);
}
CPen* CDrawTools::Make_Pen_White()
{
    return new CPen(CColor(0xFFFFFF), 1, -1, kDrawCopy);
}
// Like the Invert brush, this needs no colour: a line drawn a second time in the same place
// removes itself.
CPen* CDrawTools::Make_Pen_Invert()
{
    return new CPen(1, 1, kDrawXor);
}
CPen* CDrawTools::Make_Pen_Invert50()
{
    return new CPen(HalfTone(), 1, 1, kDrawXor);
}

// Gives each coloured pen the same numeric settings as the black and white ones, so these pens
// differ only in colour. A pen that needs other settings has to have a factory written out, as
// WindowFace does.
#define KALVEX_COLOR_PEN(name, colour)                                                                                 \
    CPen* CDrawTools::Make_Pen_##name()                                                                                \
    {                                                                                                                  \
        return new CPen(Color_##colour(), 1, -1, kDrawCopy);                                                           \
    }
// Works as the shared brush macro does, through the other pen's accessor. TabBorderBack, for
// example, follows Pen_TabBorderFront(); the colour list has no TabBorderBack entry, so
// recolouring the front border recolours both.
#define KALVEX_SHARED_PEN(name, other)                                                                                 \
    CPen* CDrawTools::Make_Pen_##name()                                                                                \
    {                                                                                                                  \
        return new CPen(Pen_##other());                                                                                \
    }

KALVEX_COLOR_PEN(3DFace, 3DFace)
KALVEX_COLOR_PEN(3DContent, 3DContent)
KALVEX_COLOR_PEN(3DWorkspace, 3DWorkspace)
KALVEX_COLOR_PEN(3DDark, 3DDark)
KALVEX_COLOR_PEN(3DDarkShadow, 3DDarkShadow)
KALVEX_COLOR_PEN(3DShadow, 3DShadow)
KALVEX_COLOR_PEN(3DHighlight, 3DHighlight)
KALVEX_COLOR_PEN(3DLight, 3DLight)
KALVEX_COLOR_PEN(3DTextNormal, 3DTextNormal)
KALVEX_COLOR_PEN(3DTextInvert, 3DTextInvert)
KALVEX_COLOR_PEN(3DTextDisabled, 3DTextDisabled)
KALVEX_COLOR_PEN(3DSelect, 3DSelect)

// The native window background colour, as a theme pen.
CPen* CDrawTools::Make_Pen_WindowFace()
{
    // This pen reads no colour entry. The WindowFace brush does, by way of 3DFace, so a change to
    // that entry reaches the brush and leaves this pen alone.
    return new CPen(kDrawThemed, 5, 0, 1, -1, kDrawCopy);
}

KALVEX_SHARED_PEN(WindowContent, 3DContent)
KALVEX_SHARED_PEN(Workspace, 3DWorkspace)
KALVEX_COLOR_PEN(ActiveBorder, ActiveBorder)
KALVEX_COLOR_PEN(DimBorder, DimBorder)
KALVEX_COLOR_PEN(TabBorderFront, TabBorderFront)
KALVEX_SHARED_PEN(TabBorderBack, TabBorderFront)
KALVEX_SHARED_PEN(TabBorderLight, 3DLight)
KALVEX_SHARED_PEN(TabBorderShadow, 3DShadow)
KALVEX_SHARED_PEN(TabBodyLight, 3DLight)
KALVEX_SHARED_PEN(TabBodyShadow, 3DLight)

#undef KALVEX_COLOR_PEN
#undef KALVEX_SHARED_PEN

namespace {

// For the group UISmall this gives "$$$/private/Kalvex/Font/Mac/UISmall/Name=<default>". The
// ending must stay spelled exactly as MakeFrameworkFont compares it, since that is how it tells
// that no font name was supplied. The temporary string lives until the CString has been
// constructed, so the c_str() pointer is valid for the call.
CString NameKey(const char* group)
{
    return CString((std::string("$$$/private/Kalvex/Font/Mac/") + group + "/Name=<default>").c_str());
}

// Keys belong to a group and not to a single font: UISmall, UISmallBold, UISmallItalic and
// UISmallBoldItalic all read this one size, so a value given for the group changes the four
// together.
CString SizeKey(const char* group)
{
    return CString((std::string("$$$/private/Kalvex/Font/Mac/") + group + "/Size=<default>").c_str());
}

// Settles an interface font in three steps: the group's keys are applied over base, the result is
// registered under its process font number, and a heap copy becomes the entry. The copy is taken
// last, so the entry is the font as MakeProcessFont leaves it. The caller owns the returned
// object.
CFont* Finish(EFont which, const char* group, unsigned int style, const CFont& base)
{
    CFont font = MakeFrameworkFont(NameKey(group), SizeKey(group), CFlags<unsigned int>(style), base);
    MakeProcessFont(which, font);
    return new CFont(font);
}

// The small and micro groups ask for 10 and 9 points, raised for the interface
// language; a font description naming a theme font takes that font's own size, so only the
// size keys change them in practice.
CFont* Interface(EFont which, const char* group, unsigned short themeFont, unsigned int style, int size = 0)
{
    // Zero means that no minimum was asked for, and it skips the language adjustment; only
    // positive sizes such as 10 or 9 are passed to AdjustMinFontSize.
    const short points = static_cast<short>(size > 0 ? AdjustMinFontSize(size) : 0);
    // The style is used as font traits without conversion. That holds for the values 0 to 3 passed
    // below, because StyleToTraits leaves the lowest three bits where they are; a style with
    // higher bits would have to be converted first.
    const CFont base(CFontSpec(themeFont, points, static_cast<short>(style), -1), kTextTransparent);
    // The style is passed again beside base because MakeFrameworkFont needs it when a key names a
    // family: it then builds a new font and takes only the size from base.
    return Finish(which, group, style, base);
}

} // namespace

// Theme fonts 0 and 5, used here and for Application, both resolve to the system font at its
// normal size. The two entries start out alike and part only through their key groups and process
// font numbers. The cast gives the constructor an exact unsigned short, where a bare 0 would be an
// int.
CFont* CDrawTools::Make_Font_System()
{
    return Finish(kFontSystem, "System", 0, CFont(static_cast<unsigned short>(0), kTextTransparent));
}
CFont* CDrawTools::Make_Font_Application()
{
    return Finish(kFontApplication, "Application", 0, CFont(static_cast<unsigned short>(5), kTextTransparent));
}

// The size is optional: with four arguments, ##__VA_ARGS__ also removes the comma before it, and
// Interface falls back to 0. UISmallBold becomes Interface(kFontUISmallBold, "UISmall", 2, 1, 10),
// so a new name also needs its kFont constant.
#define KALVEX_UI_FONT(name, group, theme, style, ...)                                                                 \
    CFont* CDrawTools::Make_Font_##name()                                                                              \
    {                                                                                                                  \
        return Interface(kFont##name, #group, theme, style, ##__VA_ARGS__);                                            \
    }

// The last columns are theme font, style and an optional minimum size. Bold rows select a bold
// theme font as well as style bit 1: 4 in place of 0 at the normal size, 2 in place of 1 at the
// small size. UILarge has the same values as UI, so only its own keys can set it apart.
KALVEX_UI_FONT(UI, UI, 0, 0)
KALVEX_UI_FONT(UIBold, UI, 4, 1)
KALVEX_UI_FONT(UIItalic, UI, 0, 2)
KALVEX_UI_FONT(UIBoldItalic, UI, 4, 3)
KALVEX_UI_FONT(UILarge, UILarge, 0, 0)
KALVEX_UI_FONT(UILargeBold, UILarge, 4, 1)
KALVEX_UI_FONT(UILargeItalic, UILarge, 0, 2)
KALVEX_UI_FONT(UILargeBoldItalic, UILarge, 4, 3)
KALVEX_UI_FONT(UIMedium, UIMedium, 1, 0)
KALVEX_UI_FONT(UIMediumBold, UIMedium, 2, 1)
KALVEX_UI_FONT(UIMediumItalic, UIMedium, 1, 2)
KALVEX_UI_FONT(UIMediumBoldItalic, UIMedium, 2, 3)
KALVEX_UI_FONT(UISmall, UISmall, 1, 0, 10)
KALVEX_UI_FONT(UISmallBold, UISmall, 2, 1, 10)
KALVEX_UI_FONT(UISmallItalic, UISmall, 1, 2, 10)
KALVEX_UI_FONT(UISmallBoldItalic, UISmall, 2, 3, 10)
KALVEX_UI_FONT(UIMicro, UIMicro, 1, 0, 9)
KALVEX_UI_FONT(UIMicroBold, UIMicro, 2, 1, 9)
KALVEX_UI_FONT(UIMicroItalic, UIMicro, 1, 2, 9)
KALVEX_UI_FONT(UIMicroBoldItalic, UIMicro, 2, 3, 9)

#undef KALVEX_UI_FONT

} // namespace Kalvex
