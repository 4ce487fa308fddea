// The help line shows the localised text of a help value with its arguments, and its tip
// the same text.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/native/CTip.h"
#include "framework/ui/ViewFixture.h"
#include "plugin/shell/HelperTextDisplay.h"

using namespace Kalvex;

namespace {

// The dialog's shape as far as the help line goes: the options bar two levels below
// the pane that holds the help line somewhere inside it.
class HelperTextDisplay : public viewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        window = std::make_unique<viewtest::TestContext>(CRectL(0, 0, 400, 100));
        window->Open();
        auto* strip = new CPane(*window, CRectL(0, 0, 400, 40), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                CObjID("test/strip"));
        bar = new CPane(*strip, CRectL(0, 0, 400, 40), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        CObjID("test/bar"));
        auto* footer = new CPane(*window, CRectL(0, 60, 400, 100), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                 CObjID("test/footer"));
        line = new CStaticText(*footer, CRectL(0, 0, 380, 16), CFlags<unsigned int>(), CFlags<unsigned int>(),
                               Tavolin::kHelpTextID, CString(), CFont(), kAlign_Left, kAlign_Center, false, false);
    }
    void TearDown() override
    {
        window.reset();
        ViewTest::TearDown();
    }
    std::string Shown() const { return line->GetText().GetUTF8String(); }
    int TipCount() const
    {
        int n = 0;
        for (CTip* t = line->FindTip(CTip::kTip, CTip::kTip); t; t = t->next)
            ++n;
        return n;
    }

    std::unique_ptr<viewtest::TestContext> window;
    CPane* bar = nullptr;
    CStaticText* line = nullptr;
};

TEST_F(HelperTextDisplay, ValuesWithoutTextEmptyTheLineAndItsTip)
{
    for (int value : {0, 34, 1000, -1}) {
        Tavolin::ShowHelperText(*bar, Tavolin::kHelpHandTool, nullptr);
        ASSERT_EQ("Click+drag, to scroll the image in the preview window.", Shown());
        Tavolin::ShowHelperText(*bar, Tavolin::EHelperText(value), nullptr);
        EXPECT_EQ("", Shown()) << value;
        EXPECT_EQ("", line->FindTip(CTip::kTip, CTip::kTip)->text.GetUTF8String()) << value;
    }
}

TEST_F(HelperTextDisplay, ArgumentsTakeTheirMarkersInListOrder)
{
    struct Case {
        Tavolin::EHelperText value;
        std::list<std::wstring> arguments;
        const char* shown;
    } cases[] = {
        {Tavolin::kHelpSelectionMeasurement, {L"12.5 cm", L"3 cm"}, "Selection is 12.5 cm by 3 cm."},
        {Tavolin::kHelpSurfaceMeasurement, {L"7", L"40"}, "Plane is 7 by 40."},
        {Tavolin::kHelpSurfaceAngle, {L"90\u00b0"}, "Plane angle to parent 90\u00b0."},
        {Tavolin::kHelpSelectionMeasurement, {}, "Selection is ^0 by ^1."},
    };
    for (const Case& c : cases) {
        Tavolin::ShowHelperText(*bar, c.value, &c.arguments);
        EXPECT_EQ(c.shown, Shown());
        EXPECT_EQ(c.shown, line->FindTip(CTip::kTip, CTip::kTip)->text.GetUTF8String());
    }
}

TEST_F(HelperTextDisplay, ALineWithoutATipGetsOneGeneralTipOnFirstUseHoldingTheText)
{
    ASSERT_EQ(nullptr, line->FindTip(CTip::kTip, CTip::kTip));
    Tavolin::ShowHelperText(*bar, Tavolin::kHelpZoomTool, nullptr);
    const char* zoom = "Click to zoom-in on the image in the preview window. Opt+click to zoom-out. Click+drag to "
                       "zoom-in on an area.";
    CTip* tip = line->FindTip(CTip::kTip, CTip::kTip);
    ASSERT_NE(nullptr, tip);
    EXPECT_EQ(zoom, tip->text.GetUTF8String());
    EXPECT_EQ(zoom, Shown());
    Tavolin::ShowHelperText(*bar, Tavolin::kHelpBrushTool, nullptr);
    EXPECT_EQ(1, TipCount()) << "the tip is made once";
}

