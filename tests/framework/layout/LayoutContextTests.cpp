// The layout context on the headless back end: the named constants, the readers of
// the current view's variables, the builder registry and panes made and measured
// from layout text.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <regex>
#include <stdexcept>
#include <string>

#include "../ui/ViewFixture.h"
#include "framework/controls/drawn/CMenuPopup.h"
#include "framework/controls/drawn/CToolButton.h"
#include "framework/controls/native/CSystemControl.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/CLumoGenerator.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/layout/LumoReaders.h"
#include "framework/layout/LumoRegisterClasses.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// The constant groups as the framework documents them: names in backticks, then values.
const char* const kConstantGroups = R"TXT(
View options (19, unsigned; the option word of a view): `kView_NoOptions` 0x0, `kView_Invisible` 0x1, `kView_Disabled` 0x2, `kView_Target` 0x4, `kView_Bullseye` 0x8, `kView_TabStop` 0x10, `kView_TargetRing` 0x20, `kView_ContextClick` 0x40, `kView_InvalidOnActivate` 0x80, `kView_DrawBuffer` 0x100, `kView_DrawParts` 0x200, `kView_ChunkyScroll` 0x400, `kView_EntireScroll` 0x800, `kView_BigCoordinates` 0x1000, `kView_IgnoreMouseEvents` 0x2000, `kView_MultiOnMouseUp` 0x4000, `kView_NoFocusOnClick` 0x8000, `kView_NoTabNavigate` 0x10000, `kView_SupressSurrenders` 0x20000.
View binding (71, unsigned; how a view follows its parent's resizing): `kBind_XSizeable` 0x1, `kBind_YSizeable` 0x2, `kBind_XCenter` 0x4, `kBind_YCenter` 0x8, `kBind_Left` 0x10, `kBind_Top` 0x20, `kBind_Right` 0x40, `kBind_Bottom` 0x80, `kBind_FixedLeft` 0x10, `kBind_FixedMidX` 0x4, `kBind_FixedRight` 0x40, `kBind_FixedTop` 0x20, `kBind_FixedMidY` 0x8, `kBind_FixedBottom` 0x80, `kBind_FixedCenterLeft` 0x14, `kBind_FixedCenterTop` 0x28, `kBind_FixedCenterRight` 0x44, `kBind_FixedCenterBottom` 0x88, `kBind_SizeLeft` 0x11, `kBind_SizeMidX` 0x5, `kBind_SizeRight` 0x41, `kBind_SizeTop` 0x22, `kBind_SizeMidY` 0xa, `kBind_SizeBottom` 0x82, `kBind_SizeCenterLeft` 0x15, `kBind_SizeCenterTop` 0x2a, `kBind_SizeCenterRight` 0x45, `kBind_SizeCenterBottom` 0x8a, `kBind_Fixed` 0x0, `kBind_Sizeable` 0x3, `kBind_FixedTopLeft` 0x30, `kBind_FixedTopMiddle` 0x24, `kBind_FixedTopRight` 0x60, `kBind_FixedMiddleLeft` 0x18, `kBind_FixedMiddle` 0xc, `kBind_FixedMiddleRight` 0x48, `kBind_FixedBottomLeft` 0x90, `kBind_FixedBottomMiddle` 0x84, `kBind_FixedBottomRight` 0xc0, `kBind_XScrollable` 0x100, `kBind_YScrollable` 0x200, `kBind_PinLeft` 0x400, `kBind_PinTop` 0x800, `kBind_PinRight` 0x1000, `kBind_PinBottom` 0x2000, `kBind_XNoPin` 0x1400, `kBind_YNoPin` 0x2800, `kBind_LimitLeft` 0x4000, `kBind_LimitTop` 0x8000, `kBind_LimitRight` 0x10000, `kBind_LimitBottom` 0x20000, `kBind_PortCoordinates` 0x40000, `kBind_Scrollable` 0x300, `kBind_PinTopLeft` 0xc00, `kBind_PinTopRight` 0x1800, `kBind_PinBottomLeft` 0x2400, `kBind_PinBottomRight` 0x3000, `kBind_NoPin` 0x3c00, `kBind_LimitTopLeft` 0xc000, `kBind_LimitTopMiddle` 0x8000, `kBind_LimitTopRight` 0x18000, `kBind_LimitMiddleLeft` 0x4000, `kBind_LimitMiddle` 0x0, `kBind_LimitMiddleRight` 0x10000, `kBind_LimitBottomLeft` 0x24000, `kBind_LimitBottomMiddle` 0x20000, `kBind_LimitBottomRight` 0x30000, `kBind_ScrollTopLeft` 0xf00, `kBind_ScrollTopRight` 0x1b00, `kBind_ScrollBottomLeft` 0x2700, `kBind_ScrollBottomRight` 0x3300.
Tip placement (6, signed): `kTip_PlaceDefault` 0, `kTip_PlaceAbsoluteCenter` 1, `kTip_PlaceAbove` 2, `kTip_PlaceBelow` 3, `kTip_PlaceLeft` 4, `kTip_PlaceRight` 5.
Window kinds (9, signed): `kWin_Document` 1, `kWin_Alert` 2, `kWin_Dialog` 3, `kWin_Palette` 4, `kWin_Toolbar` 5, `kWin_Popup` 6, `kWin_MDIFrame` 7, `kWin_MDIDocument` 8, `kWin_DocumentSeamless` 12.
Window features (20, unsigned): `kWin_CanClose` 0x1, `kWin_CanMove` 0x2, `kWin_CanSize` 0x4, `kWin_HasSizeBox` 0x8, `kWin_LiveResize` 0x10, `kWin_CanZoom` 0x20, `kWin_CanCollapse` 0x40, `kWin_CanMaximize` 0x20, `kWin_CanMinimize` 0x40, `kWin_CanTarget` 0x80, `kWin_CanBullseye` 0x100, `kWin_CanTabStop` 0x200, `kWin_OpenHidden` 0x400, `kWin_AutoDelete` 0x800, `kWin_DisableOwner` 0x1000, `kWin_DropFiles` 0x2000, `kWin_ResolutionIndependent` 0x4000, `kWin_NoFeatures` 0x0, `kWin_AllFeatures` 0x7f, `kWin_AllTargeting` 0x380.
Window states (4, signed): `kWinState_Default` 0, `kWinState_Normal` 1, `kWinState_Minimized` 2, `kWinState_Maximized` 3.
Monitors (9, signed): `kMonitor_Main` 0, `kMonitor_Big` 1, `kMonitor_Small` 2, `kMonitor_Deep` 3, `kMonitor_Shallow` 4, `kMonitor_Tall` 5, `kMonitor_Short` 6, `kMonitor_Wide` 7, `kMonitor_Thin` 8.
Interiors (10, unsigned; the kinds accepted by "frame_interior"): `kInterior_ScrollerPane` 0, `kInterior_ScrollerGapLeft` 5, `kInterior_ScrollerGapTop` 6, `kInterior_ScrollerGapRight` 7, `kInterior_ScrollerGapBottom` 8, `kInterior_FrameInterior` 0, `kInterior_FrameInsertTop` 1, `kInterior_FrameInsertLeft` 2, `kInterior_FrameInsertBottom` 3, `kInterior_FrameInsertRight` 4.
Frame styles (14, signed): `kFrameEmpty` 0, `kFramePrimaryGroup` 1, `kFrameSecondaryGroup` 2, `kFrameSolidDark` 3, `kFrameSolidGray` 4, `kFrameSolidLight` 5, `kFrameActiveBorder` 6, `kFrameDimBorder` 7, `kFrameOut3D` 8, `kFrameIn3D` 9, `kFrameScrollerWell` 10, `kFrameEtched` 11, `kFrameTargetRing` 12, `kFramePlacard` 13.
Dividers (10, signed; further frame styles): `kDividerLeft` 50, `kDividerTop` 51, `kDividerRight` 52, `kDividerBottom` 53, `kDividerLeftRight` 54, `kDividerTopBottom` 55, `kDividerLeftUIB` 60, `kDividerTopUIB` 61, `kDividerRightUIB` 62, `kDividerBottomUIB` 63.
Text alignment (7, signed): `kAlign_Default` 0, `kAlign_Left` 1, `kAlign_Top` 1, `kAlign_Center` 2, `kAlign_Right` 3, `kAlign_Bottom` 3, `kAlign_Full` 4. (These are not the view alignments "align_left" and so on of view definitions.)
Text trimming (4, signed): `kTrim_None` 0, `kTrim_Start` 1, `kTrim_Middle` 2, `kTrim_End` 3.
Fonts (22, signed; theme font numbers): `kFont_System` 0, `kFont_Application` 1, `kFont_UI` 2, `kFont_UIBold` 3, `kFont_UIItalic` 4, `kFont_UIBoldItalic` 5, `kFont_UILarge` 6, `kFont_UILargeBold` 7, `kFont_UILargeItalic` 8, `kFont_UILargeBoldItalic` 9, `kFont_UIMedium` 10, `kFont_UIMediumBold` 11, `kFont_UIMediumItalic` 12, `kFont_UIMediumBoldItalic` 13, `kFont_UISmall` 14, `kFont_UISmallBold` 15, `kFont_UISmallItalic` 16, `kFont_UISmallBoldItalic` 17, `kFont_UIMicro` 18, `kFont_UIMicroBold` 19, `kFont_UIMicroItalic` 20, `kFont_UIMicroBoldItalic` 21.
Number formats (7, unsigned): `kNumber_Default` 0x0, `kNumber_Integer` 0x0, `kNumber_Decimal` 0x1, `kNumber_FixedDecimal` 0x2, `kNumber_PadInteger` 0x4, `kNumber_ShowPlus` 0x8, `kNumber_WrapAround` 0x10.
Scroller attributes (7, unsigned): `kScroller_XBar` 0x1, `kScroller_YBar` 0x2, `kScroller_SizeBox` 0x4, `kScroller_WellFrame` 0x8, `kScroller_AutoHideScrollBars` 0x10, `kScroller_NoControls` 0x0, `kScroller_AllControls` 0x7.
Control sizes (3, signed): `kControlSize_Normal` 0, `kControlSize_Small` 1, `kControlSize_Large` 2.
Control orientations (7, signed): `kControlOrient_Default` 0, `kControlOrient_Horizontal` 1, `kControlOrient_Vertical` 2, `kControlOrient_Left` 3, `kControlOrient_Right` 4, `kControlOrient_Up` 5, `kControlOrient_Down` 6.
Button kinds (4, signed): `kPushButton` 0, `kCheckButton` 1, `kRadioButton` 2, `kCTAGroupButton` 3.
Button values (3, signed): `kOff` 0, `kOn` 1, `kNeutral` 2.
Button styles (12, signed): `kButtonStyle_Default` 0, `kButtonStyle_Bevel` 1, `kButtonStyle_Push` 2, `kButtonStyle_Check` 3, `kButtonStyle_Radio` 4, `kButtonStyle_Round` 5, `kButtonStyle_SmallCheck` 6, `kButtonStyle_SmallRadio` 7, `kButtonStyle_SmallRound` 8, `kButtonStyle_Disclosure` 9, `kButtonStyle_Tool` 10, `kButtonStyle_None` 11.
Edit options (10, unsigned): `kEdit_NoOptions` 0x0, `kEdit_MultiLine` 0x1, `kEdit_AutoGrow` 0x2, `kEdit_NoFrame` 0x4, `kEdit_ReadOnly` 0x8, `kEdit_Password` 0x10, `kEdit_CanScroll` 0x20, `kEdit_ReturnIsEnter` 0x40, `kEdit_IgnoreFKeys` 0x80, `kEdit_NoRangeAlert` 0x100.
Static text options (3, unsigned): `kStatic_NoOptions` 0x0, `kStatic_Wrap` 0x1, `kStatic_GroupTitle` 0x2.
Slider styles and orientations (6, signed): `kSlider_Standard` 0, `kSlider_Block` 1, `kSlider_Solvane` 2, `kSlider_AutoOrient` 0, `kSlider_Horizontal` 1, `kSlider_Vertical` 2.
Slider ticks (2, signed): `kTicks_None` 0, `kTicks_OneLoc` 1.
Slider fills (8, signed): `kSliderFill_None` 0, `kSliderFill_Custom` 1, `kSliderFill_SolidRGB` 2, `kSliderFill_SolidCMY` 3, `kSliderFill_SolidHSV` 4, `kSliderFill_GradientRGB` 5, `kSliderFill_GradientCMY` 6, `kSliderFill_GradientHSV` 7.
Angle slider options (5, unsigned): `kAngleSlider_Default` 0x0, `kAngleSlider_CCW` 0x0, `kAngleSlider_CW` 0x1, `kAngleSlider_BiDirectional` 0x2, `kAngleSlider_PinValue` 0x4.
Scroll bar styles (4, signed): `kScrollbarStyle_Default` 0, `kScrollbarStyle_Outline` 1, `kScrollbarStyle_Spanwell` 2, `kScrollbarStyle_SpanwellMini` 3.
Tab styles (2, signed): `kTabStyle_Default` 0, `kTabStyle_IconBar` 1.
Cell sheet options (11, unsigned): `kCellSheet_NoOptions` 0x0, `kCellSheet_FlowRight` 0x1, `kCellSheet_OneDimension` 0x2, `kCellSheet_SizeVariable` 0x4, `kCellSheet_VariableResizes` 0x8, `kCellSheet_FillEmpty` 0x10, `kCellSheet_MultiSelect` 0x20, `kCellSheet_ContiguousSelect` 0x40, `kCellSheet_TrackSelect` 0x80, `kCellSheet_TrackRange` 0x100, `kCellSheet_DeselectOutside` 0x200.
Radio popup options (3, unsigned): `kRadio_NoOptions` 0x0, `kRadio_CustomItems` 0x1, `kRadio_ReportAll` 0x2.
Combo box options (3, unsigned): `kCombo_NoOptions` 0x0, `kCombo_Editable` 0x1, `kCombo_CustomItems` 0x2.
List box options (6, unsigned): `kListBox_NoOptions` 0x0, `kListBox_MultiSelect` 0x1, `kListBox_ContiguousSelect` 0x2, `kListBox_TrackSelect` 0x4, `kListBox_TrackRange` 0x8, `kListBox_DeselectOutside` 0x10.
Positions (9, signed; anchors such as "grow_anchor"): `kPos_TopLeft` 0, `kPos_TopMiddle` 1, `kPos_TopRight` 2, `kPos_MiddleLeft` 3, `kPos_Center` 4, `kPos_MiddleRight` 5, `kPos_BottomLeft` 6, `kPos_BottomMiddle` 7, `kPos_BottomRight` 8.
)TXT";

