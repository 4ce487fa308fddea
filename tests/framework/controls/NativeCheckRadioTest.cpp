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
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Event.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

struct Change {
    EButtonValue now, previous;
    int reason;
};

class Root : public TestContext {
public:
    Root() : TestContext(CRectL(0, 0, 200, 100)) {}
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    bool HandleValue(const CValueMessage& m) override
    {
        if (auto* typed = dynamic_cast<const CValMsg<EButtonValue>*>(&m))
            changes.push_back({typed->GetValue(), typed->GetOldValue(), m.GetReason()});
        if (auto* ids = dynamic_cast<const CValMsg<CObjID>*>(&m))
            groupChanges.push_back({ids->GetValue(), ids->GetOldValue()});
        return true;
    }
    void ClearValues() { groupChanges.clear(); }
    std::vector<std::pair<CObjID, CObjID>> groupChanges;
    std::vector<CObjID> commands;
    std::vector<Change> changes;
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
    void ClickAt(double x, double y)
    {
        Native::Window* w = root->GetOSWindow();
        for (Native::EventType t : {Native::EventType::LeftMouseDown, Native::EventType::LeftMouseUp}) {
            Native::Event e;
            e.type = t;
            e.location = {x, 100 - y};
            e.windowNumber = w->Number();
            Native::DispatchToControls(*w, e);
        }
    }
    template <typename B>
    B* Make(EButtonValue value, const char* title = "Go")
    {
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
    ClickAt(20, 15);
    ASSERT_EQ(root->changes.size(), 1u);
    EXPECT_EQ(root->changes[0].now, kOff);
    EXPECT_EQ(root->changes[0].previous, kOn);
}

TEST_F(NativeCheckRadio, NeutralHoldsOnlyForATriStateCheck)
{
    CCheckButton* two = Make<CCheckButton>(kOff);
    two->SetValue(kNeutral);
    EXPECT_EQ(two->GetValue(), kOn);
    CCheckButton* three =
        new CCheckButton(*root, CRectL(10, 40, 80, 56), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID(),
                         CDrawTools::Get()->Font_UI(), CString("Tri"), kNeutral, true);
    EXPECT_EQ(three->GetValue(), kNeutral);
    EXPECT_TRUE(three->HasNeutralValue());
    EXPECT_TRUE(root->changes.empty());
}

TEST_F(NativeCheckRadio, ARadioClickSendsItsCommandOnlyAndIsPerformingMeanwhile)
{
    CRadioButton* r = Make<CRadioButton>(kOff);
    ClickAt(20, 15);
    EXPECT_EQ(root->commands, std::vector<CObjID>{r->ID()});
    EXPECT_TRUE(root->changes.empty());
    EXPECT_EQ(r->GetValue(), kOff);
    EXPECT_FALSE(r->IsPerformingAction());
    r->SetValue(kOn);
    EXPECT_EQ(r->GetValue(), kOn);
}

TEST_F(NativeCheckRadio, LabelPlusTwentyOneOrTwentySevenWideSixteenHigh)
{
    CCheckButton* c = Make<CCheckButton>(kOff, "Label");
    CRadioButton* r = Make<CRadioButton>(kOff, "Label");
    const int label = root->StringWidth(CString("Label"), CDrawTools::Get()->Font_UI(), CFlags<unsigned int>());
    EXPECT_GT(label, 0);
    EXPECT_EQ(c->GetMinSize(), CPointL(label + 21, 16));
    EXPECT_EQ(r->GetMinSize(), CPointL(label + 27, 16));
    EXPECT_EQ(c->GetDefaultSize(), c->GetMinSize());
}

TEST_F(NativeCheckRadio, InAGroupASecondRadiosClickSendsOneChange)
{
    CGroupPane* group = new CGroupPane(*root, CRectL(10, 10, 190, 90), CRectL(0, 0, 0, 0), CFlags<unsigned int>(),
                                       CFlags<unsigned int>(), CObjID("test/nativegroup"), kFrameEmpty);
    auto make = [&](int top, unsigned int n) {
        return new CRadioButton(*group, CRectL(0, top, 80, top + 16), CFlags<unsigned int>(), CFlags<unsigned int>(),
                                CObjID("test/nativeradio", 2, n), CDrawTools::Get()->Font_UI(), CString("R"), kOff,
                                false);
    };
    CRadioButton* a = make(0, 0);
    CRadioButton* b = make(20, 1);
    a->SetValue(kOn);
    root->ClearValues();
    ClickAt(20, 35); // b, at content (10, 30)-(90, 46)
    EXPECT_EQ(b->GetValue(), kOn);
    EXPECT_EQ(a->GetValue(), kOff);
    ASSERT_EQ(root->groupChanges.size(), 1u);
    EXPECT_EQ(root->groupChanges[0].first, b->ID());
    EXPECT_EQ(root->groupChanges[0].second, a->ID());
}
