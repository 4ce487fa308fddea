/*
 * Exercises the CDrawTools cache of colours, brushes, pens, fonts, icons and display images
 * through its accessors. Most tests put a process appearance object in place, ask for an entry,
 * change the theme and ask again, so that a kept entry can be told from a remade one. Subclasses
 * override the factories and loaders to count, fail or record calls, while the accessors under
 * test stay those of CDrawTools. Colours are compared with literal values, so a change to a colour
 * table has to be matched here. Tests without a process object run under theme 2, the answer given
 * when there is none.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "framework/drawing/CDrawTools.h"
#include "framework/drawing/CProcessAppearance.h"
#include "framework/pixels/CImagePort.h"
#include "platform/graphics/Font.h"

namespace Kalvex {
namespace {

// Supplies the theme and highlight answers while it is alive. The fields are public so that a test
// can switch the theme between two requests; nothing is announced to the tools, which have to
// notice the new number on the next request.
class ThemeProcess : public CProcessAppearance {
public:
    int GetColorTheme() const override { return theme; }
    int GetHighlightColor() const override { return highlight; }
    int theme = 2;
    int highlight = 0;
};

// Counts factory calls and can be told to fail.
class CountingTools : public CDrawTools {
public:
    CColor* Make_Color_3DFace() override
    {
        // Counted before the throw, so a failed attempt shows in the count as well.
        // FailingFactoryKeepsTheOldValueAndTriesAgain relies on this when it expects 2 after one
        // success and one failure.
        ++faceMade;
        if (failFace)
            throw std::runtime_error("no colour");
        // The base factory still makes the value, so the tests check real colours and not ones
        // invented here.
        return CDrawTools::Make_Color_3DFace();
    }
    CColor* Make_Color_Divider() override
    {
        // Shows whether a request for another entry, such as Color_ActiveBorder, went through the
        // divider entry or was answered without it.
        ++dividerMade;
        return CDrawTools::Make_Color_Divider();
    }
    CBrush* Make_Brush_3DFace() override
    {
        // Counted apart from the colour, because one request for the window face brush makes both
        // a brush and the colour under it.
        ++faceBrushMade;
        return CDrawTools::Make_Brush_3DFace();
    }
    int faceMade = 0, dividerMade = 0, faceBrushMade = 0;
    bool failFace = false;
};

// The call count is what proves caching: equal colours alone could also come from an entry made
// anew on each request. Theme 0 gives one call, the switch to theme 2 gives the second, and the
// repeat under theme 2 adds none.
TEST(DrawToolsCache, ThemedEntryIsHeldUntilTheThemeChanges)
{
    ThemeProcess process;
    process.theme = 0;
    CountingTools tools;
    CColor& first = tools.Color_3DFace();
    EXPECT_EQ(first.Value(), 0xF0F0F0u);
    // Compares addresses, so the accessor must hand out the very same object. The reference is not
    // used after the theme changes, when the entry is made again.
    EXPECT_EQ(&tools.Color_3DFace(), &first);
    EXPECT_EQ(tools.faceMade, 1);
    process.theme = 2;
    EXPECT_EQ(tools.Color_3DFace().Value(), 0x535353u);
    EXPECT_EQ(tools.faceMade, 2);
    tools.Color_3DFace();
    EXPECT_EQ(tools.faceMade, 2);
}

// A check of the stamp alone would take the never-made entry for a current one, since both numbers
// are 2. The cache therefore has to look at whether a value is present as well as at the stamp.
TEST(DrawToolsCache, EmptyEntryIsMadeAlthoughItsStampMatches)
{
    ThemeProcess process; // theme 2, the constructor's stamp
    CountingTools tools;
    EXPECT_EQ(tools.Color_3DFace().Value(), 0x535353u);
    EXPECT_EQ(tools.faceMade, 1);
}

// Pins the order inside the cache: the factory must finish before the old value is dropped or the
// stamp moves. The calls run as theme 1 made (1), theme 3 throws (2), theme 1 answered from the
// cache (still 2), theme 3 made (3).
TEST(DrawToolsCache, FailingFactoryKeepsTheOldValueAndTriesAgain)
{
    ThemeProcess process;
    process.theme = 1;
    CountingTools tools;
    CColor* old = &tools.Color_3DFace();
    process.theme = 3;
    tools.failFace = true;
    EXPECT_THROW(tools.Color_3DFace(), std::runtime_error);
    process.theme = 1; // the old stamp still holds
    // The same address and an unchanged count together show that the failed attempt neither
    // replaced the colour nor marked it as theme 3.
    EXPECT_EQ(&tools.Color_3DFace(), old);
    EXPECT_EQ(tools.faceMade, 2);
    process.theme = 3;
    tools.failFace = false;
    EXPECT_EQ(tools.Color_3DFace().Value(), 0x323232u);
    EXPECT_EQ(tools.faceMade, 3);
}

// The theme stays at 2 throughout, so the stamp cannot cause the second attempt; only the entry
// still being empty can. A half-finished entry left by the throw would break the last request.
TEST(DrawToolsCache, FailureOnAnEmptyEntryLeavesItEmpty)
{
    ThemeProcess process;
    CountingTools tools;
    tools.failFace = true;
    EXPECT_THROW(tools.Color_3DFace(), std::runtime_error);
    tools.failFace = false;
    EXPECT_EQ(tools.Color_3DFace().Value(), 0x535353u);
}

// Brush_WindowFace takes its record from Brush_3DFace, which takes its colour from Color_3DFace.
// Each level has its own stamp, so a request freshens the levels below it but not those above.
TEST(DrawToolsCache, NestedRequestsMakeTheirEntriesForTheCurrentTheme)
{
    ThemeProcess process;
    process.theme = 0;
    CountingTools tools;
    CBrush& face = tools.Brush_WindowFace();
    EXPECT_EQ(tools.faceMade, 1);
    EXPECT_EQ(tools.faceBrushMade, 1);
    // Compares the addresses of the records behind the two brushes: they share one record and do
    // not merely look alike.
    EXPECT_EQ(&face.Data(), &tools.Brush_3DFace().Data());
    EXPECT_EQ(face.GetForeground().Value(), 0xF0F0F0u);

    // Asking for the sharing entry remakes the shared one too.
    process.theme = 3;
    CBrush& again = tools.Brush_WindowFace();
    EXPECT_EQ(tools.faceBrushMade, 2);
    EXPECT_EQ(again.GetForeground().Value(), 0x323232u);
    EXPECT_EQ(&again.Data(), &tools.Brush_3DFace().Data());

    // Asking only for the shared one leaves the sharer on its old record.
    process.theme = 1;
    // After this request the shared brush is at theme 1 while the window face brush keeps its
    // theme 3 record and stamp, because nothing asked for it.
    CBrush& remade = tools.Brush_3DFace();
    EXPECT_EQ(remade.GetForeground().Value(), 0xB8B8B8u);
    process.theme = 3;
    tools.Brush_3DFace(); // back to theme 3: WindowFace's stamp matches again
    // The shared brush was made twice since the two were last in step, for theme 1 and again for
    // theme 3. The window face brush sees its own stamp 3 match and is not remade, so both show
    // theme 3 from different records.
    EXPECT_NE(&tools.Brush_WindowFace().Data(), &tools.Brush_3DFace().Data());
}

// Color_ActiveBorder obtains its value through the cached divider entry. The later direct request
// adds no factory call, which shows that the nested one stored the divider under theme 3 and not
// just computed it.
TEST(DrawToolsCache, CopyingEntryMakesItsSourceStampedWithTheTheme)
{
    ThemeProcess process;
    process.theme = 3;
    CountingTools tools;
    EXPECT_EQ(tools.Color_ActiveBorder().Value(), 0x262626u);
    EXPECT_EQ(tools.dividerMade, 1);
    tools.Color_Divider();
    EXPECT_EQ(tools.dividerMade, 1);
}

// Fonts differ from colours here: the switch from theme 0 to 3 would remake a colour entry, but
// the font entries stay at their addresses. Code that keeps a font reference across a change of
// colour theme relies on this.
TEST(DrawToolsCache, FontsAreMadeOnceWhateverTheTheme)
{
    ThemeProcess process;
    process.theme = 0;
    CDrawTools tools;
    CFont* ui = &tools.Font_UI();
    CFont* bold = &tools.Font_UIBold();
    process.theme = 3;
    EXPECT_EQ(&tools.Font_UI(), ui);
    EXPECT_EQ(&tools.Font_UIBold(), bold);
}

// Get(false) answers the instance that Get(true) made, and after Reset it still answers usable
// tools. The old pointer is deliberately not compared with the new one, since an allocator may
// give out the same address twice.
TEST(DrawToolsCache, GetAndResetShareOneHolder)
{
    CDrawTools* made = CDrawTools::Get(true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(CDrawTools::Get(false), made);
    CDrawTools::Reset();
    CDrawTools* fresh = CDrawTools::Get(false);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Color_3DWorkspace().Value(), 0xAAAAAAu);
}

struct ImageBounds {
    CRectL bounds, clip;
    CPointL origin;
};

// Gathers in one value what a display image says of itself. The clip is reduced to its bounding
// box, which is enough for the plain rectangles requested here but would not reveal a clip with
// holes.
ImageBounds Describe(CImage* image)
{
    ImageBounds b;
    image->GetBounds(b.bounds);
    CRegion clip;
    image->GetClipRegion(clip);
    b.clip = clip.GetBounds();
    b.origin = image->GetOrigin();
    return b;
}

// The storage and the visible part are separate: the bounds keep the largest size so far, while
// origin and clip follow the latest request. Code that draws into the image must go by the clip,
// as the bounds may be far larger than what was asked for.
TEST(DrawToolsDisplayImages, GrowOnlyAndFollowTheRequest)
{
    CDrawTools tools;
    CImage* image = tools.RGBDisplayImage(CRectL(10, 20, 50, 60));
    ImageBounds b = Describe(image);
    // The request is 40 by 40, yet the image starts at 128 by 128.
    EXPECT_EQ(b.bounds.right - b.bounds.left, 128);
    EXPECT_EQ(b.bounds.bottom - b.bounds.top, 128);
    EXPECT_EQ(b.origin, CPointL(10, 20));
    EXPECT_EQ(b.clip, CRectL(10, 20, 50, 60));
    EXPECT_EQ(image->GetFormat(), kImageFormatRGB);
    EXPECT_EQ(image->GetPixBits(), 32);

    // The same image object is enlarged in place, so a pointer from an earlier request now
    // describes the new rectangle. The width of 200 outgrows 128 and becomes 204, while the height
    // of 100 still fits and stays at 128.
    EXPECT_EQ(tools.RGBDisplayImage(CRectL(0, 0, 200, 100)), image);
    b = Describe(image);
    EXPECT_EQ(b.bounds, CRectL(0, 0, 204, 128));

    // A 45 by 45 request after the larger one shrinks nothing; only the origin and the clip move.
    tools.RGBDisplayImage(CRectL(5, 5, 50, 50));
    b = Describe(image);
    EXPECT_EQ(b.bounds.right - b.bounds.left, 204);
    EXPECT_EQ(b.bounds.bottom - b.bounds.top, 128);
    EXPECT_EQ(b.origin, CPointL(5, 5));
    EXPECT_EQ(b.clip, CRectL(5, 5, 50, 50));
}

// The RGB image is widened first, to 304 for a request of 300. The gray one, asked for afterwards,
// still has its starting width of 128, so the kinds share neither their object nor their grown
// size.
TEST(DrawToolsDisplayImages, EachKindIsItsOwnImage)
{
    CDrawTools tools;
    CImage* rgb = tools.RGBDisplayImage(CRectL(0, 0, 300, 10));
    CImage* gray = tools.GrayDisplayImage(CRectL(0, 0, 10, 10));
    EXPECT_NE(rgb, gray);
    EXPECT_EQ(gray->GetFormat(), kImageFormatGray);
    EXPECT_EQ(gray->GetPixBits(), 8);
    EXPECT_EQ(Describe(gray).bounds.right - Describe(gray).bounds.left, 128);
    EXPECT_EQ(Describe(rgb).bounds.right - Describe(rgb).bounds.left, 304);
    EXPECT_NE(tools.ViewDisplayImage(CRectL(0, 0, 1, 1)), tools.CopyDisplayImage(CRectL(0, 0, 1, 1)));
}

// Colours --------------------------------------------------------------------

struct ColourCase {
    const char* name;
    // A member pointer lets one loop call each accessor on the same tools object.
    CColor& (CDrawTools::*get)();
    std::uint32_t byTheme[5]; // themes 0 to 3, then theme 7
};

// Themes form the outer loop over a single tools object, so the colours have to be remade at each
// step. This catches a stale entry as well as a wrong table value; only DimBorder, alike in all
// columns, cannot show the difference.
TEST(DrawToolsColours, TakeTheColumnOfTheTheme)
{
    const ColourCase cases[] = {
        {"3DFace", &CDrawTools::Color_3DFace, {0xF0F0F0, 0xB8B8B8, 0x535353, 0x323232, 0xDDDDDD}},
        {"3DContent", &CDrawTools::Color_3DContent, {0xE8E8E8, 0xB0B0B0, 0x4D4D4D, 0x2B2B2B, 0xFFFFFF}},
        {"3DHighlight", &CDrawTools::Color_3DHighlight, {0xBFBFBF, 0x8F8F8F, 0x333333, 0x474747, 0xEEEEEE}},
        {"3DTextNormal", &CDrawTools::Color_3DTextNormal, {0x545454, 0x383838, 0xD6D6D6, 0xADADAD, 0x000000}},
        {"3DSelect", &CDrawTools::Color_3DSelect, {0x1E76E3, 0x1473E6, 0x1473E7, 0x0F64D2, 0xFF5075D4}},
        {"DimBorder", &CDrawTools::Color_DimBorder, {0xFFB9B9B9, 0xFFB9B9B9, 0xFFB9B9B9, 0xFFB9B9B9, 0xFFB9B9B9}},
        {"TabLabelFront", &CDrawTools::Color_TabLabelFront, {0x4B4B4B, 0x424242, 0xF0F0F0, 0xE1E1E1, 0xFF0000}},
        {"TabLabelBack", &CDrawTools::Color_TabLabelBack, {0x4B4B4B, 0x424242, 0xA0A0A0, 0xE1E1E1, 0xFF0000}},
        {"TabLabelBackClicked",
         &CDrawTools::Color_TabLabelBackClicked,
         {0x4B4B4B, 0x424242, 0xA0A0A0, 0xE1E1E1, 0xFF0000}},
        {"ActiveBorder", &CDrawTools::Color_ActiveBorder, {0xD9D9D9, 0x999999, 0x3E3E3E, 0x262626, 0xFF0000}},
        {"RadioCheckDisabledBorder",
         &CDrawTools::Color_RadioCheckDisabledBorder,
         {0xB5B5B5, 0x858585, 0x6F6F6F, 0x707070, 0xFF0000}},
        {"ScrollBarButtonPressed",
         &CDrawTools::Color_ScrollBarButtonPressed,
         {0xBFBFBF, 0xA1A1A1, 0x3B3B3B, 0x1A1A1A, 0xFF0000}},
    };
    // Theme 7 checks the value given for a number outside 0 to 3, such as 0xFF0000 for the tab
    // labels.
    const int themes[5] = {0, 1, 2, 3, 7};
    ThemeProcess process;
    CDrawTools tools;
    for (int i = 0; i < 5; ++i) {
        process.theme = themes[i];
        for (const ColourCase& c : cases)
            EXPECT_EQ((tools.*c.get)().Value(), c.byTheme[i]) << c.name << " theme " << themes[i];
    }
}

// The highlight setting is read when the entry is made, and the theme is what triggers the making,
// so each of the five steps changes the theme.
TEST(DrawToolsColours, HighlightColourPicksTheSecondSet)
{
    ThemeProcess process;
    process.highlight = 1;
    const std::uint32_t second[5] = {0xB3CBE7, 0x8AA3C1, 0x50667C, 0x314960, 0xEEEEEE};
    const int themes[5] = {0, 1, 2, 3, 5};
    CDrawTools tools;
    for (int i = 0; i < 5; ++i) {
        process.theme = themes[i];
        EXPECT_EQ(tools.Color_3DHighlight().Value(), second[i]) << themes[i];
    }
    // A change of the highlight colour alone does not remake the entry.
    process.highlight = 2;
    EXPECT_EQ(tools.Color_3DHighlight().Value(), 0xEEEEEEu);
    process.theme = 2;
    // Only a highlight of 1 selects the second set. With 2, theme 2 gives 0x333333, the value seen
    // with highlight 0, and not 0x50667C.
    EXPECT_EQ(tools.Color_3DHighlight().Value(), 0x333333u);
}

// The entry holds 0xFFB9B9B9 and the constructed colour 0x00B9B9B9. Red, green and blue agree, so
// only the top byte can make them unequal.
TEST(DrawToolsColours, TopByteTakesPartInComparison)
{
    ThemeProcess process;
    CDrawTools tools;
    EXPECT_FALSE(tools.Color_DimBorder() == CColor(0xB9B9B9));
}

// Brushes, pens and fonts -------------------------------------------------------

TEST(DrawToolsBrushes, InvertingAndPlainEntries)
{
    ThemeProcess process;
    CDrawTools tools;
    EXPECT_EQ(tools.Brush_Invert().GetMode(), kDrawXor);
    // The half inversion uses the same exclusive-or mode as the full one, and its texture, with
    // half of its bits set, is what sets it apart.
    const CBrush& half = tools.Brush_Invert50();
    EXPECT_EQ(half.GetMode(), kDrawXor);
    EXPECT_TRUE(half.GetTexture().Equals(CTexture(0xAA55AA55u, 0xAA55AA55u)));
    EXPECT_EQ(tools.Brush_White().GetForeground().Value(), 0xFFFFFFu);
    EXPECT_EQ(tools.Brush_White().GetMode(), kDrawCopy);
    // Equal contents, separate records.
    EXPECT_TRUE(tools.Brush_TabFaceFront().Equals(tools.Brush_TabFaceFrontClicked()));
    // These two entries are made apart, unlike Brush_Workspace below, which hands on the record of
    // Brush_3DWorkspace.
    EXPECT_NE(&tools.Brush_TabFaceFront().Data(), &tools.Brush_TabFaceFrontClicked().Data());
    EXPECT_EQ(tools.Brush_TabBehind().GetForeground().Value(), 0x424242u);
    EXPECT_EQ(&tools.Brush_Workspace().Data(), &tools.Brush_3DWorkspace().Data());
}

TEST(DrawToolsPens, SizesModesAndSharedRecords)
{
    ThemeProcess process;
    CDrawTools tools;
    const CPen& black = tools.Pen_Black();
    EXPECT_EQ(black.GetWidth(), 1);
    EXPECT_EQ(black.GetHeight(), 1);
    EXPECT_EQ(black.GetMode(), kDrawCopy);
    EXPECT_EQ(black.GetForeground().Value(), 0u);
    EXPECT_EQ(tools.Pen_Invert().GetMode(), kDrawXor);
    EXPECT_EQ(tools.Pen_Invert().GetForeground().Value(), 0u);
    // The tab pens share records with the pens they are taken from, so address equality is
    // expected here, and the white foreground is that of Pen_3DLight.
    EXPECT_EQ(&tools.Pen_TabBodyShadow().Data(), &tools.Pen_3DLight().Data());
    EXPECT_EQ(tools.Pen_TabBodyShadow().GetForeground().Value(), 0xFFFFFFu);
    EXPECT_EQ(&tools.Pen_TabBorderBack().Data(), &tools.Pen_TabBorderFront().Data());
    EXPECT_EQ(tools.Pen_WindowFace().Data().theme, kDrawThemed);
    EXPECT_EQ(tools.Pen_WindowFace().Data().themeBrush, 5);
    // A handed-out copy outlives the cache.
    CPen kept = tools.Pen_3DShadow();
    {
        CDrawTools other;
    }
    EXPECT_EQ(kept.GetForeground().Value(), 0x888888u);
}

// With the default key texts the sizes fall into two groups: UI equals UILarge, while UIMedium,
// UISmall and UIMicro are equal to one another.
TEST(DrawToolsFonts, DefaultKeysKeepTheThemeFonts)
{
    CDrawTools tools;
    EXPECT_TRUE(tools.Font_UI().Equals(tools.Font_UILarge()));
    EXPECT_TRUE(tools.Font_UIMedium().Equals(tools.Font_UISmall()));
    EXPECT_TRUE(tools.Font_UISmall().Equals(tools.Font_UIMicro()));
    // Asserted, not just expected, because the size comparison dereferences both native fonts.
    ASSERT_TRUE(tools.Font_UI().GetNativeFont());
    ASSERT_TRUE(tools.Font_UISmall().GetNativeFont());
    EXPECT_GT(tools.Font_UI().GetNativeFont()->PointSize(), tools.Font_UISmall().GetNativeFont()->PointSize());
    EXPECT_TRUE(tools.Font_UIBold().GetStyle().IsSet(1));
    EXPECT_TRUE(tools.Font_UISmallItalic().GetStyle().IsSet(2));
}

// GetDrawToolsFont reads from the shared holder, so the expected addresses must come from
// CDrawTools::Get and not from a local object. Numbers on either side of the valid range, -1 and
// 22, fall back to the system font.
TEST(DrawToolsFonts, NumbersMapToTheirEntries)
{
    CDrawTools& tools = *CDrawTools::Get(true);
    EXPECT_EQ(&GetDrawToolsFont(kFontApplication), &tools.Font_Application());
    EXPECT_EQ(&GetDrawToolsFont(kFontUISmallBold), &tools.Font_UISmallBold());
    EXPECT_EQ(&GetDrawToolsFont(kFontUIMicroBoldItalic), &tools.Font_UIMicroBoldItalic());
    EXPECT_EQ(&GetDrawToolsFont(0), &tools.Font_System());
    EXPECT_EQ(&GetDrawToolsFont(22), &tools.Font_System());
    EXPECT_EQ(&GetDrawToolsFont(-1), &tools.Font_System());
}

} // namespace
} // namespace Kalvex

#include <string>
#include <vector>

#include "framework/pixels/CIcon.h"
#include "framework/pixels/CIconSet.h"

namespace Kalvex {
namespace {

// Records the resources the icon factories load, loading nothing.
class NamingTools : public CDrawTools {
public:
    // Entries stand in call order with the kind of loader in front, so loading a set through the
    // single icon loader fails the comparison even when the file name is right.
    std::vector<std::string> loaded;

protected:
    CIcon* LoadIcon(const char* resource) override
    {
        loaded.push_back(std::string("icon ") + resource);
        // A new object for each call, since the caller keeps the pointer as the value of its
        // entry.
        return new CIcon();
    }
    CIconSet* LoadIconSet(const char* resource) override
    {
        loaded.push_back(std::string("set ") + resource);
        return new CIconSet();
    }
};

// Lists mainly the entries whose file name cannot be derived by one plain rule: tab sets load
// names starting with Tb2, and IconSet_Flyout loads EMUFlyout.png while IconSet_FlyoutX keeps its
// own name.
TEST(DrawToolsIcons, ResourcesNamedAfterTheEntries)
{
    struct Case {
        std::function<void(CDrawTools&)> request;
        const char* resource;
    } cases[] = {
        {[](CDrawTools& t) { t.Icon_SliderGrooveLeft(); }, "icon SliderGrooveLeft.png"},
        {[](CDrawTools& t) { t.Icon_Slider3GrooveBottom(); }, "icon Slider3GrooveBottom.png"},
        {[](CDrawTools& t) { t.Icon_IconTabFillTopFront(); }, "icon IconTabFillTopFront.png"},
        {[](CDrawTools& t) { t.IconSet_Flyout(); }, "set EMUFlyout.png"},
        {[](CDrawTools& t) { t.IconSet_FlyoutX(); }, "set FlyoutX.png"},
        {[](CDrawTools& t) { t.IconSet_TabCycle(); }, "set Tb2Cycle.png"},
        {[](CDrawTools& t) { t.IconSet_TabFrontLeftNoGrip(); }, "set Tb2FrontLeftNoGrip.png"},
        {[](CDrawTools& t) { t.IconSet_TabOptionFlyout(); }, "set Tb2OptionFlyout.png"},
        {[](CDrawTools& t) { t.IconSet_IconTabBox(); }, "set IconTabBox.png"},
        {[](CDrawTools& t) { t.IconSet_EmuTabFlyoutL(); }, "set EmuTabFlyoutL.png"},
        {[](CDrawTools& t) { t.IconSet_PopoutRightAqua(); }, "set PopoutRightAqua.png"},
        {[](CDrawTools& t) { t.IconSet_PopoutRightGraphite(); }, "set PopoutRightGraphite.png"},
        {[](CDrawTools& t) { t.IconSet_SBV_BtnDown(); }, "set SBV_BtnDown.png"},
        {[](CDrawTools& t) { t.IconSet_Slider2UpButton(); }, "set Slider2UpButton.png"},
        {[](CDrawTools& t) { t.IconSet_PopupUpArrowSm(); }, "set PopupUpArrowSm.png"},
    };
    for (const Case& c : cases) {
        // Fresh tools for each case keep the record empty at the start, so a size of 1 means that
        // this request loaded exactly one resource.
        NamingTools tools;
        c.request(tools);
        ASSERT_EQ(tools.loaded.size(), 1u) << c.resource;
        EXPECT_EQ(tools.loaded[0], c.resource);
    }
}

// Icons are themed entries like colours. The plus set loads under themes 0 and 2, then the slider
// icon under 2 and 3, which makes four loads in all.
TEST(DrawToolsIcons, LoadedAgainAfterAChangeOfTheme)
{
    ThemeProcess process;
    process.theme = 0;
    NamingTools tools;
    CIconSet* first = &tools.IconSet_Plus();
    tools.IconSet_Plus();
    EXPECT_EQ(tools.loaded.size(), 1u);
    process.theme = 2;
    tools.IconSet_Plus();
    EXPECT_EQ(tools.loaded.size(), 2u);
    (void)first;
    tools.Icon_Slider2GrooveHMid();
    process.theme = 3;
    tools.Icon_Slider2GrooveHMid();
    EXPECT_EQ(tools.loaded.size(), 4u);
}

// Uses the real loaders. A resource that cannot be found yields a usable object without pixmaps,
// so drawing code has to test the pixmap and not the icon itself.
TEST(DrawToolsIcons, MissingResourcesGiveEmptyValues)
{
    CDrawTools tools;
    const CIconSet& set = tools.IconSet_Trash();
    EXPECT_EQ(set.Normal().Pixmap(kIconResolutionLow), nullptr);
    EXPECT_EQ(set.Disabled().Pixmap(kIconResolutionLow), nullptr);
    EXPECT_EQ(tools.Icon_SliderGrooveTop().Pixmap(kIconResolutionLow), nullptr);
}

} // namespace
} // namespace Kalvex

namespace Kalvex {
namespace {

class FontHookProcess : public CProcessAppearance {
public:
    // The font arrives by reference before it is stored, so a change made here becomes part of the
    // cached entry.
    void MakeFont(EFont which, CFont& font) override
    {
        seen.push_back(which);
        if (which == kFontUISmallBold)
            font.SetSize(font.GetSize() + 5);
    }
    std::vector<EFont> seen;
};

// The table must stay in the numeric order of EFont, because position i in the record is compared
// with the number i. A font inserted in the enumeration has to be inserted here at the same place.
TEST(DrawToolsFonts, TheProcessHookSeesEveryFontByItsNumber)
{
    FontHookProcess process;
    CDrawTools tools;
    CFont& (CDrawTools::*const fonts[22])() = {&CDrawTools::Font_System,
                                               &CDrawTools::Font_Application,
                                               &CDrawTools::Font_UI,
                                               &CDrawTools::Font_UIBold,
                                               &CDrawTools::Font_UIItalic,
                                               &CDrawTools::Font_UIBoldItalic,
                                               &CDrawTools::Font_UILarge,
                                               &CDrawTools::Font_UILargeBold,
                                               &CDrawTools::Font_UILargeItalic,
                                               &CDrawTools::Font_UILargeBoldItalic,
                                               &CDrawTools::Font_UIMedium,
                                               &CDrawTools::Font_UIMediumBold,
                                               &CDrawTools::Font_UIMediumItalic,
                                               &CDrawTools::Font_UIMediumBoldItalic,
                                               &CDrawTools::Font_UISmall,
                                               &CDrawTools::Font_UISmallBold,
                                               &CDrawTools::Font_UISmallItalic,
                                               &CDrawTools::Font_UISmallBoldItalic,
                                               &CDrawTools::Font_UIMicro,
                                               &CDrawTools::Font_UIMicroBold,
                                               &CDrawTools::Font_UIMicroItalic,
                                               &CDrawTools::Font_UIMicroBoldItalic};
    for (auto font : fonts)
        (tools.*font)();
    for (auto font : fonts)
        (tools.*font)(); // made once: the hook is not asked again
    // Two passes over 22 fonts give 22 calls and not 44. The assertion also guards the indexing in
    // the loop that follows.
    ASSERT_EQ(process.seen.size(), 22u);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(process.seen[i], i);
    // The adjusted font is the one kept.
    EXPECT_EQ(tools.Font_UISmallBold().GetSize(), tools.Font_UISmall().GetSize() + 5);
    // Bold and italic by the traits of each group's fonts.
    EXPECT_TRUE(tools.Font_UIMicroBoldItalic().GetStyle().IsSet(1));
    EXPECT_TRUE(tools.Font_UIMicroBoldItalic().GetStyle().IsSet(2));
    EXPECT_FALSE(tools.Font_UILargeItalic().GetStyle().IsSet(1));
}

} // namespace
} // namespace Kalvex
