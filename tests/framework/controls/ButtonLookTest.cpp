/*
 * Tests button looks from their creation to their pixels. Looks are made through a registry, by
 * style number, by class name or from a layout, and an unknown key gives the plain look. State and
 * value then pick the face that is drawn. The drawing tests share a fixture with a 40 by 30 image
 * and compare the centre pixel or the whole image with the theme's colours and icons. The registry
 * is shared between tests, so those that add names take them out again.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "ValueModelSupport.h"
#include "framework/controls/drawn/CButtonGraphic.h"
#include "framework/controls/drawn/CButtonGraphicFamily.h"
#include "framework/controls/drawn/CFlyoutGraphic.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CService.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/pixels/CImagePort.h"
#include "platform/graphics/GraphicsContext.h"

using namespace Kalvex;
using ValueModelSupport::PaneTest;

namespace {

// Records which of the faces that draw for themselves a dispatch ends in; every
// other face is the base's fallback.
class Traced : public CButtonGraphic {
public:
    using CButtonGraphic::CButtonGraphic;
    void DrawDefaulted(CSystemPort&) const override { hit = "Defaulted"; }
    void DrawNormalOff(CSystemPort&) const override { hit = "NormalOff"; }
    void DrawNormalOn(CSystemPort&) const override { hit = "NormalOn"; }
    void DrawPressOff(CSystemPort&) const override { hit = "PressOff"; }
    void DrawInactiveOff(CSystemPort&) const override { hit = "InactiveOff"; }
    void DrawInactiveOn(CSystemPort&) const override { hit = "InactiveOn"; }
    // The drawing methods are const, so the record has to go into a mutable field.
    mutable std::string hit;
};

const std::type_info& TypeOf(const std::unique_ptr<CButtonGraphic>& p)
{
    // Binding the object to a reference gives typeid a plain expression of a polymorphic class, so
    // it reports the dynamic type. The pointer must not be null.
    const CButtonGraphic& look = *p;
    return typeid(look);
}

std::uint32_t Rgb(CColor c)
{
    // Drops the top byte, so that colours compare equal to pixels masked the same way in Pixel and
    // Screen.
    return c.Value() & 0xFFFFFF;
}

class ButtonLook : public PaneTest {
protected:
    void SetUp() override
    {
        // The override replaces the base fixture's setup, so that has to be called by name.
        PaneTest::SetUp();
        image = std::make_unique<CImage>(kImageFormatRGB, 32, 40, 30);
    }
    std::uint32_t Pixel(int x, int y) { return image->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }
    std::uint32_t Screen(int x, int y) { return owner->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }
    CDrawTools& Tools() { return *CDrawTools::Get(); }
    std::unique_ptr<CImage> image;
};

} // namespace

TEST(ButtonLookRegistry, StylesAndNamesMakeTheirLooks)
{
    // In this table 1, 9, 10 and 11 have a look of their own. The other numbers, from -1 up to 12,
    // give the plain look instead of failing.
    struct Case {
        int style;
        const std::type_info& type;
    } cases[] = {
        {0, typeid(CButtonGraphic)},           {1, typeid(CBevelButtonGraphic)}, {2, typeid(CButtonGraphic)},
        {3, typeid(CButtonGraphic)},           {4, typeid(CButtonGraphic)},      {5, typeid(CButtonGraphic)},
        {6, typeid(CButtonGraphic)},           {7, typeid(CButtonGraphic)},      {8, typeid(CButtonGraphic)},
        {9, typeid(CDisclosureButtonGraphic)}, {10, typeid(CToolButtonGraphic)}, {11, typeid(CEmptyButtonGraphic)},
        {12, typeid(CButtonGraphic)},          {-1, typeid(CButtonGraphic)}};
    for (const Case& c : cases) {
        // MakeStyle hands over a raw pointer that the caller owns, hence the unique_ptr.
        std::unique_ptr<CButtonGraphic> look(CButtonGraphic::MakeStyle(EButtonStyle(c.style)));
        ASSERT_TRUE(look);
        EXPECT_EQ(TypeOf(look), c.type) << c.style;
        EXPECT_EQ(look->GetState(), kButtonState_Normal);
        EXPECT_EQ(look->GetValue(), kOff);
        EXPECT_EQ(look->GetBounds(), CRectL(0, 0, 0, 0));
    }

    // Names must match exactly: a different case or one extra letter at the end misses the entry
    // and gives the plain look.
    struct Named {
        const char* name;
        const std::type_info& type;
    } names[] = {{"CButtonGraphic", typeid(CButtonGraphic)},
                 {"CBevelButtonGraphic", typeid(CBevelButtonGraphic)},
                 {"CToolButtonGraphic", typeid(CToolButtonGraphic)},
                 {"CDisclosureButtonGraphic", typeid(CDisclosureButtonGraphic)},
                 {"CEmptyButtonGraphic", typeid(CEmptyButtonGraphic)},
                 {"cbevelbuttongraphic", typeid(CButtonGraphic)},
                 {"CBevelButtonGraphicX", typeid(CButtonGraphic)},
                 {"NoSuchLook", typeid(CButtonGraphic)}};
    for (const Named& n : names) {
        std::unique_ptr<CButtonGraphic> look(CButtonGraphic::MakeStyle(n.name));
        ASSERT_TRUE(look);
        EXPECT_EQ(TypeOf(look), n.type) << n.name;
    }
}

TEST(ButtonLookRegistry, ASecondRegistrationKeepsTheFirstFactoryAndFactoriesMayAnswerNull)
{
    // Had this second registration won, the next look would be a CToolButtonGraphic.
    CButtonGraphic::RegisterStyle("CButtonGraphic", &CToolButtonGraphic::Make);
    std::unique_ptr<CButtonGraphic> plain(CButtonGraphic::MakeStyle("CButtonGraphic"));
    EXPECT_EQ(TypeOf(plain), typeid(CButtonGraphic));

    CButtonGraphic::RegisterStyle("TestNullLook", []() -> CButtonGraphic* { return nullptr; });
    // The null of a registered factory is passed on as it is. The plain look is the answer for
    // names without an entry, as the check after UnregisterStyle shows.
    EXPECT_EQ(CButtonGraphic::MakeStyle("TestNullLook"), nullptr);
    CButtonGraphic::UnregisterStyle("TestNullLook");
    std::unique_ptr<CButtonGraphic> after(CButtonGraphic::MakeStyle("TestNullLook"));
    EXPECT_EQ(TypeOf(after), typeid(CButtonGraphic));
    // Removing a name that has no entry must do nothing; the test passes by getting back from this
    // call.
    CButtonGraphic::UnregisterStyle("NeverRegistered");
}

TEST(ButtonLookRegistry, TheBuiltInLooksOutliveTheFrameworksShutDown)
{
    // The shutdown comes first, because the fallback, the built-in names and new registrations
    // must all still work after it.
    CService::DisposeAll();
    std::unique_ptr<CButtonGraphic> gone(CButtonGraphic::MakeStyle("TestAddedLater"));
    EXPECT_EQ(TypeOf(gone), typeid(CButtonGraphic));
    CButtonGraphic::RegisterStyle("TestAddedLater", &CEmptyButtonGraphic::Make);
    std::unique_ptr<CButtonGraphic> bevel(CButtonGraphic::MakeStyle("CBevelButtonGraphic"));
    EXPECT_EQ(TypeOf(bevel), typeid(CBevelButtonGraphic));
    std::unique_ptr<CButtonGraphic> added(CButtonGraphic::MakeStyle("TestAddedLater"));
    EXPECT_EQ(TypeOf(added), typeid(CEmptyButtonGraphic));
    CButtonGraphic::UnregisterStyle("TestAddedLater");
}

TEST(ButtonLookState, FourFlagsMakeTheLookState)
{
    // Enabled and active are decided before the mouse: a disabled button that is pressed and under
    // the mouse is still Disabled, or Disactive when not active. Among enabled, active buttons
    // pressed wins over rollover.
    struct Case {
        bool enabled, active, pressed, rollover;
        EButtonState state;
    } cases[] = {
        {false, true, true, true, kButtonState_Disabled}, {false, false, true, true, kButtonState_Disactive},
        {true, false, true, true, kButtonState_Inactive}, {true, true, true, true, kButtonState_Pressed},
        {true, true, false, true, kButtonState_Rollover}, {true, true, false, false, kButtonState_Normal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeButtonState(c.enabled, c.active, c.pressed, c.rollover), c.state);
        CButtonGraphic fromFlags(CRectL(0, 0, 10, 10), kOn, c.enabled, c.active, c.pressed, c.rollover);
        EXPECT_EQ(fromFlags.GetState(), c.state);
        // The constructor has no flag for the default mark, so it leaves the mark off.
        EXPECT_FALSE(fromFlags.IsDefaulted());
        CButtonGraphic set;
        set.SetState(c.enabled, c.active, c.pressed, c.rollover, true);
        EXPECT_EQ(set.GetState(), c.state);
        // The last argument asked for the default mark, but it holds only in the states up to
        // Rollover, which are normal, pressed and rollover. In the inactive and disabled states it
        // reads as off.
        EXPECT_EQ(set.IsDefaulted(), c.state <= kButtonState_Rollover) << c.state;
    }
}

TEST(ButtonLookState, AssignmentKeepsTheTargetsOwnerAndCopiesTakeIt)
{
    // Invented addresses take the place of owners. They serve for comparison only, so nothing on
    // this path may dereference them.
    CPane* a = reinterpret_cast<CPane*>(0x10);
    CPane* b = reinterpret_cast<CPane*>(0x20);
    CButtonGraphic source(CRectL(1, 2, 3, 4), kButtonState_Rollover, kNeutral);
    source.SetDefaulted(true);
    source.SetOwner(reinterpret_cast<CView*>(a));
    CButtonGraphic target;
    target.SetOwner(reinterpret_cast<CView*>(b));
    // Bounds, state, value and default mark are taken over, while the target stays with its owner
    // b. The copy made below has no earlier owner to keep, so it takes a.
    target = source;
    EXPECT_EQ(target.GetBounds(), CRectL(1, 2, 3, 4));
    EXPECT_EQ(target.GetState(), kButtonState_Rollover);
    EXPECT_EQ(target.GetValue(), kNeutral);
    EXPECT_TRUE(target.IsDefaulted());
    EXPECT_EQ(target.GetOwner(), reinterpret_cast<CView*>(b));
    CButtonGraphic copy(source);
    EXPECT_EQ(copy.GetOwner(), reinterpret_cast<CView*>(a));
}

TEST_F(ButtonLook, StateAndValuePickTheFaceThroughTheFallbacks)
{
    // Rows normal, pressed, rollover, inactive, disabled, disactive; columns off, on,
    // neutral: neutral draws like on, pressed always sinks, the disabled states end
    // in the inactive faces.
    const char* expected[6][3] = {
        {"NormalOff", "NormalOn", "NormalOn"},       {"PressOff", "PressOff", "PressOff"},
        {"NormalOff", "NormalOn", "NormalOn"},       {"InactiveOff", "InactiveOn", "InactiveOn"},
        {"InactiveOff", "InactiveOn", "InactiveOn"}, {"InactiveOff", "InactiveOn", "InactiveOn"}};
    // The loops index the table with these positions, so its rows must follow the order of
    // EButtonState and its columns the order of this array.
    const EButtonValue values[3] = {kOff, kOn, kNeutral};
    for (int s = 0; s < 6; ++s)
        for (int v = 0; v < 3; ++v) {
            Traced look(EButtonState(s), values[v]);
            look.Draw(*image);
            EXPECT_EQ(look.hit, expected[s][v]) << s << "," << v;
        }
    // State 9 has no row in the table; the dispatch must still end in a normal face, or hit would
    // stay empty.
    Traced outside(EButtonState(9), kOff);
    outside.Draw(*image);
    EXPECT_EQ(outside.hit, "NormalOff");

    // In the normal state the default mark overrides the value, so off, on and neutral give the
    // same face. Pressed and rollover, checked next, draw as if the mark were not set.
    for (EButtonValue v : values) {
        Traced defaulted(kButtonState_Normal, v);
        defaulted.SetDefaulted(true);
        defaulted.Draw(*image);
        EXPECT_EQ(defaulted.hit, "Defaulted");
    }
    Traced pressed(kButtonState_Pressed, kOff);
    pressed.SetDefaulted(true);
    pressed.Draw(*image);
    EXPECT_EQ(pressed.hit, "PressOff");
    Traced rolled(kButtonState_Rollover, kOn);
    rolled.SetDefaulted(true);
    rolled.Draw(*image);
    EXPECT_EQ(rolled.hit, "NormalOn");
}

TEST_F(ButtonLook, GeometryOfEveryLook)
{
    // The bounds are 26 by 23 and the interior is the bounds less the outset: for the plain look,
    // right is 26 - 2 = 24 and bottom is 23 - 3 = 20. While pressed, the plain interior moves down
    // by one and the tool interior right and down by one; the others stay put.
    struct Case {
        const char* name;
        CRectL interior, pressedInterior, outset;
        int width, height;
        bool transparent[6];
    } cases[] = {
        {"CButtonGraphic", {2, 2, 24, 20}, {2, 3, 24, 21}, {2, 2, 2, 3}, 26, 23, {0, 0, 0, 1, 1, 1}},
        {"CBevelButtonGraphic", {2, 2, 24, 21}, {2, 2, 24, 21}, {2, 2, 2, 2}, 27, 23, {0, 0, 0, 1, 1, 1}},
        {"CToolButtonGraphic", {2, 2, 24, 21}, {3, 3, 25, 22}, {2, 2, 2, 2}, 27, 23, {0, 0, 0, 0, 0, 0}},
        {"CDisclosureButtonGraphic", {1, 1, 25, 22}, {1, 1, 25, 22}, {1, 1, 1, 1}, 17, 16, {1, 1, 1, 1, 1, 1}},
        {"CEmptyButtonGraphic", {2, 2, 24, 21}, {2, 2, 24, 21}, {2, 2, 2, 2}, 26, 22, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CButtonGraphic> look(CButtonGraphic::MakeStyle(c.name));
        // A new look has empty bounds, so they must be set before Interior is asked. The state is
        // still Normal here.
        look->SetBounds(CRectL(0, 0, 26, 23));
        EXPECT_EQ(look->Interior(), c.interior) << c.name;
        EXPECT_EQ(look->Outset(), c.outset) << c.name;
        EXPECT_EQ(look->Cushion(), CRectL(0, 0, 0, 0)) << c.name;
        EXPECT_EQ(look->DefaultWidth(), c.width) << c.name;
        EXPECT_EQ(look->DefaultHeight(), c.height) << c.name;
        for (int s = 0; s < 6; ++s) {
            look->SetState(EButtonState(s));
            EXPECT_EQ(look->TransparentButton(), c.transparent[s]) << c.name << " " << s;
        }
        // The loop leaves the look in state 5, so pressed has to be set again.
        look->SetState(kButtonState_Pressed);
        EXPECT_EQ(look->Interior(), c.pressedInterior) << c.name;
    }
    EXPECT_EQ(CButtonGraphic::StyleCushion(kButtonStyle_Disclosure), CRectL(0, 0, 0, 0));
}

TEST_F(ButtonLook, PlainFacesInTheThemeColours)
{
    struct Case {
        EButtonState state;
        EButtonValue value;
        bool defaulted;
        std::uint32_t centre;
    } cases[] = {
        {kButtonState_Normal, kOff, false, Rgb(Tools().Color_3DFace())},
        {kButtonState_Normal, kOn, false, Rgb(Tools().Color_DropDownPressFill())},
        {kButtonState_Pressed, kOff, false, Rgb(Tools().Color_DropDownPressFill())},
        {kButtonState_Disabled, kOn, false, Rgb(Tools().Color_DropDownDisabledFill())},
        {kButtonState_Disactive, kNeutral, false, Rgb(Tools().Color_DropDownDisabledFill())},
        {kButtonState_Normal, kOff, true, Rgb(Tools().Color_DropDownFill())},
    };
    for (const Case& c : cases) {
        // A known background for each case, so that a pixel left by the case before cannot pass
        // for a fresh one.
        image->FillRect(CRectL(0, 0, 40, 30), CBrush(CColor(0x123456), kDrawCopy));
        CButtonGraphic look(CRectL(5, 5, 31, 28), c.state, c.value);
        look.SetDefaulted(c.defaulted);
        look.Draw(*image);
        // (18, 16) is the middle of the 26 by 23 look placed at (5, 5), away from its frame.
        EXPECT_EQ(Pixel(18, 16), c.centre) << c.state << "," << c.value;
    }
}

TEST_F(ButtonLook, ABevelDrawsOnlyIntoAViewContext)
{
    image->FillRect(CRectL(0, 0, 40, 30), CBrush(CColor(0x123456), kDrawCopy));
    for (int s = 0; s < 6; ++s)
        for (EButtonValue v : {kOff, kOn, kNeutral}) {
            // All 18 pairs of state and value are drawn into the image, and its 1200 pixels must
            // keep the background.
            CBevelButtonGraphic bevel(CRectL(5, 5, 31, 28), EButtonState(s), v);
            bevel.Draw(*image);
        }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(Pixel(x, y), 0x123456u) << x << "," << y;

    // Raised while off, sunk while on, opposite while pressed, raised on rollover.
    struct Case {
        // Neutral comes out raised here, whereas the plain look draws it like on.
        EButtonState state;
        EButtonValue value;
        std::uint32_t centre;
    } cases[] = {
        {kButtonState_Normal, kOff, Rgb(Tools().Color_DropDownFill())},
        {kButtonState_Normal, kOn, Rgb(Tools().Color_DropDownPressFill())},
        {kButtonState_Pressed, kOff, Rgb(Tools().Color_DropDownPressFill())},
        {kButtonState_Pressed, kOn, Rgb(Tools().Color_DropDownFill())},
        {kButtonState_Rollover, kOn, Rgb(Tools().Color_DropDownFill())},
        {kButtonState_Normal, kNeutral, Rgb(Tools().Color_DropDownFill())},
        {kButtonState_Inactive, kOn, Rgb(Tools().Color_DropDownDisabledFill())},
        {kButtonState_Disabled, kOff, Rgb(Tools().Color_DropDownFill())},
    };
    for (const Case& c : cases) {
        CBevelButtonGraphic bevel(CRectL(5, 5, 31, 28), c.state, c.value);
        // Drawn into the owner, the same look does paint, so the result is read with Screen and
        // not with Pixel.
        bevel.Draw(*owner);
        EXPECT_EQ(Screen(18, 16), c.centre) << c.state << "," << c.value;
    }
}

TEST_F(ButtonLook, AToolLookShowsAFrameOnlyUnderTheMouse)
{
    struct Case {
        // In the normal state the default mark changes nothing: the centre has the face colour
        // both times. On rollover the value decides, with the drop-down fill for off and the press
        // fill for on.
        EButtonState state;
        EButtonValue value;
        bool defaulted;
        std::uint32_t centre;
    } cases[] = {
        {kButtonState_Normal, kOff, false, Rgb(Tools().Color_3DFace())},
        {kButtonState_Normal, kOff, true, Rgb(Tools().Color_3DFace())},
        {kButtonState_Rollover, kOff, false, Rgb(Tools().Color_DropDownFill())},
        {kButtonState_Rollover, kOn, false, Rgb(Tools().Color_DropDownPressFill())},
        {kButtonState_Pressed, kOff, false, Rgb(Tools().Color_DropDownPressFill())},
        {kButtonState_Disactive, kOn, false, Rgb(Tools().Color_DropDownDisabledFill())},
    };
    for (const Case& c : cases) {
        image->FillRect(CRectL(0, 0, 40, 30), CBrush(CColor(0x123456), kDrawCopy));
        CToolButtonGraphic tool(CRectL(5, 5, 31, 28), c.state, c.value);
        tool.SetDefaulted(c.defaulted);
        tool.Draw(*image);
        EXPECT_EQ(Pixel(18, 16), c.centre) << c.state << "," << c.value;
    }
}

TEST_F(ButtonLook, DisclosureAndFlyoutPlotTheIconOfTheirState)
{
    // The same icon plotted straight into a second image is what the look must show.
    auto expectIcon = [&](const CGraphic& g, const CIcon& icon, const CRectL& r, bool flatFill) {
        // Both images start from the same background, because whatever the icon leaves uncovered
        // is compared too.
        image->FillRect(CRectL(0, 0, 40, 30), CBrush(CColor(0x123456), kDrawCopy));
        g.Draw(*image);
        CImage want(kImageFormatRGB, 32, 40, 30);
        want.FillRect(CRectL(0, 0, 40, 30), CBrush(CColor(0x123456), kDrawCopy));
        // Disclosure looks paint their rectangle in the face colour before the icon; flyouts plot
        // straight over what is there.
        if (flatFill)
            want.FillRect(r, Tools().Brush_3DFace());
        // Comparing whole images after this also catches anything drawn outside r.
        want.Plot(icon, r);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(Pixel(x, y), want.GetOSPort()->PixelAt(x, y) & 0xFFFFFF) << x << "," << y;
    };
    // 17 by 16 pixels, the default size of the disclosure look.
    const CRectL r(4, 4, 21, 20);
    // On shows the chevron up, off the chevron down. The graphic is a temporary that lives until
    // the call returns, so the lambda can take it by reference.
    expectIcon(CDisclosureButtonGraphic(r, kButtonState_Disabled, kOn),
               Tools().IconSet_DiscloseChevronUp().ButtonState(kButtonState_Disabled), r, true);
    expectIcon(CDisclosureButtonGraphic(r, kButtonState_Rollover, kOff),
               Tools().IconSet_DiscloseChevronDown().ButtonState(kButtonState_Rollover), r, true);
    expectIcon(CFlyoutGraphic(r, kButtonState_Normal, kControlSize_Large),
               Tools().IconSet_Flyout().ButtonState(kButtonState_Normal), r, false);
    // The control size picks the icon set: Small takes the icon tab flyout, Large the ordinary
    // one.
    expectIcon(CFlyoutGraphic(r, kButtonState_Pressed, kControlSize_Small),
               Tools().IconSet_IconTabFlyout().ButtonState(kButtonState_Pressed), r, false);

    // The empty look leaves everything as it was.
    image->FillRect(CRectL(0, 0, 40, 30), CBrush(CColor(0x123456), kDrawCopy));
    CEmptyButtonGraphic(r, kButtonState_Pressed, kOn).Draw(*image);
    EXPECT_EQ(Pixel(12, 12), 0x123456u);

    EXPECT_EQ(CFlyoutGraphic::DefaultWidth(kControlSize_Large), 18);
    EXPECT_EQ(CFlyoutGraphic::DefaultHeight(kControlSize_Large), 13);
    EXPECT_EQ(CFlyoutGraphic::DefaultWidth(kControlSize_Small), 14);
    EXPECT_EQ(CFlyoutGraphic::DefaultHeight(kControlSize_Small), 7);
    // Normal shares the width of Large.
    EXPECT_EQ(CFlyoutGraphic::DefaultWidth(kControlSize_Normal), 18);
}

namespace {

// Makes the look of each layout it builds and keeps its type.
struct LookProbe : CPaneBuilder<CPane> {
    using CPaneBuilder<CPane>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override
    {
        // MakeStyle takes the look's keys from the layout being built, so the look has to be made
        // here, while ev is at hand.
        std::unique_ptr<CButtonGraphic> look(CButtonGraphic::MakeStyle(ev));
        // A type_info lives as long as the program, so this pointer stays good after the look is
        // destroyed at the end of Build. Null records that no look was made.
        made = look ? &TypeOf(look) : nullptr;
        cushion = CButtonGraphic::StyleCushion(ev);
        // The base still makes the pane, so MakePane gets a real view back.
        return CPaneBuilder<CPane>::Build(parent, ev);
    }
    const std::type_info* made = nullptr;
    CRectL cushion;
};

} // namespace

TEST_F(ButtonLook, LayoutsNameTheLookByClassBeforeStyle)
{
    // The layout text below finds the builder by this name. Being static, the probe outlives the
    // test, so a later lookup of the name does not meet a destroyed object.
    static LookProbe probe("TestLookProbe");
    struct Case {
        // A class name wins over a style even when it is unknown: 'CNoSuchLook' together with the
        // bevel style gives the plain look, not a bevel.
        const char* params;
        const std::type_info& type;
    } cases[] = {
        {"", typeid(CButtonGraphic)},
        {"button_style: kButtonStyle_Tool", typeid(CToolButtonGraphic)},
        {"button_style: 11", typeid(CEmptyButtonGraphic)},
        {"button_style: kButtonStyle_Push", typeid(CButtonGraphic)},
        {"button_style: 12", typeid(CButtonGraphic)},
        {"button_style_class: 'CDisclosureButtonGraphic'", typeid(CDisclosureButtonGraphic)},
        {"button_style_class: 'CNoSuchLook', button_style: kButtonStyle_Bevel", typeid(CButtonGraphic)},
        {"button_style_class: 'CToolButtonGraphic', button_style: kButtonStyle_Bevel", typeid(CToolButtonGraphic)},
    };
    for (const Case& c : cases) {
        // Clears the result of the case before; if Build is not reached, the null check fails
        // instead of an old type being compared.
        probe.made = nullptr;
        CExpressView ev;
        // Builds text such as TestLookProbe(width: 10, height: 10, button_style: 11); with the
        // extra comma added only when there are parameters. The view made is not needed, so it is
        // deleted at once.
        delete ev.MakePane(
            (std::string("TestLookProbe(width: 10, height: 10") + (*c.params ? ", " : "") + c.params + ");").c_str(),
            *owner);
        ASSERT_NE(probe.made, nullptr) << c.params;
        EXPECT_EQ(*probe.made, c.type) << c.params;
        EXPECT_EQ(probe.cushion, CRectL(0, 0, 0, 0));
    }
}