// A pane builder whose steps run the test's checks.
struct ProbeBuilder : CPaneBuilder<CPane> {
    using CPaneBuilder<CPane>::CPaneBuilder;
    // Counts the call before running the hook, so the count grows even when no hook is set. Names
    // that the hook defines through SetGlobal_num32 can be used in the parameters of the same
    // evaluation.
    void SetGlobals(CExpressView& ev) override
    {
        ++globalsCalls;
        if (onGlobals)
            onGlobals(ev);
    }
    // The hook runs before the base measuring, so it sees the view's variables as the layout text
    // gave them. With plainMeasure set the base step is skipped and the metrics stay as the text
    // and the hook left them, which means no cushions are added.
    void Measure(CContext& context, CExpressView& ev) override
    {
        if (onMeasure)
            onMeasure(ev);
        if (!plainMeasure)
            CPaneBuilder<CPane>::Measure(context, ev);
    }
    // The hook comes first and therefore runs even on a builder that is about to throw. The throw
    // comes before the base Build, so the throwing builder itself makes no pane. Its parent and
    // earlier siblings may already exist by then.
    CView* Build(CView& parent, CExpressView& ev) override
    {
        if (onBuild)
            onBuild(ev);
        if (throwOnBuild)
            throw std::runtime_error("probe refused");
        return CPaneBuilder<CPane>::Build(parent, ev);
    }
    // An empty std::function tests as false, so assigning nullptr switches a hook off. The tests
    // store lambdas here that capture locals by reference, and a hook must therefore be cleared
    // before those locals go out of scope or at least before the builder is used again.
    std::function<void(CExpressView&)> onGlobals, onMeasure, onBuild;
    // plainMeasure is set per test and reset by the fixture. throwOnBuild is not reset there,
    // because only Thrower() sets it and that builder is meant to throw for good.
    bool plainMeasure = false, throwOnBuild = false;
    // The fixture does not reset this count, so it runs on across tests. Compare a difference
    // taken within one test, not the total.
    int globalsCalls = 0;
};

