/*
 * Checks that a group pane switches between its own radio buttons, reports the switch once, and
 * finds the focus stops among its children. A press sends the button's id as a command; the group
 * on the way up turns the radios on and off and lets the command travel on. The root at the top
 * records these commands and the value messages in which the group names the new and the previous
 * radio. Setting the station from code makes the same switch without a message.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/native/CButtonControl.h"
#include "framework/controls/native/CGroupPane.h"
#include "framework/controls/native/CValMsg.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/ViewFixture.h"

using namespace Kalvex;
using namespace viewtest;

namespace {

// A button pane with the model and nothing else; a click sends its own id as a
// command, as the radio buttons do.
class Button : public CPane, public CButtonControl {
public:
    // The index sets both the place, one button every 20 units, and the id, so the ids in a report
    // tell the buttons apart.
    Button(CView& parent, int index, EButtonKind kind, bool focusable = true)
        : CPane(parent, CRectL(0, index * 20, 80, index * 20 + 16), CFlags<unsigned int>(kView_Target),
                CFlags<unsigned int>(), CObjID("test/groupbutton", 8, unsigned(index))),
          CButtonControl(kind)
    {
        SetCanTarget(true);
        SetCanBullseye(focusable);
    }
    // Both base classes ask for an id; these overrides give them the pane's, so the command's id
    // and the button's id are the same.
    CObjID ID() const override { return CPane::ID(); }
    void ID(CObjID id) override { CPane::ID(id); }
    bool SimulatePress() override { return false; }
    // Set by a test to act as a native button whose action is still running.
    bool IsPerformingAction() override { return performing; }
    EButtonValue GetValue() const override { return value; }
    // Stores the value and sends nothing, so setting a button up leaves no trace in the root's
    // records.
    void SetValue(EButtonValue v) override { value = v; }
    // Does not touch the value: if a radio is on afterwards, the group turned it on.
    void Press() { SendCommand(CCommandMessage(this, ID())); }

    EButtonValue value = kOff;
    bool performing = false;
};

// Copy of one value message, kept because the message itself is only passed by reference.
struct Report {
    CObjID id, now, previous, start;
    int reason;
};

class Root : public TestContext {
public:
    Root() : TestContext(CRectL(0, 0, 300, 300)) {}
    bool HandleValue(const CValueMessage& m) override
    {
        // Only values that are ids are recorded; a message of another type is answered as handled
        // and dropped.
        auto* typed = dynamic_cast<const CValMsg<CObjID>*>(&m);
        if (typed)
            reports.push_back({m.ID(), typed->GetValue(), typed->GetOldValue(), typed->GetStartValue(), m.GetReason()});
        return true;
    }
    bool HandleCommand(const CCommandMessage& m) override
    {
        commands.push_back(m.ID());
        return true;
    }
    std::vector<Report> reports;
    std::vector<CObjID> commands;
};

class GroupPane : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        root = std::make_unique<Root>();
        root->Open();
        group = new CGroupPane(*root, CRectL(10, 10, 200, 200), CRectL(4, 4, 4, 4), CFlags<unsigned int>(kView_Target),
                               CFlags<unsigned int>(), CObjID("grup"), kFrameEmpty);
        group->SetCanTarget(true);
    }
    // The group is a child of the root and is not deleted here; its pointer must not be used once
    // the root is gone.
    void TearDown() override
    {
        root.reset();
        ViewTest::TearDown();
    }
    Button* Add(EButtonKind kind, bool focusable = true)
    {
        // Takes the number of children as index, so buttons added in turn get their own row and
        // id.
        return new Button(*group, int(group->ChildCount()), kind, focusable);
    }
    std::unique_ptr<Root> root;
    CGroupPane* group = nullptr;
};

} // namespace

TEST_F(GroupPane, ASecondRadiosClickSendsOneMessageOfNewAndPrevious)
{
    Button* a = Add(kRadioButton);
    Button* b = Add(kRadioButton);
    a->Press();
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(root->reports.empty()); // nothing was on before
    EXPECT_EQ(group->GetStation(), a->ID());

    b->Press();
    EXPECT_TRUE(a->IsOff());
    EXPECT_TRUE(b->IsOn());
    ASSERT_EQ(root->reports.size(), 1u);
    const Report& r = root->reports[0];
    EXPECT_EQ(r.id, CObjID("grup"));
    EXPECT_EQ(r.now, b->ID());
    EXPECT_EQ(r.previous, a->ID());
    EXPECT_EQ(r.start, a->ID());
    EXPECT_EQ(r.reason, 2);
    // The commands travel on up the chain.
    EXPECT_EQ(root->commands, (std::vector<CObjID>{a->ID(), b->ID()}));

    // Pressing the radio that is already on is no switch: no second report, and it does not turn
    // off.
    b->Press();
    EXPECT_EQ(root->reports.size(), 1u);
    EXPECT_TRUE(b->IsOn());
}

TEST_F(GroupPane, ARadioTurnedOnByItsOwnClickDoesNotCountAsPrevious)
{
    Button* a = Add(kRadioButton);
    Button* b = Add(kRadioButton);
    a->SetOn();
    // A native radio being clicked is already on while its action runs.
    b->SetOn();
    b->performing = true;
    b->Press();
    b->performing = false;
    ASSERT_EQ(root->reports.size(), 1u);
    EXPECT_EQ(root->reports[0].now, b->ID());
    EXPECT_EQ(root->reports[0].previous, a->ID());
    EXPECT_TRUE(a->IsOff());
}

TEST_F(GroupPane, OtherKindsAndNestedRadiosAreNotMembers)
{
    Button* check = Add(kCheckButton);
    Button* push = Add(kPushButton);
    Button* a = Add(kRadioButton);
    CPane* nest =
        new CPane(*group, CRectL(0, 100, 100, 140), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("nest"));
    Button* nested = new Button(*nest, 0, kRadioButton);
    check->SetOn();
    nested->SetOn();
    // Two buttons are on, but one is no radio and the other is not a direct child, so the group
    // has no station.
    EXPECT_EQ(group->GetStation(), kID_NULL);

    a->Press();
    check->Press();
    push->Press();
    EXPECT_TRUE(check->IsOn());
    EXPECT_TRUE(a->IsOn());
    EXPECT_TRUE(nested->IsOn());
    // When a went on, no member had been on before, and the other two presses switch nothing.
    EXPECT_TRUE(root->reports.empty());
    EXPECT_EQ(group->GetStation(), a->ID());

    // A command that only names a radio is not its click.
    a->SetOff();
    // Sent by a, but under another id. The group acts only when the command carries the sender's
    // own id, and the dispose command below does not either.
    group->HandleCommand(CCommandMessage(a, CObjID("else")));
    EXPECT_TRUE(a->IsOff());
    group->HandleCommand(CCommandMessage(a, kMsg_DisposePane));
    EXPECT_TRUE(a->IsOff());
}

TEST_F(GroupPane, SetStationSendsNothingAndTakesTheFocusFromTheRadioGoingOff)
{
    Button* a = Add(kRadioButton);
    Button* b = Add(kRadioButton);
    // The group has to be able to take the focus, as it receives it when a goes off.
    group->SetCanBullseye(true);
    a->SetOn();
    ASSERT_TRUE(a->BecomeBullseye(true));
    ASSERT_TRUE(a->IsBullseye());

    group->SetStation(b->ID());
    EXPECT_TRUE(a->IsOff());
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsBullseye());
    // The focus goes to the group and not to the radio that was turned on.
    EXPECT_TRUE(group->IsBullseye());
    EXPECT_EQ(group->GetStation(), b->ID());

    // An id that no radio has turns them all off.
    group->SetStation(CObjID("none"));
    EXPECT_TRUE(a->IsOff());
    EXPECT_TRUE(b->IsOff());
    EXPECT_EQ(group->GetStation(), kID_NULL);
    EXPECT_TRUE(root->reports.empty());
}

TEST_F(GroupPane, ButtonStopsWrapRoundAndSkipWhatCannotTakeTheFocus)
{
    Button* first = Add(kRadioButton);
    // Not focusable, so moving on from the first button lands on the third.
    Add(kRadioButton, false);
    // A check button is no station, yet it is a stop for the focus.
    Button* third = Add(kCheckButton);
    Button* last = Add(kRadioButton);
    // Can take the focus but is not a button, so it is never a stop; starting from it, the search
    // begins at the first button.
    CPane* plain =
        new CPane(*group, CRectL(0, 100, 10, 110), CFlags<unsigned int>(), CFlags<unsigned int>(), CObjID("plan"));
    plain->SetCanTarget(true);
    plain->SetCanBullseye(true);

    EXPECT_EQ(group->FirstButtonStop(), first);
    EXPECT_EQ(group->LastButtonStop(), last);
    EXPECT_EQ(group->NextButtonStop(first, true), third);
    EXPECT_EQ(group->NextButtonStop(third, false), first);
    EXPECT_EQ(group->NextButtonStop(last, true), first);
    EXPECT_EQ(group->NextButtonStop(first, false), last);
    // With no starting point, forward gives the first stop and backward the last.
    EXPECT_EQ(group->NextButtonStop(nullptr, true), first);
    EXPECT_EQ(group->NextButtonStop(nullptr, false), last);
    EXPECT_EQ(group->NextButtonStop(plain, true), first);

    // A group that cannot be a target offers no stops at all, even though its buttons are
    // unchanged.
    group->SetCanTarget(false);
    EXPECT_EQ(group->FirstButtonStop(), nullptr);
    EXPECT_EQ(group->LastButtonStop(), nullptr);
    EXPECT_EQ(group->NextButtonStop(first, true), nullptr);
}

TEST_F(GroupPane, LayoutsBuildAGroupWhoseDrawnRadiosSwitch)
{
    CExpressView ev;
    std::unique_ptr<CPane> pane(ev.MakePane(
        "CGroupPane(width: 100, height: 60) { CCustomButton(button_kind: kRadioButton, view_id: 'test/layradio/a', "
        "button_value: kOn); CCustomButton(button_kind: kRadioButton, view_id: 'test/layradio/b'); }",
        *root));
    // Borrowed from pane, which keeps the ownership.
    auto* g = dynamic_cast<CGroupPane*>(pane.get());
    ASSERT_TRUE(g);
    ASSERT_EQ(g->ChildCount(), 2u);
    auto* a = dynamic_cast<CButtonControl*>(g->GetChild(0));
    auto* b = dynamic_cast<CButtonControl*>(g->GetChild(1));
    ASSERT_TRUE(a && b);
    // The value in the layout is enough to make a the station; no click has happened.
    EXPECT_EQ(g->GetStation(), a->ID());
    // Calls the group's switch directly, without a command. The buttons are known here only as
    // CButtonControl, so it does not depend on their pane class.
    g->HandleButton(b);
    EXPECT_EQ(g->GetStation(), b->ID());
    EXPECT_TRUE(a->IsOff());
}
