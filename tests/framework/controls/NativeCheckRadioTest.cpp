// Native check and radio buttons clicked through their partners on the headless
// back end: the messages each sends, the values kept, the sizes and the focus.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CGroupPane.h"
#include "framework/controls/native/CRadioButton.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CMessage.h"
#include "framework/ui/ViewFixture.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ControlView.h"
#include "platform/ui/Event.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// One button value message as the root received it, with the value before the click kept beside
// the new one.
struct Change {
    EButtonValue now, previous;
    int reason;
};

class Root : public TestContext {
public:
    Root() : TestContext(CRectL(0, 0, 200, 100)) {}
    // Modifiers are stored for commands and value messages alike, so one list covers radios, which
    // send commands, and checks, which send values.
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        modifiers.push_back(m.GetModifiers().GetFlags());
        return true;
    }
    bool HandleValue(const CValueMessage& m) override
    {
        // The modifiers are noted before the message's type is looked at. Each value message
        // therefore adds one entry, and a count of one proves that a click sent one message.
        modifiers.push_back(m.GetModifiers().GetFlags());
        // The type of the value tells the senders apart: a check reports an EButtonValue, a group
        // the CObjID of the radio chosen.
        if (auto* typed = dynamic_cast<const CValMsg<EButtonValue>*>(&m))
            changes.push_back({typed->GetValue(), typed->GetOldValue(), m.GetReason()});
        if (auto* ids = dynamic_cast<const CValMsg<CObjID>*>(&m))
            groupChanges.push_back({ids->GetValue(), ids->GetOldValue()});
        return true;
    }
    // Only the group's changes are dropped; the commands, button changes and modifiers stay.
    void ClearValues() { groupChanges.clear(); }
    // The first of each pair is the radio now chosen, the second the one chosen before.
    std::vector<std::pair<CObjID, CObjID>> groupChanges;
    std::vector<CObjID> commands;
    std::vector<Change> changes;
    std::vector<unsigned int> modifiers;
};

class NativeCheckRadio : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<Root>();
        root->Open();
    }
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    // A click on the partner as the window's controls receive it, in content points.
    void ClickAt(double x, double y, unsigned nativeModifiers = 0)
    {
        Native::Window* w = root->GetOSWindow();
        // A click needs both halves, and each is dispatched straight to the window's controls
        // without passing through the application's queue.
        for (Native::EventType t : {Native::EventType::LeftMouseDown, Native::EventType::LeftMouseUp}) {
            Native::Event e;
            e.type = t;
            e.modifiers = nativeModifiers;
            // The platform counts y from the bottom of the content, which is 100 high, so y 15
            // becomes 85.
            e.location = {x, 100 - y};
            e.windowNumber = w->Number();
            // The application's dispatch makes the event's modifiers the current ones.
            const Native::EventDispatchScope dispatching(e);
            Native::DispatchToControls(*w, e);
        }
    }
    template <typename B>
    B* Make(EButtonValue value, const char* title = "Go")
    {
        // The button covers (10, 10)-(80, 26), so a click at (20, 15) hits it. The bullseye flag
        // lets it take the focus, without which a test that clicks leave the focus alone would
        // prove nothing.
        return new B(*root, CRectL(10, 10, 80, 26), CFlags<unsigned int>(kView_Target | kView_Bullseye),
                     CFlags<unsigned int>(), CObjID("test/nativecheck"), CDrawTools::Get()->Font_UI(), CString(title),
                     value, false);
    }
    std::unique_ptr<Root> root;
};

} // namespace

TEST_F(NativeCheckRadio, ACheckClickedTwiceReportsOffToOnThenOnToOff)
{
    CCheckButton* b = Make<CCheckButton>(kOff);
    ClickAt(20, 15);
    // The second click starts from the value the first one left, so it shows that the button keeps
    // its value between clicks.
    ClickAt(20, 15);
    ASSERT_EQ(root->changes.size(), 2u);
    EXPECT_EQ(root->changes[0].now, kOn);
    EXPECT_EQ(root->changes[0].previous, kOff);
    EXPECT_EQ(root->changes[0].reason, 2);
    EXPECT_EQ(root->changes[1].now, kOff);
    EXPECT_EQ(root->changes[1].previous, kOn);
    EXPECT_EQ(b->GetValue(), kOff);
    EXPECT_FALSE(b->IsBullseye()); // clicks do not move the focus
}

TEST_F(NativeCheckRadio, ACheckBuiltOnAndClickedReportsOffWithPreviousOn)
{
    Make<CCheckButton>(kOn);
    // The previous value can only come from the constructor here, since nothing has set or clicked
    // the button before.
    ClickAt(20, 15);
    ASSERT_EQ(root->changes.size(), 1u);
    EXPECT_EQ(root->changes[0].now, kOff);
    EXPECT_EQ(root->changes[0].previous, kOn);
}