// The one builder behind the name "Probe" in layout texts. Constructing it enters the name in the
// builder registry, which happens on the first call. Being static, it stays valid for as long as
// the registry may hand it out, but its hooks and flags are shared by all tests and need resetting
// between them.
ProbeBuilder& Probe()
{
    static ProbeBuilder probe("Probe");
    return probe;
}
// Nothing in the fixture calls this, so a test must call it before it evaluates a text naming
// Thrower. Until then the name is unknown, and an unknown name gives no pane instead of an
// exception.
ProbeBuilder& Thrower()
{
    static ProbeBuilder thrower("Thrower");
    thrower.throwOnBuild = true;
    return thrower;
}

// Gives each test an opened 300 by 200 root context to build under and a Probe builder without
// hooks. Panes that a test holds in a local unique_ptr are destroyed at the end of the test body,
// thus before TearDown destroys the root they were built under.
class LayoutTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<TestContext>(CRectL(0, 0, 300, 200));
        root->Open();
        // This also makes the first call to Probe(), which registers the name before a test
        // evaluates its first layout text.
        Probe().onGlobals = Probe().onMeasure = Probe().onBuild = nullptr;
        Probe().plainMeasure = false;
    }
    void TearDown() override
    {
        // The hooks may still capture locals of the test body that has just ended, so they are
        // dropped before anything else is taken down.
        Probe().onGlobals = Probe().onMeasure = Probe().onBuild = nullptr;
        // The root goes before the base fixture is taken down, in the reverse order of SetUp.
        root.reset();
        ViewTest::TearDown();
    }
    // Runs check while the one probe view of params is measured.
    void WhileMeasured(const std::string& params, const std::function<void(CExpressView&)>& check)
    {
        // Counting the calls guards against an empty pass: if the evaluation never reached
        // Measure, the expectations inside check would not run and the test would otherwise
        // succeed.
        int calls = 0;
        // Skipping the base measuring keeps the metrics at the numbers written in params, so
        // checks on widths and cushions can be worked out from the text alone.
        Probe().plainMeasure = true;
        Probe().onMeasure = [&](CExpressView& ev) {
            ++calls;
            check(ev);
        };
        CExpressView ev;
        // MakePane hands the pane to its caller, hence the delete, which does nothing if the
        // result is null. The temporary string lives until the end of this full expression, so the
        // pointer from c_str() stays valid throughout the evaluation.
        delete ev.MakePane(("Probe(" + params + ");").c_str(), *root);
        // The hook refers to calls and check, which end with this function, so it must not stay in
        // the shared builder.
        Probe().onMeasure = nullptr;
        Probe().plainMeasure = false;
        EXPECT_EQ(calls, 1) << params;
    }
    std::unique_ptr<TestContext> root;
};

