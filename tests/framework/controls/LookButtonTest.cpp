// The look-driven button: sizes measured from its look, the state handed to the look
// before each drawing, and the space bar pressing a focused button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/controls/drawn/CButton.h"
#include "framework/controls/drawn/CButtonGraphicFamily.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/ViewFixture.h"
#include "platform/graphics/GraphicsContext.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// Checks the button that leaves its drawing to a look object. Buttons are mostly built from layout
// text by Build, and the results are read in three ways: Root collects the commands that reach it,
// TracedLook writes the name of the face it was asked to draw into gHit, and Pixel reads colours
// back from the root's port. A test must call Paint before it reads a face or a pixel.
class Root : public TestContext {
public:
    Root() : TestContext(CRectL(0, 0, 200, 100)) {}
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    std::vector<CObjID> commands;
};

// Which face a look's drawing ended in.
class TracedLook : public CButtonGraphic {
public:
    // Keeps a reference, so the string must outlive each look made with it.
    explicit TracedLook(std::string& hit) : hit_(hit) {}
    void DrawDefaulted(CSystemPort&) const override { hit_ = "Defaulted"; }
    void DrawNormalOff(CSystemPort&) const override { hit_ = "NormalOff"; }
    void DrawNormalOn(CSystemPort&) const override { hit_ = "NormalOn"; }
    void DrawNormalNeutral(CSystemPort&) const override { hit_ = "NormalNeutral"; }
    void DrawPressOff(CSystemPort&) const override { hit_ = "PressOff"; }
    void DrawPressOn(CSystemPort&) const override { hit_ = "PressOn"; }
    void DrawRolloverOff(CSystemPort&) const override { hit_ = "RolloverOff"; }

private:
    std::string& hit_;
};

// Global because MakeTraced is registered as a plain function and can carry no state of its own.
// Each traced look therefore writes to this one string, and the last face drawn wins.
std::string gHit;
CButtonGraphic* MakeTraced()
{
    return new TracedLook(gHit);
}

class LookButton : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<Root>();
        root->Open();
        // Registered before a test can name the style in button_style_class.
        CButtonGraphic::RegisterStyle("TestTracedLook", &MakeTraced);
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // Wraps the parameters into a layout, so that "width: 30" becomes "CButton(width: 30);". The
    // caller owns the button. The result is null when no CButton comes out, which is why tests
    // assert on it first.
    CButton* Build(const std::string& params)
    {
        CExpressView ev;
        return dynamic_cast<CButton*>(ev.MakePane(("CButton(" + params + ");").c_str(), *root));
    }
    void Paint()
    {
        root->InvalidateContext(Rect(0, 0, 200, 100));
        root->UpdateContext(Rect(0, 0, 200, 100));
    }
    // Drops the top byte, so colours compare by red, green and blue alone.
    std::uint32_t Pixel(int x, int y) { return root->GetOSPort()->PixelAt(x, y) & 0xFFFFFF; }
    std::unique_ptr<Root> root;
};

} // namespace

TEST_F(LookButton, MeasuredFromTheLooksInteriorAndOutset)
{
    // The bevel look adds 4 to the interior's width: 40 gives 44, and the 27 measured without
    // parameters means an interior of 23. A width or height given outright is taken as it is,
    // while a missing one is still measured, as in the last case with its height of 22.
    struct Case {
        const char* params;
        CRectL bounds;
    } cases[] = {
        {"", {0, 0, 26, 23}},
        {"button_style: kButtonStyle_Bevel", {0, 0, 27, 23}},
        {"button_style: kButtonStyle_Bevel, interior_width: 40", {0, 0, 44, 23}},
        {"button_style: kButtonStyle_Disclosure, interior_height: 4", {0, 0, 17, 6}},
        {"button_style: kButtonStyle_Tool, width: 50, height: 30", {0, 0, 50, 30}},
        {"button_style: kButtonStyle_None, width: 50", {0, 0, 50, 22}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CButton> b(Build(c.params));
        ASSERT_TRUE(b) << c.params;
        EXPECT_EQ(b->GetBounds(), c.bounds) << c.params;
    }
    // Without a given size, the least and the default size equal the measured bounds.
    std::unique_ptr<CButton> bevel(Build("button_style: kButtonStyle_Bevel"));
    EXPECT_EQ(bevel->GetMinSize(), CPointL(27, 23));
    EXPECT_EQ(bevel->GetDefaultSize(), CPointL(27, 23));
}

TEST_F(LookButton, TheClassNamesTheLookAndTheStyleIsKept)
{
    std::unique_ptr<CButton> b(
        Build("button_style_class: 'CEmptyButtonGraphic', button_style: kButtonStyle_Tool, width: 40, height: 20"));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->GetLook());
    // typeid applied to a reference to a polymorphic class gives the type of the object itself, so
    // this tells the empty look from its base class.
    const CButtonGraphic& look = *b->GetLook();
    EXPECT_EQ(typeid(look), typeid(CEmptyButtonGraphic));
    // The class decides which look is made, but the button still reports the style it was given.
    EXPECT_EQ(b->GetStyle(), kButtonStyle_Tool);
    EXPECT_EQ(b->GetLook()->GetOwner(), b.get());

    // Nothing but what lies behind: the root's own face.
    Paint();
    // (20, 10) lies inside the 40 by 20 button and (150, 80) well outside it.
    EXPECT_EQ(Pixel(20, 10), Pixel(150, 80));
}