// The platform numbers its modifier bits otherwise than the framework does.
TEST_F(NativeCheckRadio, ClicksReportTheModifiersInTheFrameworksBits)
{
    const struct {
        unsigned native, framework;
    } cases[] = {
        {Native::kShiftKey, CKeyboardMod::kShift},
        {Native::kControlKey, CKeyboardMod::kControl},
        {Native::kOptionKey, CKeyboardMod::kOption},
        {Native::kCommandKey, CKeyboardMod::kCommand},
        {Native::kCapsLockKey, CKeyboardMod::kCapsLock},
        {Native::kCommandKey | Native::kShiftKey, CKeyboardMod::kCommand | CKeyboardMod::kShift},
    };
    Make<CCheckButton>(kOff);
    // The radio lies below the check at y 40 to 56, so y 48 reaches the radio and y 15 the check.
    CRadioButton* r =
        new CRadioButton(*root, CRectL(10, 40, 80, 56), CFlags<unsigned int>(), CFlags<unsigned int>(),
                         CObjID("test/nativeradio"), CDrawTools::Get()->Font_UI(), CString("R"), kOff, false);
    for (const auto& c : cases) {
        for (double y : {15.0, 48.0}) {
            // Each click is counted by itself, so the list is emptied before every one.
            root->modifiers.clear();
            ClickAt(20, y, c.native);
            ASSERT_EQ(root->modifiers.size(), 1u) << c.native << " at " << y;
            // Caps Lock and the rest carry no further bits here.
            EXPECT_EQ(root->modifiers[0] & 0x1Fu, c.framework) << c.native << " at " << y;
        }
    }
    // After six clicks the radio is still off, because outside a group its click sends a command
    // and leaves the value to others.
    EXPECT_EQ(r->GetValue(), kOff);
}

TEST_F(NativeCheckRadio, NeutralHoldsOnlyForATriStateCheck)
{
    CCheckButton* two = Make<CCheckButton>(kOff);
    // A check without a third state does not refuse kNeutral but takes it as kOn.
    two->SetValue(kNeutral);
    EXPECT_EQ(two->GetValue(), kOn);
    // The closing true is what gives this check its third state, so the same kNeutral is kept.
    CCheckButton* three =
        new CCheckButton(*root, CRectL(10, 40, 80, 56), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID(),
                         CDrawTools::Get()->Font_UI(), CString("Tri"), kNeutral, true);
    EXPECT_EQ(three->GetValue(), kNeutral);
    EXPECT_TRUE(three->HasNeutralValue());
    // Neither building a check nor setting its value from code sends a message; reports come from
    // clicks.
    EXPECT_TRUE(root->changes.empty());
}

TEST_F(NativeCheckRadio, ARadioClickSendsItsCommandOnlyAndIsPerformingMeanwhile)
{
    CRadioButton* r = Make<CRadioButton>(kOff);
    ClickAt(20, 15);
    // Comparing the whole list also shows that one click sends the command once.
    EXPECT_EQ(root->commands, std::vector<CObjID>{r->ID()});
    EXPECT_TRUE(root->changes.empty());
    EXPECT_EQ(r->GetValue(), kOff);
    // The performing state must be gone once the click is over.
    EXPECT_FALSE(r->IsPerformingAction());
    // The receiver of the command is expected to switch the radio on, and this call stands in for
    // it.
    r->SetValue(kOn);
    EXPECT_EQ(r->GetValue(), kOn);
}

TEST_F(NativeCheckRadio, LabelPlusTwentyOneOrTwentySevenWideSixteenHigh)
{
    CCheckButton* c = Make<CCheckButton>(kOff, "Label");
    CRadioButton* r = Make<CRadioButton>(kOff, "Label");
    // The label is measured with the font the buttons were built with, since another would give a
    // different width.
    const int label = root->StringWidth(CString("Label"), CDrawTools::Get()->Font_UI(), CFlags<unsigned int>());
    EXPECT_GT(label, 0);
    EXPECT_EQ(c->GetMinSize(), CPointL(label + 21, 16));
    // A radio needs 6 more than a check with the same label: a label 30 wide makes the check 51
    // and the radio 57.
    EXPECT_EQ(r->GetMinSize(), CPointL(label + 27, 16));
    EXPECT_EQ(c->GetDefaultSize(), c->GetMinSize());
}