// Where the pane sits in its parent and how large it is.
CRectL FrameOf(const CView& v)
{
    // The location gives the corner in the parent, while the view rectangle is used for its size
    // alone. A pane at (5, 1) with a view 50 wide and 20 high gives (5, 1, 55, 21).
    const CPointL at = v.GetLocation();
    const CRectL view = v.GetView();
    return CRectL(at.h, at.v, at.h + view.right - view.left, at.v + view.bottom - view.top);
}

} // namespace

TEST_F(LayoutTest, EveryNamedConstantCarriesItsValue)
{
    // A map keeps one entry per name, so a name listed twice in the text would lower the count
    // checked below.
    std::map<std::string, long> expected;
    const std::string groups = kConstantGroups;
    // Matches a name in backticks, one space and a hexadecimal or decimal number. The group
    // headings and names in double quotes do not match, so prose can be added freely. Hexadecimal
    // digits must be lower case: 0xA would not match as written here and would be read as a plain
    // 0.
    const std::regex entry("`(\\w+)` (0x[0-9a-f]+|[0-9]+)");
    // Base 0 lets std::stol pick the base from the prefix, so 0x10 is read as 16 and 10 as ten.
    for (auto it = std::sregex_iterator(groups.begin(), groups.end(), entry); it != std::sregex_iterator(); ++it)
        expected[(*it)[1]] = std::stol((*it)[2], nullptr, 0);
    // The counts in the group headings add up to the same 320. This is an ASSERT because the
    // comparison below means little if the table was not parsed in full.
    ASSERT_EQ(expected.size(), 320u);
    // Pins the framework's own count as well, so a constant added there must also be added to the
    // text and to both numbers.
    EXPECT_EQ(LumoGlobalCount(), 320u);
    WhileMeasured("", [&](CExpressView& ev) {
        for (const auto& [name, value] : expected) {
            // A start value that matches no entry of the table, so a reader that reports success
            // without writing is caught. The signed groups hold no negative numbers and can be
            // read as unsigned too.
            unsigned int got = 0xDEADBEEF;
            EXPECT_TRUE(ev.FindGlobal_unum32(name.c_str(), got)) << name;
            EXPECT_EQ(long(got), value) << name;
        }
    });
}

TEST_F(LayoutTest, ConstantsCombineInParametersAndAliasesAgree)
{
    // Options are joined with plus, which equals a bitwise or as long as no bit occurs twice: 0x1
    // + 0x10 gives 0x11. The pairs a, b and c name the same value in two ways, for example
    // kWin_CanMaximize and kWin_CanZoom, both 0x20.
    WhileMeasured("opts: kView_Invisible + kView_TabStop, a1: kBind_FixedLeft, a2: kBind_Left, "
                  "b1: kWin_CanMaximize, b2: kWin_CanZoom, c1: kAlign_Top, c2: kAlign_Left",
                  [](CExpressView& ev) {
                      EXPECT_EQ(ev.Get_unum32("opts"), 0x11u);
                      EXPECT_EQ(ev.Get_unum32("a1"), 0x10u);
                      EXPECT_EQ(ev.Get_unum32("a1"), ev.Get_unum32("a2"));
                      EXPECT_EQ(ev.Get_unum32("b1"), 0x20u);
                      EXPECT_EQ(ev.Get_unum32("b1"), ev.Get_unum32("b2"));
                      EXPECT_EQ(ev.Get_num32("c1"), 1);
                      EXPECT_EQ(ev.Get_num32("c1"), ev.Get_num32("c2"));
                  });
}

TEST_F(LayoutTest, ARedefinedConstantLastsOneEvaluation)
{
    int seen = 0;
    Probe().plainMeasure = true;
    // The default of -1 tells a parameter that was not found from the two font numbers expected
    // below.
    Probe().onMeasure = [&](CExpressView& ev) { seen = ev.Get_num32("font", -1); };
    CExpressView ev;
    // The assignment stands before the view in the same text, so the parameter sees 9 instead of
    // the built-in 2.
    delete ev.MakePane("kFont_UI = 9; Probe(font: kFont_UI);", *root);
    EXPECT_EQ(seen, 9);
    // The same CExpressView is used again on purpose: the built-in 2 must be back, so the
    // assignment was kept neither in this object nor in the table of constants.
    delete ev.MakePane("Probe(font: kFont_UI);", *root);
    EXPECT_EQ(seen, 2);
}

TEST_F(LayoutTest, TypedReadersConvertNumbersTextsAndIds)
{
    // The inputs cover a text that is no number, a text that is one, a plain number, an undefined
    // result from dividing by zero, an identifier text and a four-letter text. The name "absent"
    // is left out deliberately.
    WhileMeasured("t: 'abcdef', f: '1.5', n: 7, u: 1 / 0, id: 'Project/Dialog/OKButton', q: 'Undo'",
                  [](CExpressView& ev) {
                      int number = 0;
                      // A text that is not a number still counts as found, and the value written
                      // is the undefined marker. A caller that checks the return value alone would
                      // take that marker for a number.
                      EXPECT_TRUE(ev.Find_num32("t", number));
                      EXPECT_EQ(number, int(kUndefinedLong));
                      double real = -1;
                      EXPECT_TRUE(ev.Find_floatT("f", real));
                      EXPECT_EQ(real, 1.5);
                      // The undefined quotient is found and written as 0.0. The variable held 1.5
                      // from the step before, so this also shows that the reader wrote to it.
                      EXPECT_TRUE(ev.Find_floatT("u", real));
                      EXPECT_EQ(real, 0.0);
                      EXPECT_EQ(ev.Get_floatT("n"), 7.0);
                      EXPECT_FALSE(ev.Find_floatT("absent", real));
                      EXPECT_EQ(ev.Get_TObjID("id"), CObjID("Project/Dialog/OKButton"));
                      EXPECT_EQ(ev.Get_TObjID("n").GetValue(), 7u);
                      // The default stands in for a missing name, not for an undefined value: u
                      // exists, so the result is 0 and not the 5 passed in.
                      EXPECT_EQ(ev.Get_TObjID("u", CObjID::FromValue(5)).GetValue(), 0u);
                      EXPECT_EQ(ev.Get_CString("t").GetUTF8String(), "abcdef");
                      // The same rule for texts: n exists but is a number, so the reader gives an
                      // empty string, while the missing name on the next line gives the default
                      // "x".
                      EXPECT_EQ(ev.Get_CString("n", CString("x")).GetUTF8String(), "");
                      EXPECT_EQ(ev.Get_CString("absent", CString("x")).GetUTF8String(), "x");
                      // A four-letter quoted text reaches the view as text and as number.
                      EXPECT_EQ(ev.Get_CString("q").GetUTF8String(), "Undo");
                      EXPECT_NE(ev.Get_num32("q", int(kUndefinedLong)), int(kUndefinedLong));
                  });
}

