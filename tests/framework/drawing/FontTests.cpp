/*
 * Tests CFont, the conversions between style flags, traits and native masks, and the functions
 * that choose fonts by theme number, by text key or through the process hook. Copies of a CFont
 * share one reference-counted record until one is changed, so several tests compare records or
 * native fonts for identity. The tests need the DejaVu Sans and DejaVu Serif families installed
 * and Lucida Grande absent. The last test also needs a start without any live process appearance
 * object.
 */
#include <gtest/gtest.h>

#include "framework/drawing/CFont.h"
#include "framework/drawing/CProcessAppearance.h"
#include "platform/graphics/Font.h"

namespace {

using namespace Kalvex;

std::string Text(const CString& s)
{
    return s.GetUTF8String();
}

// Eight style bits map to seven traits, as bit 3 has none. So 0xFF comes down to 0x7F, and 0x7F
// goes back up to 0xF7: a round trip loses bit 3 and nothing else.
TEST(CFont, StyleFlagsAndTraits)
{
    EXPECT_EQ(StyleToTraits(0x01), kTraitBold);
    EXPECT_EQ(StyleToTraits(0x04), kTraitUnderline);
    EXPECT_EQ(StyleToTraits(0x08), 0); // bit 3 has no trait
    EXPECT_EQ(StyleToTraits(0x10), kTraitOutline);
    EXPECT_EQ(StyleToTraits(0x80), kTraitExtend);
    EXPECT_EQ(StyleToTraits(0xFF), 0x7F);
    EXPECT_EQ(TraitsToStyle(0x7F).Value(), 0xF7u);
    EXPECT_EQ(TraitsToNativeMask(kTraitBold | kTraitItalic), Native::kBoldFontMask | Native::kItalicFontMask);
    EXPECT_EQ(TraitsToNativeMask(kTraitExtend), Native::kExpandedFontMask);
    EXPECT_EQ(TraitsToNativeMask(kTraitCondense), Native::kCondensedFontMask);
    // Underline, outline and shadow have no native font mask and so cannot be found by asking the
    // native font for its traits.
    EXPECT_EQ(TraitsToNativeMask(kTraitUnderline | kTraitOutline | kTraitShadow), 0u);
}

TEST(CFont, DefaultsAreTheSystemFontAtSize12)
{
    CFont f;
    EXPECT_EQ(f.GetSize(), 12);
    EXPECT_EQ(f.Data().themeFont, kNoThemeFont);
    EXPECT_EQ(f.GetNativeFont(), Native::Font::SystemFontOfSize(Native::Font::SystemFontSize()));
    EXPECT_EQ(f.Data().cachedBackground, (RGBColor{65535, 65535, 65535}));
    CFont opaque(kTextOpaque);
    EXPECT_EQ(opaque.Data().cachedTextMode, 17);
}

// An unknown family leaves the native font null and the name empty while the requested size is
// still reported. Callers must test the native font, since size alone does not show that the font
// exists.
TEST(CFont, ByFamilyNeverSubstitutes)
{
    CFont f(CString("DejaVu Sans"), 14, 0x03, kTextTransparent);
    ASSERT_TRUE(f.GetNativeFont());
    EXPECT_EQ(Text(f.GetName()), "DejaVu Sans");
    EXPECT_EQ(f.GetNativeFont()->PointSize(), 14);
    EXPECT_EQ(f.GetNativeFont()->Traits(), Native::kBoldFontMask | Native::kItalicFontMask);
    EXPECT_EQ(f.GetStyle().Value(), 0x03u);
    CFont missing(CString("Lucida Grande"), 12, 0, kTextTransparent);
    EXPECT_EQ(missing.GetNativeFont(), nullptr);
    EXPECT_EQ(Text(missing.GetName()), "");
    EXPECT_EQ(missing.GetSize(), 12);
}

TEST(CFont, DescriptionCodesTheTraits)
{
    CFont plain(CString("DejaVu Sans"), 12, 0, kTextTransparent);
    EXPECT_EQ(Text(plain.GetDescription()), "DejaVu Sans (12, ........)");
    // 0x83 is 0x80 + 0x02 + 0x01. The first two flags fill the first two places and the top one
    // fills the last, with dots for those not set.
    CFont styled(CString("DejaVu Sans"), 9, 0x83, kTextTransparent); // bold, italic, extend
    EXPECT_EQ(Text(styled.GetDescription()), "DejaVu Sans (9, BI.....X)");
}

// Setters that change nothing in effect keep the native font. Style 0x08 maps to no trait, which
// equals the present state, so it is dropped and the style reads 0; likewise 0x01 with 0x08 reads
// back as 0x01.
TEST(CFont, SetSizeAndSetStyle)
{
    CFont f(CString("DejaVu Sans"), 12, 0, kTextTransparent);
    const NativeFont before = f.GetNativeFont();
    f.SetSize(12);
    EXPECT_EQ(f.GetNativeFont(), before);
    f.SetStyle(0x08); // bit 3 alone: no trait
    EXPECT_EQ(f.GetNativeFont(), before);
    EXPECT_EQ(f.GetStyle().Value(), 0u);
    f.SetSize(20);
    EXPECT_EQ(f.GetSize(), 20);
    EXPECT_EQ(f.GetNativeFont()->PointSize(), 20);
    f.SetStyle(0x01 | 0x08);
    EXPECT_EQ(f.GetStyle().Value(), 0x01u);
    EXPECT_EQ(f.GetNativeFont()->Traits(), Native::kBoldFontMask);
    f.SetSize(0); // no font at that size: kept
    EXPECT_EQ(f.GetSize(), 20);
    EXPECT_TRUE(f.GetNativeFont());
    // Built from f but with its own size, style and mode; f must stay at 20, so the shared record
    // is not written through.
    CFont shared(f, 30, 0x02, kTextOpaque);
    EXPECT_EQ(f.GetSize(), 20);
    EXPECT_EQ(shared.GetSize(), 30);
    EXPECT_EQ(shared.GetMode(), kTextOpaque);
}

TEST(CFont, ThemeFonts)
{
    EXPECT_EQ(ThemeFontToNSFont(50), nullptr);
    for (unsigned short none : {9, 99, 110})
        EXPECT_EQ(ThemeFontToNSFont(none), nullptr);
    // ThemeFontToNSFont has nothing for 50, so the constructor falls back to the system font but
    // still remembers the number it was given.
    CFont fallback(50, kTextTransparent);
    EXPECT_EQ(fallback.GetNativeFont(), Native::Font::SystemFontOfSize(Native::Font::SystemFontSize()));
    EXPECT_EQ(fallback.Data().themeFont, 50);
    EXPECT_EQ(fallback.GetSize(), int(Native::Font::SystemFontSize()));
    CFont small(1, kTextTransparent);
    EXPECT_EQ(small.GetSize(), int(Native::Font::SmallSystemFontSize()));
    // The size argument 7 has no influence: a theme font brings its own size.
    EXPECT_TRUE(CFont(2, kTextTransparent).Equals(CFont(2, 7, kTextTransparent)));
    EXPECT_EQ(ThemeFontToNSFont(4)->Traits(), Native::kBoldFontMask);
    EXPECT_EQ(ThemeFontToNSFont(3)->PointSize(), Native::Font::LabelFontSize());
    for (unsigned short some : {0, 5, 7, 100, 101, 104, 105, 106, 107, 108, 109})
        EXPECT_NE(ThemeFontToNSFont(some), nullptr) << some;
}

// With a theme number in the spec, the theme decides the size and the 40 is ignored, though the
// traits are recorded. With a native font the spec is taken as given: the font was made at 17 and
// the stated 18 is reported without remaking it.
TEST(CFont, FromASpec)
{
    CFont themed(CFontSpec(1, 40, kTraitBold, 3), kTextOpaque);
    EXPECT_EQ(themed.Data().themeFont, 1);
    EXPECT_EQ(themed.GetSize(), int(Native::Font::SmallSystemFontSize()));
    EXPECT_EQ(themed.Data().traits, kTraitBold);
    auto native = Native::Font::WithFamily("DejaVu Sans", 0, 17);
    CFont direct(CFontSpec(native, 18, kTraitItalic), kTextTransparent);
    EXPECT_EQ(direct.GetNativeFont(), native);
    EXPECT_EQ(direct.GetSize(), 18);
    EXPECT_EQ(direct.Data().themeFont, kNoThemeFont);
    // A null native font stays null here, unlike an unknown theme number, which gets the system
    // font.
    CFont none(CFontSpec(NativeFont(), 10, 0), kTextTransparent);
    EXPECT_EQ(none.GetNativeFont(), nullptr);
}

// Changing b detaches it, and its new record lacks the cached name. Equality therefore has to
// ignore the name, or b would still differ from a once its colour is restored.
TEST(CFont, CopiesShareAndChangesCopyWithoutTheName)
{
    CFont a(CString("DejaVu Sans"), 12, 0, kTextTransparent);
    CFont b(a);
    EXPECT_EQ(a.RefCount(), 2);
    b.SetForeground(CColor(0x00FF00u));
    EXPECT_EQ(a.RefCount(), 1);
    EXPECT_EQ(a.GetForeground().Value(), 0u);
    // Each 8-bit component widens to 16 bits, so 255 becomes 65535.
    EXPECT_EQ(b.Data().cachedForeground, (RGBColor{0, 65535, 0}));
    EXPECT_EQ(Text(a.Data().name), "DejaVu Sans");
    EXPECT_EQ(Text(b.Data().name), "");
    EXPECT_FALSE(a.Equals(b));
    b.SetForeground(CColor(0u));
    EXPECT_TRUE(a.Equals(b)); // the name plays no part
}

TEST(MakeFrameworkFont, KeysReplaceFamilyAndSize)
{
    CFont base(CString("DejaVu Sans"), 13, 0, kTextTransparent);
    const CString def("$$$/private/Kalvex/Font/Mac/UI/Name=<default>");
    CFont same = MakeFrameworkFont(def, CString("$$$/private/Kalvex/Font/Mac/UI/Size=<default>"), 0, base);
    // With both texts at their default the base record itself comes back, without a copy.
    EXPECT_EQ(same.GetData(), base.GetData());

    // The string table keeps the first text of a key, so each case has keys of its own.
    CFont tiny = MakeFrameworkFont(CString("$$$/private/Kalvex/Font/Mac/Test1/Name=DejaVu Sans"),
                                   CString("$$$/private/Kalvex/Font/Mac/Test1/Size=0"), 0x01, base);
    // Sizes have a floor of 1: both a size of 0 and text that is no number, such as "huge" below,
    // end there.
    EXPECT_EQ(tiny.GetSize(), 1);
    EXPECT_EQ(Text(tiny.GetName()), "DejaVu Sans");
    EXPECT_EQ(tiny.GetStyle().Value(), 0x01u);

    CFont baseSized = MakeFrameworkFont(CString("$$$/private/Kalvex/Font/Mac/Test2/Name=DejaVu Serif"),
                                        CString("$$$/private/Kalvex/Font/Mac/Test2/Size=<default>"), 0, base);
    EXPECT_EQ(baseSized.GetSize(), 13);
    EXPECT_EQ(Text(baseSized.GetName()), "DejaVu Serif");

    CFont larger = MakeFrameworkFont(def, CString("$$$/private/Kalvex/Font/Mac/Test3/Size=14"), 0x02, base);
    EXPECT_EQ(larger.GetSize(), 14);
    EXPECT_EQ(larger.GetNativeFont()->PointSize(), 14);
    EXPECT_EQ(larger.GetStyle().Value(), 0u); // the style counts only with a new name
    EXPECT_EQ(base.GetSize(), 13);

    CFont junk = MakeFrameworkFont(CString("DejaVu Sans"), CString("huge"), 0, base);
    EXPECT_EQ(junk.GetSize(), 1);
}

TEST(CFontMetrics, WithoutAPortAllZero)
{
    CFontMetrics m;
    EXPECT_EQ(m.ascent, 0);
    EXPECT_EQ(m.descent, 0);
    EXPECT_EQ(m.leading, 0);
    EXPECT_EQ(m.widMax, 0);
    CFontMetrics n(m);
    n.leading = 1;
    EXPECT_FALSE(m.Equals(n));
    n = m;
    EXPECT_TRUE(m.Equals(n));
}

// Its answers of 1 all differ from the 2, 0 and 0 given without a process, so each check shows who
// answered.
class TestProcess : public CProcessAppearance {
public:
    int GetColorTheme() const override { return 1; }
    int GetHighlightColor() const override { return 1; }
    int GetFontTheme() const override { return 1; }
    void MakeFont(EFont which, CFont& font) override
    {
        last = which;
        font.SetSize(font.GetSize() + 1);
    }
    EFont last = kFontSystem;
};

class PlainProcess : public CProcessAppearance {};

// An appearance object is in force from its construction to the end of its scope, which is why
// each one has a block of its own. PlainProcess overrides nothing and shows that the defaults of
// the base class match the answers without an object.
TEST(ProcessAppearance, AnswersAsAPlainProcessWithoutOne)
{
    // An object left alive by an earlier test would make the checks below meaningless, so the test
    // stops here.
    ASSERT_EQ(CProcessAppearance::Get(), nullptr);
    EXPECT_EQ(GetProcessColorTheme(), 2);
    EXPECT_EQ(GetProcessHighlightColor(), 0);
    EXPECT_EQ(GetProcessFontTheme(), 0);
    CFont f(CString("DejaVu Sans"), 12, 0, kTextTransparent);
    MakeProcessFont(kFontUI, f);
    EXPECT_EQ(f.GetSize(), 12);
    {
        PlainProcess plain;
        EXPECT_EQ(GetProcessColorTheme(), 2);
        EXPECT_EQ(GetProcessFontTheme(), 0);
    }
    {
        TestProcess process;
        EXPECT_EQ(GetProcessColorTheme(), 1);
        EXPECT_EQ(GetProcessHighlightColor(), 1);
        EXPECT_EQ(GetProcessFontTheme(), 1);
        MakeProcessFont(kFontUISmallBold, f);
        EXPECT_EQ(process.last, kFontUISmallBold);
        EXPECT_EQ(f.GetSize(), 13);
    }
    EXPECT_EQ(CProcessAppearance::Get(), nullptr);
}

} // namespace