TEST_F(HelperTextDisplay, TheTipOfTheLinesStateIsTheOneThatFollows)
{
    line->AddTip(CString("general"), CTip::kTip);
    line->AddTip(CString("while able"), CTip::kTipEnabled);
    line->AddTip(CString("while not able"), CTip::kTipDisabled);
    Tavolin::ShowHelperText(*bar, Tavolin::kHelpEyedropperTool, nullptr);
    const char* eyedropper =
        "Click to select a color for painting. Click on the color swatch to open the color picker.";
    EXPECT_EQ(eyedropper, line->FindTip(CTip::kTipEnabled, 0)->text.GetUTF8String());
    EXPECT_EQ("while not able", line->FindTip(CTip::kTipDisabled, 0)->text.GetUTF8String());
    EXPECT_EQ("general", line->FindTip(CTip::kTip, 0)->text.GetUTF8String());

    line->Disable();
    Tavolin::ShowHelperText(*bar, Tavolin::kHelpEditPlaneTool, nullptr);
    EXPECT_EQ("Select, edit, move and resize planes.", line->FindTip(CTip::kTipDisabled, 0)->text.GetUTF8String());
    EXPECT_EQ(eyedropper, line->FindTip(CTip::kTipEnabled, 0)->text.GetUTF8String());
}

// The help line is the static text of its id found from the options bar's second
// ancestor down: from a bar whose second ancestor holds none (a window's top pane has no
// second ancestor; a bar deeper in a box beside the line's footer), or with the line gone
// and only a pane of its id left, the text shows nowhere, and no view, the line elsewhere
// in the window or a static text beside it, takes it or a tip.
TEST_F(HelperTextDisplay, WithoutAHelpLineNothingIsShown)
{
    CView* footer = line->GetParent();
    auto* beside =
        new CStaticText(*footer, CRectL(0, 20, 380, 36), CFlags<unsigned int>(), CFlags<unsigned int>(),
                        CObjID("test/beside"), CString("beside"), CFont(), kAlign_Left, kAlign_Center, false, false);
    const auto untouched = [&](const char* what) {
        EXPECT_EQ("", Shown()) << what;
        EXPECT_EQ(0, TipCount()) << what;
        EXPECT_EQ("beside", beside->GetText().GetUTF8String()) << what;
        EXPECT_EQ(nullptr, beside->FindTip(CTip::kTip, CTip::kTip)) << what;
    };
    auto* lone =
        new CPane(*window, CRectL(0, 0, 10, 10), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/lone"));
    Tavolin::ShowHelperText(*lone, Tavolin::kHelpHandTool, nullptr);
    untouched("a bar at the window's top");
    auto* box =
        new CPane(*window, CRectL(0, 40, 400, 60), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/box"));
    auto* inner =
        new CPane(*box, CRectL(0, 0, 400, 20), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/inner"));
    auto* deep =
        new CPane(*inner, CRectL(0, 0, 400, 20), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("test/deep"));
    Tavolin::ShowHelperText(*deep, Tavolin::kHelpHandTool, nullptr);
    untouched("a bar whose second ancestor holds no help line");

    delete line;
    line = nullptr;
    auto* impostor =
        new CPane(*footer, CRectL(0, 0, 380, 16), CFlags<unsigned int>(), CFlags<unsigned int>(), Tavolin::kHelpTextID);
    Tavolin::ShowHelperText(*bar, Tavolin::kHelpHandTool, nullptr);
    EXPECT_EQ(nullptr, impostor->FindTip(CTip::kTip, CTip::kTip)) << "a pane of the line's id is no help line";
    EXPECT_EQ("beside", beside->GetText().GetUTF8String());
    EXPECT_EQ(nullptr, beside->FindTip(CTip::kTip, CTip::kTip));
}

} // namespace