TEST_F(LayoutTest, TextsThatReadAsNoFiniteNumberAreAbsentNumbers)
{
    // The values a to d parse to not-a-number or to infinity, 1e999 because it is too large for a
    // double. Unlike the text 'abcdef' read as a whole number, which is found but undefined, these
    // count as absent.
    WhileMeasured("a: 'nan', b: '-nan', c: '1e999', d: '-inf', e: '1e300'", [](CExpressView& ev) {
        for (const char* name : {"a", "b", "c", "d"}) {
            // The readers get different defaults, 4 to 7, so that a value carried over from
            // another reader would show. A failed Find must leave its output as it was.
            double real = 4;
            EXPECT_FALSE(ev.Find_floatT(name, real)) << name;
            EXPECT_EQ(real, 4.0) << name;
            CNumber number(5.0);
            EXPECT_FALSE(ev.Find_CNumber(name, number)) << name;
            EXPECT_EQ(ev.Get_CNumber(name, 6.0).Value(), 6.0) << name;
            EXPECT_EQ(ev.Get_floatT(name, 7.0), 7.0) << name;
        }
        // Large but finite stays what it says.
        EXPECT_EQ(ev.Get_floatT("e"), 1e300);
    });
}

TEST_F(LayoutTest, ReadersWithoutAnEvaluationAnswerTheirDefaults)
{
    // No text has been evaluated with this object, so there is no current view to read from.
    // Readers then fall back to the given default, or to 0 where none is given.
    CExpressView ev;
    EXPECT_EQ(ev.Get_CNumber("x", 3.0).Value(), 3.0);
    EXPECT_EQ(ev.Get_CNumber("x").Value(), 0.0);
    int out = 4;
    EXPECT_FALSE(ev.Find_num32("x", out));
    EXPECT_EQ(out, 4);
    // Without an evaluation the setters have nowhere to write. The calls must do no harm, and the
    // global must not be found afterwards.
    ev.Set_num32("x", 1);
    ev.SetGlobal_num32("x", 1);
    EXPECT_FALSE(ev.FindGlobal_num32("x", out));
}

TEST_F(LayoutTest, SetOnlyReachesTheViewWhileItIsMeasured)
{
    Probe().plainMeasure = true;
    // While the view is measured, a Set reaches its variables and Metrics() can be changed. With
    // the base measuring skipped, the width of 12 written here stands in place of the 10 in the
    // text.
    Probe().onMeasure = [](CExpressView& ev) {
        ev.Set_num32("probe_set", 44);
        ev.Metrics().width = 12;
    };
    int built = 0;
    Probe().onBuild = [&](CExpressView& ev) {
        // Build comes after Measure and still reads the 44 stored there. From this stage on
        // variables can be read but no longer set, which is why probe_late stays unset.
        built = ev.Get_num32("probe_set");
        ev.Set_num32("probe_set", 99); // no destination any more
        ev.Set_num32("probe_late", 1);
        EXPECT_FALSE(ev.Get_bool("probe_late"));
    };
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane("Probe(width: 10, height: 5);", *root));
    ASSERT_TRUE(pane);
    EXPECT_EQ(built, 44);
    // 12 and not 10 shows that the pane is framed from the metrics as they stood at the end of
    // measuring.
    EXPECT_EQ(FrameOf(*pane).right - FrameOf(*pane).left, 12);
}

TEST_F(LayoutTest, MostSpecificNameWins)
{
    // One row holds the parameters of a Probe view, one reader to call on them and the answer as
    // an int. Readers that give a rectangle, a point, a number or a boolean are reduced to one int
    // so that they share the table.
    struct Case {
        const char* params;
        std::function<int(CExpressView&)> read;
        int expected;
    };
    // The narrowest name wins: pad_left beats pad_x, which beats pad, and the default counts when
    // none is given, so "pad: 4, pad_x: 2" gives 2 on the left and 4 at the top. The fallback has
    // limits: text_align does not serve the vertical alignment. A major increment that is not
    // given is ten times the minor one, so "increment: 2" gives 20 and no increment at all gives
    // 10. The scale is multiplied by 10 so that 2.5 survives the conversion to int.
    const Case cases[] = {
        {"pad: 4, pad_x: 2", [](CExpressView& ev) { return LumoPadLeft(ev, -1); }, 2},
        {"pad: 4, pad_x: 2", [](CExpressView& ev) { return LumoPadTop(ev, -1); }, 4},
        {"pad: 4, pad_x: 2, pad_left: 7", [](CExpressView& ev) { return LumoPadLeft(ev, -1); }, 7},
        {"", [](CExpressView& ev) { return LumoPadBottom(ev, -1); }, -1},
        {"frame_size: 3, frame_size_y: 1", [](CExpressView& ev) { return LumoFrameSize(ev, CRectL()).bottom; }, 1},
        {"frame_size: 3, frame_size_y: 1", [](CExpressView& ev) { return LumoFrameSize(ev, CRectL()).right; }, 3},
        {"white_space_x: 6", [](CExpressView& ev) { return LumoWhiteSpace(ev, CRectL(1, 2, 3, 4)).top; }, 2},
        {"cell_count: 5, cell_count_y: 2", [](CExpressView& ev) { return LumoCellCount(ev, CPointL()).h; }, 5},
        {"cell_count: 5, cell_count_y: 2", [](CExpressView& ev) { return LumoCellCount(ev, CPointL()).v; }, 2},
        {"icon_offset: 3", [](CExpressView& ev) { return LumoIconOffset(ev, CPointL(9, 9)).v; }, 3},
        {"text_align: 2, text_align_x: 3", [](CExpressView& ev) { return LumoTextAlignX(ev, 0); }, 3},
        {"text_align: 2", [](CExpressView& ev) { return LumoTextAlignY(ev, 0); }, 0},
        {"margin: 8, margin_height: 3", [](CExpressView& ev) { return LumoMarginTop(ev, 0); }, 3},
        {"margin: 8, margin_height: 3", [](CExpressView& ev) { return LumoMarginRight(ev, 0); }, 8},
        {"cushion_y: 2", [](CExpressView& ev) { return LumoCushion(ev, CRectL(1, 1, 1, 1)).bottom; }, 2},
        {"cushion_y: 2", [](CExpressView& ev) { return LumoCushion(ev, CRectL(1, 1, 1, 1)).left; }, 1},
        {"ok_button: false, default_button: true", [](CExpressView& ev) { return int(LumoDefaultButton(ev, false)); },
         1},
        {"ok_button: false, default_button: true", [](CExpressView& ev) { return int(LumoOKButton(ev, true)); }, 0},
        {"increment: 2", [](CExpressView& ev) { return int(LumoMajorIncrement(ev).Value()); }, 20},
        {"", [](CExpressView& ev) { return int(LumoMajorIncrement(ev).Value()); }, 10},
        {"minor_increment: 3, increment: 2", [](CExpressView& ev) { return int(LumoMajorIncrement(ev).Value()); }, 30},
        {"major_increment: 7, increment: 2", [](CExpressView& ev) { return int(LumoMajorIncrement(ev).Value()); }, 7},
        {"number_value: 4, slider_value: 6", [](CExpressView& ev) { return int(LumoSliderValue(ev, 0.0)); }, 6},
        {"number_minimum: 4", [](CExpressView& ev) { return int(LumoSliderMin(ev, 0.0)); }, 4},
        {"resolution: 96, resolution_y: 50", [](CExpressView& ev) { return int(LumoBaseResolutionY(ev, 72)); }, 50},
        {"resolution: 96, base_resolution: 144", [](CExpressView& ev) { return int(LumoBaseResolutionX(ev, 72)); },
         144},
        {"resolution: 96", [](CExpressView& ev) { return int(LumoLocalResolutionX(ev, 72)); }, 96},
        {"scale: '2.5'", [](CExpressView& ev) { return int(LumoScaleY(ev, 1) * 10); }, 25},
    };
    for (const Case& c : cases)
        WhileMeasured(c.params, [&](CExpressView& ev) { EXPECT_EQ(c.read(ev), c.expected) << c.params; });
}