TEST_F(NativeCheckRadio, InAGroupASecondRadiosClickSendsOneChange)
{
    CGroupPane* group = new CGroupPane(*root, CRectL(10, 10, 190, 90), CRectL(0, 0, 0, 0), CFlags<unsigned int>(),
                                       CFlags<unsigned int>(), CObjID("test/nativegroup"), kFrameEmpty);
    // The radios are children of the group and placed in its coordinates. Their IDs differ only in
    // the last number, which is how the group's message can tell them apart.
    auto make = [&](int top, unsigned int n) {
        return new CRadioButton(*group, CRectL(0, top, 80, top + 16), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                CObjID("test/nativeradio", 2, n), CDrawTools::Get()->Font_UI(), CString("R"), kOff,
                                false);
    };
    CRadioButton* a = make(0, 0);
    CRadioButton* b = make(20, 1);
    a->SetValue(kOn);
    // Switching the first radio on may itself be reported as a change of the group, so only what
    // the click sends is left to count.
    root->ClearValues();
    ClickAt(20, 35); // b, at content (10, 30)-(90, 46)
    EXPECT_EQ(b->GetValue(), kOn);
    EXPECT_EQ(a->GetValue(), kOff);
    // Two radios changed their value, but the root hears of it once, from the group, with both IDs
    // in one message.
    ASSERT_EQ(root->groupChanges.size(), 1u);
    EXPECT_EQ(root->groupChanges[0].first, b->ID());
    EXPECT_EQ(root->groupChanges[0].second, a->ID());
}

namespace {

// The partner's own drawing on a white surface of its size.
std::shared_ptr<Native::GraphicsContext> RenderPartner(CSystemButton* b)
{
    auto* p = dynamic_cast<Native::Button*>(b->GetPartner());
    const Native::Rect bounds = p->Bounds();
    auto g = Native::GraphicsContext::MakeSurface(int(bounds.size.width), int(bounds.size.height), 1.0, true);
    // The white ground gives unpainted pixels a known colour, so two renderings can be compared
    // pixel by pixel.
    g->SetFillColor({1, 1, 1, 1});
    g->FillRect(bounds);
    // The hook must be present and must answer true. EXPECT is used because ASSERT cannot stand in
    // a function that returns a value.
    EXPECT_TRUE(p->drawHook && p->drawHook(*g, bounds));
    return g;
}

// The search covers the full height from left up to but not including right. It wants the exact
// colour, so a blended edge pixel does not count.
bool HasPixel(const Native::GraphicsContext& g, int left, int right, std::uint32_t rgb)
{
    for (int y = 0; y < g.Height(); ++y)
        for (int x = left; x < right; ++x)
            if ((g.PixelAt(x, y) & 0xFFFFFF) == rgb)
                return true;
    return false;
}

// Packs the colour as red, green, blue from the top, the order of the pixels it is compared with:
// (1, 2, 3) becomes 0x010203.
std::uint32_t Rgb(const CColor& c)
{
    return (unsigned(c.Red()) << 16) | (unsigned(c.Green()) << 8) | c.Blue();
}

} // namespace

TEST_F(NativeCheckRadio, PartnersDrawTheMarkThenTheLabelInTheStatesColour)
{
    CDrawTools* t = CDrawTools::Get();
    for (bool radio : {false, true}) {
        SCOPED_TRACE(radio);
        // The casts give both arms of the conditional one type, which two different button
        // pointers would not have by themselves.
        CSystemButton* b = radio ? static_cast<CSystemButton*>(Make<CRadioButton>(kOff, "Wide label"))
                                 : static_cast<CSystemButton*>(Make<CCheckButton>(kOff, "Wide label"));
        auto off = RenderPartner(b);
        // The mark sits in the first 16 points; the label starts 21 in.
        EXPECT_TRUE(HasPixel(*off, 21, 70, Rgb(t->Color_ButtonText())));
        b->SetValue(kOn);
        auto on = RenderPartner(b);
        bool markChanged = false;
        // Only the inner part of the mark is compared, and a single differing pixel is enough to
        // show that the value is drawn.
        for (int y = 2; y < 14; ++y)
            for (int x = 2; x < 14; ++x)
                markChanged = markChanged || on->PixelAt(x, y) != off->PixelAt(x, y);
        EXPECT_TRUE(markChanged);
        // The label is the same whatever the value.
        for (int y = 0; y < 16; ++y)
            for (int x = 21; x < 70; ++x)
                ASSERT_EQ(on->PixelAt(x, y), off->PixelAt(x, y)) << x << "," << y;
        // Both colours are checked afterwards: finding the disabled one alone would not show that
        // the normal one is gone.
        b->Disable();
        auto disabled = RenderPartner(b);
        EXPECT_TRUE(HasPixel(*disabled, 21, 70, Rgb(t->Color_3DTextDisabled())));
        EXPECT_FALSE(HasPixel(*disabled, 21, 70, Rgb(t->Color_ButtonText())));
        // Each button is deleted at the end of its pass, so the next one stands alone at the same
        // bounds.
        delete b;
    }
}
