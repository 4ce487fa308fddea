// The theme's colours: one value per colour theme 0 to 3 and one for every other
// number a process might report.
#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CProcessAppearance.h"

namespace Kalvex {

namespace {

// Returns a newly allocated colour that the caller owns; by way of the factories that is the cache
// entry, which deletes it when it is replaced. The theme is read here again, apart from the
// reading Request took for its stamp, so the two agree only while the theme stays put during the
// call.
CColor* ByTheme(std::uint32_t t0, std::uint32_t t1, std::uint32_t t2, std::uint32_t t3, std::uint32_t other)
{
    switch (GetProcessColorTheme()) {
    case 0:
        return new CColor(t0);
    case 1:
        return new CColor(t1);
    case 2:
        return new CColor(t2);
    case 3:
        return new CColor(t3);
    // Any number outside 0 to 3 ends here, so a factory always has a colour to return and Request
    // can dereference it.
    default:
        return new CColor(other);
    }
}

} // namespace

// The values stand in theme order 0, 1, 2, 3, then the fallback. A name may begin with a digit, as
// 3DFace does, because it is pasted onto Make_Color_ to form the identifier. The names must also
// be in KALVEX_DRAWTOOLS_COLORS, which declares the factories: a definition without a list entry
// does not compile, and a list entry without a definition does not link.
#define KALVEX_THEME_COLOR(name, t0, t1, t2, t3, other)                                                                \
    CColor* CDrawTools::Make_Color_##name()                                                                            \
    {                                                                                                                  \
        return ByTheme(t0, t1, t2, t3, other);                                                                         \
    }
// The value ignores the theme, but the entry is still a themed one. After a theme change the next
// request makes a new object with the same value and deletes the old, so references to these
// colours go stale like the others.
#define KALVEX_FIXED_COLOR(name, v)                                                                                    \
    CColor* CDrawTools::Make_Color_##name()                                                                            \
    {                                                                                                                  \
        return new CColor(v);                                                                                          \
    }

// For example, 3DFace is 0x535353 under theme 2, and 0xDDDDDD under a theme number such as 7.
KALVEX_THEME_COLOR(3DFace, 0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232, 0xDDDDDD)
KALVEX_THEME_COLOR(3DContent, 0xE8E8E8, 0xB0B0B0, 0x4D4D4D, 0x2B2B2B, 0xFFFFFF)
KALVEX_FIXED_COLOR(3DWorkspace, 0xAAAAAA)
KALVEX_FIXED_COLOR(3DDark, 0x000000)
KALVEX_FIXED_COLOR(3DDarkShadow, 0x555555)
KALVEX_FIXED_COLOR(3DShadow, 0x888888)

CColor* CDrawTools::Make_Color_3DHighlight()
{
    // The highlight setting picks the row and the theme picks the column: under theme 2, setting 1
    // gives 0x50667C and any other setting 0x333333. Both rows end in 0xEEEEEE, so outside themes
    // 0 to 3 the setting makes no difference.
    if (GetProcessHighlightColor() == 1)
        return ByTheme(0xB3CBE7, 0x8AA3C1, 0x50667C, 0x314960, 0xEEEEEE);
    return ByTheme(0xBFBFBF, 0x8F8F8F, 0x333333, 0x474747, 0xEEEEEE);
}

KALVEX_FIXED_COLOR(3DLight, 0xFFFFFF)
KALVEX_THEME_COLOR(3DTextNormal, 0x545454, 0x383838, 0xD6D6D6, 0xADADAD, 0x000000)
KALVEX_FIXED_COLOR(3DTextInvert, 0xFFFFFF)
KALVEX_THEME_COLOR(3DTextDisabled, 0xA8A8A8, 0x808080, 0x878787, 0x737373, 0x777777)
KALVEX_THEME_COLOR(3DSelect, 0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF5075D4)
KALVEX_THEME_COLOR(TextSelectedBackground, 0xB1CCEE, 0xB7D3EA, 0x3A7AB8, 0x2871AF, 0xFF0000)

CColor* CDrawTools::Make_Color_ActiveBorder()
{
    // Goes through the accessor, not the factory, so the divider entry is first brought up to the
    // current theme and then copied; under theme 1 both are 0x999999. The copy is needed because
    // each entry deletes its own object, and a shared pointer would be deleted twice. The
    // divider's factory must not request this colour in turn, or the two would call each other
    // without end.
    return new CColor(Color_Divider());
}

KALVEX_FIXED_COLOR(DimBorder, 0xFFB9B9B9)
KALVEX_THEME_COLOR(TabLabelFront, 0x4B4B4B, 0x424242, 0xF0F0F0, 0xE1E1E1, 0xFF0000)
KALVEX_THEME_COLOR(TabLabelBack, 0x4B4B4B, 0x424242, 0xA0A0A0, 0xE1E1E1, 0xFF0000)

CColor* CDrawTools::Make_Color_TabLabelFrontClicked()
{
    // Copied from the unclicked entry so that the two follow each other, even where a derived
    // class overrides the factory of TabLabelFront.
    return new CColor(Color_TabLabelFront());
}
CColor* CDrawTools::Make_Color_TabLabelBackClicked()
{
    // The back label differs from the front one only under theme 2, where this copy is 0xA0A0A0
    // and the front's 0xF0F0F0.
    return new CColor(Color_TabLabelBack());
}

// The themed rows from here down share the fallback 0xFF0000. That is why SliderKnobFill and
// ComboItemRollover use the themed form although their values for themes 0 to 3 are equal: the
// fixed form would lose the separate fallback. ButtonFocus, RadioCheckFocusBorder and
// DropDownFocusBorder repeat the four theme values of 3DSelect as literals, so a change to one
// does not reach the others and has to be made in each to keep them alike.
KALVEX_THEME_COLOR(TabBorderFront, 0xCCCCCC, 0x949494, 0x383838, 0x212121, 0xFF0000)
KALVEX_THEME_COLOR(TabBackground, 0xE3E3E3, 0xABABAB, 0x424242, 0x262626, 0xFF0000)
KALVEX_THEME_COLOR(TabForeground, 0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232, 0xFF0000)
KALVEX_THEME_COLOR(ButtonNormal, 0xADADAD, 0x878787, 0x7D7D7D, 0x7D7D7D, 0xFF0000)
KALVEX_THEME_COLOR(ButtonPressed, 0xADADAD, 0x878787, 0x7D7D7D, 0x7D7D7D, 0xFF0000)
KALVEX_THEME_COLOR(ButtonOKNormal, 0x4B4B4B, 0x4B4B4B, 0xE1E1E1, 0xE1E1E1, 0xFF0000)
KALVEX_THEME_COLOR(ButtonOKPressed, 0x4B4B4B, 0x4B4B4B, 0xE1E1E1, 0xE1E1E1, 0xFF0000)
KALVEX_THEME_COLOR(ButtonHover, 0xE6E6E6, 0xADADAD, 0x9E9E9E, 0x3D3D3D, 0xFF0000)
KALVEX_THEME_COLOR(ButtonFocus, 0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF0000)
KALVEX_THEME_COLOR(ButtonDisabled, 0xE0E0E0, 0xADADAD, 0x5E5E5E, 0x474747, 0xFF0000)
KALVEX_THEME_COLOR(ButtonText, 0x292929, 0x0F0F0F, 0xF0F0F0, 0xE1E1E1, 0xFF0000)
KALVEX_THEME_COLOR(ButtonTextPressed, 0xFAFAFA, 0xDCDCDC, 0x323232, 0x323232, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckFill, 0xFCFCFC, 0xD1D1D1, 0x454545, 0x323232, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckBorder, 0xB1B1B1, 0x9D9D9D, 0x808080, 0x707070, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckPressFill, 0x303030, 0x404040, 0x383838, 0x242424, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckPressBorder, 0x303030, 0x404040, 0x727272, 0x666666, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckDisabledFill, 0xF0F0F0, 0xB8B8B8, 0x4D4D4D, 0x323232, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckDisabledBorder, 0xB5B5B5, 0x858585, 0x6F6F6F, 0x707070, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckONFill, 0x6C6C6C, 0x535353, 0xB3B3B3, 0xCCCCCC, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckONFillPressed, 0x303030, 0x404040, 0x878787, 0x707070, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckONFillDisabled, 0xB5B5B5, 0x858585, 0x707070, 0x707070, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckDotCheckFill, 0xFFFFFF, 0xFFFFFF, 0x3F3F3F, 0x323232, 0xFF0000)
KALVEX_THEME_COLOR(RadioCheckFocusBorder, 0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF0000)
KALVEX_THEME_COLOR(DropDownFill, 0xFCFCFC, 0xD1D1D1, 0x454545, 0x292929, 0xFF0000)
KALVEX_THEME_COLOR(DropDownBorder, 0xCCCCCC, 0x949494, 0x666666, 0x474747, 0xFF0000)
KALVEX_THEME_COLOR(DropDownPressFill, 0xBFBFBF, 0x808080, 0x363636, 0x1F1F1F, 0xFF0000)
KALVEX_THEME_COLOR(DropDownPressBorder, 0xB3B3B3, 0x7A7A7A, 0x636363, 0x3E3E3E, 0xFF0000)
KALVEX_THEME_COLOR(DropDownDisabledFill, 0xFAFAFA, 0xBDBDBD, 0x4D4D4D, 0x292929, 0xFF0000)
KALVEX_THEME_COLOR(DropDownDisabledBorder, 0xE0E0E0, 0x9E9E9E, 0x5E5E5E, 0x474747, 0xFF0000)
KALVEX_THEME_COLOR(DropDownArrow, 0x787878, 0x616161, 0xCCCCCC, 0xCCCCCC, 0xFF0000)
KALVEX_THEME_COLOR(DropDownFocusBorder, 0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF0000)
KALVEX_THEME_COLOR(ComboItemRollover, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xEEEEEE, 0xFF0000)
KALVEX_THEME_COLOR(SliderBackground, 0xCCCCCC, 0x8F8F8F, 0x757575, 0x575757, 0xFF0000)
KALVEX_THEME_COLOR(SliderKnobFill, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xFF0000)
KALVEX_THEME_COLOR(SliderKnobFillRollover, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xFF0000)
KALVEX_THEME_COLOR(SliderKnobFillPressed, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xFF0000)
KALVEX_THEME_COLOR(SliderKnobOuterStroke, 0xA4A4A4, 0xA4A4A4, 0x212121, 0x212121, 0xFF0000)
KALVEX_THEME_COLOR(Divider, 0xD9D9D9, 0x999999, 0x3E3E3E, 0x262626, 0xFF0000)
KALVEX_THEME_COLOR(EditTextBorder, 0xADADAD, 0x808080, 0x7A7A7A, 0x666666, 0xFF0000)
KALVEX_THEME_COLOR(EditTextBorderDisabled, 0xDEDEDE, 0xADADAD, 0x666666, 0x3E3E3E, 0xFF0000)
KALVEX_THEME_COLOR(AnglePicker, 0x787878, 0x787878, 0xCCCCCC, 0xADADAD, 0xFF0000)
KALVEX_THEME_COLOR(ScrollBarBackground, 0xF2F2F2, 0xBABABA, 0x4A4A4A, 0x262626, 0xFF0000)
KALVEX_THEME_COLOR(ScrollBarBackgroundDisabled, 0xF2F2F2, 0xBABABA, 0x505050, 0x2C2C2C, 0xFF0000)
KALVEX_THEME_COLOR(ScrollBarKnob, 0xCCCCCC, 0x949494, 0x696969, 0x3E3E3E, 0xFF0000)
KALVEX_THEME_COLOR(ScrollBarArrow, 0x787878, 0x787878, 0xCCCCCC, 0xA1A1A1, 0xFF0000)
KALVEX_THEME_COLOR(ScrollBarButtonPressed, 0xBFBFBF, 0xA1A1A1, 0x3B3B3B, 0x1A1A1A, 0xFF0000)

#undef KALVEX_THEME_COLOR
#undef KALVEX_FIXED_COLOR

} // namespace Kalvex