TEST_F(LayoutTest, OptionWordsTakeBooleansThenForcedBits)
{
    // Like the table of the test before, but the readers give option words, compared as raw
    // unsigned values.
    struct Case {
        const char* params;
        std::function<LumoFlags(CExpressView&)> read;
        unsigned int expected;
    };
    // Start with the whole word from the text or else the default, apply the single booleans, then
    // force bits on and off. First row: 17 is 0x11, view_invisible: false clears 0x1, then 0x4 is
    // forced on and 0x10 off, leaving 0x4. text_framed works the other way round, since its bit
    // means no frame: true clears 0x4 and false sets it. In the last row an explicit 0 replaces
    // the default 0x7, so only the size box bit 0x4 is left.
    const Case cases[] = {
        {"view_options: 17, view_invisible: false",
         [](CExpressView& ev) { return LumoViewOptions(ev, 0u, 0x4u, 0x10u); }, 0x4},
        {"view_invisible: true, view_supress_surrenders: true",
         [](CExpressView& ev) { return LumoViewOptions(ev, 0x2u); }, 0x20003},
        {"", [](CExpressView& ev) { return LumoViewOptions(ev, 0x8u); }, 0x8},
        {"text_options: 5, text_framed: true", [](CExpressView& ev) { return LumoTextOptions(ev, 0u); }, 0x1},
        {"text_framed: false", [](CExpressView& ev) { return LumoTextOptions(ev, 0u); }, 0x4},
        {"window_can_maximize: true, window_can_close: true",
         [](CExpressView& ev) { return LumoWindowFeatures(ev, 0u); }, 0x21},
        {"view_binding: kBind_Sizeable, view_invisible: true", [](CExpressView& ev) { return LumoViewBinding(ev, 0u); },
         0x3},
        {"cell_deselect_outside: true", [](CExpressView& ev) { return LumoCellOptions(ev, 0u); }, 0x200},
        {"scroller_attributes: 0, scroller_size_box: true",
         [](CExpressView& ev) { return LumoScrollerAttributes(ev, 0x7u); }, 0x4},
    };
    for (const Case& c : cases)
        WhileMeasured(c.params, [&](CExpressView& ev) { EXPECT_EQ(c.read(ev).Value(), c.expected) << c.params; });
}

TEST_F(LayoutTest, ColourComponentsAreClampedIntoTheirBytes)
{
    // A component replaces one byte of the default colour and leaves the others, including the top
    // byte. In the first colour 300 is held at 0xFF and -5 at 0, which turns 0xAA112233 into
    // 0xAAFF0033. The suffixes r and h address the same byte, so 16 as color2_h puts 0x10 where
    // color1_r put 0xFF.
    WhileMeasured("color1_r: 300, color1_s: -5, color2_h: 16, color2_v: 255", [](CExpressView& ev) {
        EXPECT_EQ(LumoColor1(ev, CColor(0xAA112233)).Value(), 0xAAFF0033u);
        EXPECT_EQ(LumoColor2(ev, CColor(0x00112233)).Value(), 0x001022FFu);
        // Reading again must give the same answer, so a reader may not use up or change the
        // variables.
        EXPECT_EQ(LumoColor2(ev, CColor(0x00112233)).Value(), 0x001022FFu);
    });
}

TEST_F(LayoutTest, SizesComeFromTheMetricsLessTheCushions)
{
    // The cushion is 5 on three sides and 0 on the right, so the width is 100 - 5 = 95 and the
    // height 40 - 5 - 5 = 30. The left edge is 3 + 5 = 8 and the top 4 + 5 = 9, which puts the
    // right edge at 8 + 95 = 103 and the bottom at 9 + 30 = 39.
    WhileMeasured("width: 100, height: 40, left: 3, top: 4, cushion: 5, cushion_right: 0", [](CExpressView& ev) {
        EXPECT_EQ(LumoWidth(ev), 95);
        EXPECT_EQ(LumoHeight(ev), 30);
        EXPECT_EQ(LumoLeft(ev), 8);
        EXPECT_EQ(LumoRight(ev), 103);
        EXPECT_EQ(LumoFrame(ev), CRectL(8, 9, 103, 39));
    });
    // With no size or position given, the cushions are not applied: the width is 0 and not -10,
    // and the left edge 0 and not 5.
    WhileMeasured("cushion: 5", [](CExpressView& ev) {
        EXPECT_EQ(LumoWidth(ev), 0);
        EXPECT_EQ(LumoLeft(ev), 0);
        EXPECT_EQ(LumoFrame(ev), CRectL(0, 0, 0, 0));
    });
}