TEST_F(LookButton, TheLookIsHandedPressedForOnAndDefaultedForFocus)
{
    // A check button that is on draws PressOn with no bits set, so NormalOn is not what an on
    // button shows. Focus draws Defaulted only while nothing else claims the face: with 0x2 set as
    // well, PressOff wins.
    struct Case {
        EButtonKind kind;
        EButtonValue value;
        unsigned int bits;
        bool focus;
        const char* face;
    } cases[] = {
        {kPushButton, kOff, 0, false, "NormalOff"},          {kCheckButton, kOn, 0, false, "PressOn"},
        {kCheckButton, kNeutral, 0, false, "NormalNeutral"}, {kPushButton, kOff, 0x2, false, "PressOff"},
        {kPushButton, kOff, 0x4, false, "RolloverOff"},      {kPushButton, kOff, 0, true, "Defaulted"},
        {kPushButton, kOff, 0x2, true, "PressOff"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CButton> b(Build("button_style_class: 'TestTracedLook', width: 30, height: 20, button_kind: "
                                         + std::to_string(int(c.kind))
                                         + ", button_value: " + std::to_string(int(c.value))));
        ASSERT_TRUE(b);
        b->SetCanTarget(true);
        b->SetCanBullseye(true);
        if (c.focus) {
            ASSERT_TRUE(b->BecomeBullseye(true));
        }
        b->SetState(c.value, CFlags<unsigned int>(c.bits), false);
        // Emptied after the state is set and just before painting, so a face left by an earlier
        // case or drawing cannot pass for this one.
        gHit.clear();
        Paint();
        EXPECT_EQ(gHit, c.face) << c.kind << " " << c.value << " " << c.bits << " " << c.focus;
        EXPECT_EQ(b->GetLook()->GetBounds(), CRectL(0, 0, 30, 20));
        // Gives up the focus before the button is destroyed at the end of the round.
        b->RetireBullseye(true);
    }
}

TEST_F(LookButton, AFocusedButtonIsPressedOnceBySpaceKeyUp)
{
    std::unique_ptr<CButton> b(Build("width: 30, height: 20"));
    ASSERT_TRUE(b);
    const CKeyboardKey space(49, ' '), other(36, '\r');
    // Returns whether the button took the key, which the last checks below depend on.
    auto send = [&](CObjID kind, const CKeyboardKey& key) {
        return b->HandleKeyboard(CKeyboardMessage(kind, key, CKeyboardMod(), CSystemTime::Now()));
    };
    // Without focus, the space bar does nothing.
    send(kMsg_KeyUp, space);
    EXPECT_TRUE(root->commands.empty());

    b->SetCanTarget(true);
    b->SetCanBullseye(true);
    ASSERT_TRUE(b->BecomeBullseye(true));
    EXPECT_TRUE(b->HasFocus());
    // The press comes on key up, and only for the space bar: neither the key down nor another
    // key's release sends a command.
    send(kMsg_KeyDown, space);
    EXPECT_TRUE(root->commands.empty());
    send(kMsg_KeyUp, other);
    EXPECT_TRUE(root->commands.empty());
    EXPECT_TRUE(send(kMsg_KeyUp, space));
    EXPECT_EQ(root->commands.size(), 1u);
    // Once deactivated, the button refuses the key and the count stays at 1.
    b->Bullseye_Deactivate();
    EXPECT_FALSE(b->HasFocus());
    EXPECT_FALSE(send(kMsg_KeyUp, space));
    EXPECT_EQ(root->commands.size(), 1u);
}

TEST_F(LookButton, AFaceSmallerThanNothingOrWithoutALookPaintsOnlyTheBackground)
{
    // The maker returns null, so the button has no look to measure or draw with and falls back to
    // 16 by 16.
    CButtonGraphic::RegisterStyle("TestNoLook", []() -> CButtonGraphic* { return nullptr; });
    std::unique_ptr<CButton> none(Build("button_style_class: 'TestNoLook'"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetLook(), nullptr);
    EXPECT_EQ(none->GetBounds(), CRectL(0, 0, 16, 16));
    EXPECT_EQ(none->GetMinSize(), CPointL(16, 16));
    Paint();
    EXPECT_EQ(Pixel(8, 8), Pixel(150, 80));
    // The registry outlives the fixture, so the name is taken out again for later tests.
    CButtonGraphic::UnregisterStyle("TestNoLook");

    // Left and right are both 40, so the face has no width. The pixel at (40, 50) sits on that
    // line and must keep the background's colour.
    std::unique_ptr<CButton> empty(new CButton(*root, CRectL(40, 40, 40, 60), CFlags<unsigned int>(),
                                               CFlags<unsigned int>(), CObjID(), kButtonStyle_Default, kPushButton,
                                               kOn));
    gHit.clear();
    Paint();
    EXPECT_EQ(Pixel(40, 50), Pixel(150, 80));
}

TEST_F(LookButton, AnOnPlainButtonShowsTheSunkenFace)
{
    std::unique_ptr<CButton> b(new CButton(*root, CRectL(20, 10, 80, 40), CFlags<unsigned int>(),
                                           CFlags<unsigned int>(), CObjID(), kButtonStyle_Default, kCheckButton, kOn));
    Paint();
    // (50, 25) is the middle of the button, away from its edges.
    EXPECT_EQ(Pixel(50, 25), CDrawTools::Get()->Color_DropDownPressFill().Value() & 0xFFFFFF);
    b->SetValue(kOff);
    Paint();
    // The face of an off button leaves its middle unfilled, so the root shows through.
    EXPECT_EQ(Pixel(50, 25), Pixel(150, 80));
}