// The expected values follow from + (to - from) * sin(t * pi / 2), rounded to the nearest integer.
// At t = 0.5 the sine is about 0.707, so 0 to 100 gives 71 and 10 to 20 gives 17. A negative t
// stays at the start value. This needs no view, hence a plain TEST without the fixture.
TEST(SmoothInterpolation, RisesAlongAQuarterSineWithinItsEnds)
{
    struct Case {
        int from, to;
        double t;
        int expected;
    } const cases[] = {{0, 100, 0.5, 71}, {0, 100, 1.0, 100}, {0, 100, 0.0, 0},  {0, 100, 1.0001, 100},
                       {10, 20, 0.5, 17}, {0, 100, -0.5, 0},  {-50, 50, 1.0, 50}};
    for (const Case& c : cases)
        EXPECT_EQ(SmoothInterpolation(c.from, c.to, c.t), c.expected) << c.t;
    // Goes well past t = 1, where an unclamped curve would fall again. Only the upper bound is
    // checked here.
    for (double t = 0; t <= 4; t += 0.01)
        EXPECT_LE(SmoothInterpolation(0, 100, t), 100);
}

TEST_F(LayoutTest, TheLaterBuilderOfANameWinsAndUnknownNamesFindNone)
{
    // Both are static because the registry hands out pointers to them and must not be left with
    // dangling ones. Function statics are constructed in the order they are reached, so second is
    // the later registration.
    static ProbeBuilder first("RegisteredTwice");
    static ProbeBuilder second("RegisteredTwice");
    EXPECT_EQ(CViewBuilderBase::GetBuilder("RegisteredTwice"), &second);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("NotRegisteredAnywhere"), nullptr);
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CPane"), CPane::GetBuilder());
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CView"), CView::GetBuilder());
    EXPECT_EQ(CViewBuilderBase::GetBuilder("CContext"), CContext::GetBuilder());
    // The last class registered so far.
    EXPECT_EQ(LumoRegisterClasses(), CToolButton::GetBuilder());
}

TEST_F(LayoutTest, EveryFrameworkClassIsRegisteredUnderItsOwnName)
{
    // Called here so that the test also holds when it is run on its own, without relying on
    // another test to have registered the classes.
    LumoRegisterClasses();
    const char* const names[] = {
        "CView",
        "CContext",
        "CWindow",
        "CDocumentWindow",
        "CFloater",
        "CToolbar",
        "CPopup",
        "CDialog",
        "CAlert",
        "CPane",
        "CScroller",
        "CScrollPane",
        "CScalePane",
        "CGridPane",
        "CSheet",
        "CCellSheet",
        "CListSheet",
        "CZoomPane",
        "CVelmoraSlider",
        "CAngleSlider",
        "CButton",
        "CCasePane",
        "CCheckButton",
        "CComboBox",
        "CCustomButton",
        "CCustomScrollbar",
        "CCustomSlider",
        "CEditNumber",
        "CEditPopupSlider",
        "CEditSlider",
        "CEditString",
        "CFlyoutPopup",
        "CFrameInsert",
        "CFramePane",
        "CGroupPane",
        "CHorizontalSizeBar",
        "CIconButton",
        "CListBox",
        "CMenuBarPane",
        "CMenuPopup",
        "CPopupSlider",
        "CProgressBar",
        "CPushButton",
        "CRadioButton",
        "CRadioPopup",
        "CScrollBar",
        "CSizeBar",
        "CSizeBox",
        "CStaticImage",
        "CStaticText",
        "CSwitchPane",
        "CSwitchPopup",
        "CSystemButton",
        "CSystemControl",
        "CSystemProgress",
        "CTabbedFrame",
        "CTabbedPane",
        "CTabEnclosurePane",
        "CTabPane",
        "CVerticalSizeBar",
        "CWellPopup",
        "CZoomPanel",
        "CZoomProgressCombo",
        "CToolGrid",
        "CToolButton",
    };
    // Keeps the list from shrinking unnoticed. The number has to be raised along with the list
    // when a class is added.
    EXPECT_EQ(std::size(names), 65u);
    for (const char* name : names) {
        const CViewBuilderBase* builder = CViewBuilderBase::GetBuilder(name);
        EXPECT_NE(builder, nullptr) << name;
    }
}

TEST_F(LayoutTest, EachBuilderDefinesItsConstantsOncePerEvaluation)
{
    // Defines a constant through the builder and then uses it in that builder's own parameter,
    // which works only if SetGlobals has run before the parameters are evaluated.
    Probe().onGlobals = [](CExpressView& ev) { ev.SetGlobal_num32("probe_default", 42); };
    // The count carries over from other tests, so only the growth from here on is compared.
    const int before = Probe().globalsCalls;
    int seen = 0;
    Probe().plainMeasure = true;
    Probe().onMeasure = [&](CExpressView& ev) { seen = ev.Get_num32("p"); };
    CExpressView ev;
    delete ev.MakePane("Probe(p: probe_default);", *root);
    EXPECT_EQ(Probe().globalsCalls - before, 1);
    EXPECT_EQ(seen, 42);
}

TEST_F(LayoutTest, MakePaneBuildsTheTreeUnderTheParent)
{
    CExpressView ev;
    // The caller owns the result even though the root lists it as a child. It is destroyed at the
    // end of the test body, while the root is still alive.
    std::unique_ptr<CPane> pane(
        ev.MakePane("CPane(placement: place_column, view_options: kView_Invisible + kView_TabStop) {"
                    " CPane(width: 40, height: 10); CPane(width: 20, height: 30, horizontal: align_left, view_id: "
                    "'Layout/Test/Second'); }",
                    *root));
    ASSERT_TRUE(pane);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_EQ(pane->GetParent(), root.get());
    EXPECT_FALSE(pane->IsVisible());
    // The column is as wide as its widest child, 40, and as high as both together, 10 + 30 = 40.
    // The second child therefore begins at 10 and, aligned left, keeps its own width of 20.
    EXPECT_EQ(FrameOf(*pane), CRectL(0, 0, 40, 40));
    ASSERT_EQ(pane->ChildCount(), 2u);
    EXPECT_EQ(FrameOf(*pane->GetChild(0)), CRectL(0, 0, 40, 10));
    EXPECT_EQ(FrameOf(*pane->GetChild(1)), CRectL(0, 10, 20, 40));
    EXPECT_EQ(pane->GetChild(1)->ID(), CObjID("Layout/Test/Second"));
    // After the evaluation the object holds no generator, parent or context any more, so it keeps
    // no pointers to views that may be destroyed before it.
    EXPECT_EQ(ev.GetGenerator(), nullptr);
    EXPECT_EQ(ev.GetParentView(), nullptr);
    EXPECT_EQ(ev.GetContext(), nullptr);
}

TEST_F(LayoutTest, APaneIsMeasuredWithItsCushionsAndFramedWithinThem)
{
    CExpressView ev;
    // Here the base measuring runs and adds the cushions around the given size, so width and
    // height are those of the pane itself: it starts at (5, 1) and ends at 5 + 50 = 55 and 1 + 20
    // = 21. The plain Probe views get no such addition, and their cushions come out of the given
    // width.
    std::unique_ptr<CPane> pane(ev.MakePane("CPane(width: 50, height: 20, cushion: 5, cushion_top: 1);", *root));
    ASSERT_TRUE(pane);
    EXPECT_EQ(FrameOf(*pane), CRectL(5, 1, 55, 21));
}

TEST_F(LayoutTest, UnknownClassesAndPlainViewsMakeNothingButTheirChildrenFindTheParent)
{
    CExpressView ev;
    EXPECT_EQ(ev.MakePane("NoSuchPane(width: 10, height: 10);", *root), nullptr);
    // CView and CContext are registered names, unlike NoSuchPane, yet they give no pane here
    // either.
    EXPECT_EQ(ev.MakePane("CView(width: 10, height: 10);", *root), nullptr);
    EXPECT_EQ(ev.MakePane("CContext(width: 10, height: 10);", *root), nullptr);
    EXPECT_EQ(root->ChildCount(), 0u);
    // The unknown outer view is passed over and its child is built directly under the root. The
    // null result does not mean that nothing was made, and the caller gets no pointer to the
    // child; the child count is what shows it.
    EXPECT_EQ(ev.MakePane("NoSuchPane() { CPane(width: 10, height: 10); }", *root), nullptr);
    EXPECT_EQ(root->ChildCount(), 1u);
    EXPECT_TRUE(alerts.alerts.empty());
}

TEST_F(LayoutTest, MakePaneInitialisesUnderAnInitialisedParent)
{
    CExpressView ev;
    std::unique_ptr<CPane> before(ev.MakePane("CPane(width: 10, height: 10);", *root));
    ASSERT_TRUE(before);
    // While the parent is not initialised, MakePane leaves the new pane uninitialised too. This
    // has to be checked before InitializeHierarchy runs on the root.
    EXPECT_FALSE(before->IsInitialized());
    root->InitializeHierarchy();
    // Under an initialised parent, MakePane has to initialise the whole new tree, so the nested
    // pane is checked as well as the outer one.
    std::unique_ptr<CPane> after(ev.MakePane("CPane(width: 10, height: 10) { CPane(width: 5, height: 5); }", *root));
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->IsInitialized());
    EXPECT_TRUE(after->GetChild(0)->IsInitialized());
}

TEST_F(LayoutTest, AFailedEvaluationLeavesTheParentAsItWas)
{
    // Registers the name; without this call the text below would hold an unknown class and nothing
    // would be thrown.
    Thrower();
    CExpressView ev;
    // By the time Thrower refuses, the outer pane and the first child come earlier in the text, so
    // this checks that a half-made tree is removed from the root. The exception reaches the caller
    // with its own type.
    EXPECT_THROW(ev.MakePane("CPane(width: 10, height: 10) { CPane(width: 5, height: 5); Thrower(); }", *root),
                 std::runtime_error);
    EXPECT_EQ(root->ChildCount(), 0u);
    // The missing closing parenthesis is an error in the text itself and surfaces as a
    // std::logic_error. The same object is used again after the first failure, so that failure
    // must not have left it stuck.
    EXPECT_THROW(ev.MakePane("CPane(width: 10", *root), std::logic_error);
    EXPECT_EQ(root->ChildCount(), 0u);
    EXPECT_EQ(ev.GetGenerator(), nullptr);
    EXPECT_EQ(ev.GetParentView(), nullptr);
}

TEST_F(LayoutTest, MeasurePaneAnswersTheRootsSizeAndMakesNothing)
{
    CExpressView ev;
    // The answer is the room the pane takes up, cushions included: with cushion_x: 5 the width is
    // 40 + 5 + 5 = 50. A row adds the widths, 40 + 5 = 45, and takes the greatest height, 50.
    EXPECT_EQ(ev.MeasurePane("CPane(width: 40, height: 30);", *root), CPointL(40, 30));
    EXPECT_EQ(ev.MeasurePane("CPane(width: 40, height: 30, cushion_x: 5);", *root), CPointL(50, 30));
    EXPECT_EQ(ev.MeasurePane(
                  "CPane(placement: place_row) { CPane(width: 40, height: 30); CPane(width: 5, height: 50); }", *root),
              CPointL(45, 50));
    EXPECT_EQ(root->ChildCount(), 0u);
    // Unlike MakePane, which throws on the same kind of broken text, measuring answers (0, 0). A
    // null text gives the same, so a caller cannot tell either from a pane of no size.
    EXPECT_EQ(ev.MeasurePane("CPane(width: 40", *root), CPointL(0, 0));
    EXPECT_EQ(ev.MeasurePane(nullptr, *root), CPointL(0, 0));
    EXPECT_EQ(ev.GetMeasureResult(), nullptr);
}

TEST_F(LayoutTest, AMissingLayoutResourceGivesNone)
{
    CExpressView ev;
    // A layout that cannot be found is an ordinary result and not an exception: null from the Make
    // calls and (0, 0) from measuring, also when the name itself is null. Callers have to test for
    // it.
    EXPECT_EQ(ev.MakeFromResourceName("No Such Layout"), nullptr);
    EXPECT_EQ(ev.MakePaneFromResourceID(31999, *root), nullptr);
    EXPECT_EQ(ev.MeasurePaneFromResourceName(nullptr, *root), CPointL(0, 0));
}
