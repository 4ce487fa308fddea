/*
 * Exercises the messenger chain with a small tree of nodes under a test process: messages climb
 * through supervisors until one handles them, and the focus, called the bullseye, moves between
 * branches. Nodes append each handler call and focus hook to one shared log, and the tests compare
 * that log to check order as well as outcome. Queued events are tested through the process, which
 * counts them and dispatches them one at a time. The focus is static state of CMessenger, so it is
 * read without naming a node.
 */
#include "framework/foundation/CMessenger.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/CIdler.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessageEvent.h"
#include "framework/foundation/CValueMessage.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using TestSupport::TestProcess;

namespace {

// One log for all nodes, so that the order of calls across different nodes can be checked.
std::vector<std::string> g_log;

// A node of a test tree: handles the commands whose id it is given, logs its handlers
// and focus hooks, and agrees to surrender unless told not to.
class Node : public CMessenger {
public:
    Node(const char* name, CMessenger* supervisor, bool canTarget, bool canBullseye) : name_(name)
    {
        SetSupervisor(supervisor);
        InitCanFlags(canTarget, canBullseye);
    }
    bool HandleCommand(const CCommandMessage& m) override { return Handled("command", m.ID()); }
    bool HandleValue(const CValueMessage& m) override { return Handled("value", m.ID()); }
    bool HandleKeyboard(const CKeyboardMessage& m) override { return Handled("keyboard", m.ID()); }
    bool HandleMenu(const CMenuMessage& m) override { return Handled("menu", m.ID()); }
    bool HandleOther(const CMessage& m) override { return Handled("other", m.ID()); }
    bool ConfirmSurrender(bool) override
    {
        // Logged before the answer, so a refusal leaves a trace too.
        g_log.push_back(name_ + " asked");
        return agree;
    }
    void Target_Activate() override { g_log.push_back(name_ + " +target"); }
    void Target_Deactivate() override { g_log.push_back(name_ + " -target"); }
    void Bullseye_Changed() override { g_log.push_back(name_ + " changed"); }
    void Bullseye_Disable() override { g_log.push_back(name_ + " bullseye disabled"); }
    void Target_Disable() override { g_log.push_back(name_ + " target disabled"); }

    // Until a test sets this, the node declines kOpen and kClose and they climb on.
    CObjID handles;
    bool agree = true;

private:
    // Logs first and answers second: the log lists the nodes that declined a message as well as
    // the one that took it.
    bool Handled(const char* kind, CObjID id)
    {
        g_log.push_back(name_ + " " + kind);
        return id == handles;
    }
    std::string name_;
};

// A message type with no handler of its own; it ends up in HandleOther.
class OtherMessage : public CMessage {
public:
    using CMessage::CMessage;
    CMessage* Clone() const override { return new OtherMessage(*this); }
};

const CObjID kOpen("Test/Messenger/Open");
const CObjID kClose("Test/Messenger/Close");

// process -> window -> { field (can be bullseye), group -> { edit (can be bullseye) } }
class MessengerTree : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Supervisors are declared before the nodes below them. Members are destroyed in reverse
    // order, so each node goes while its supervisor still exists.
    TestProcess process;
    Node window{"window", &process, true, false};
    Node field{"field", &window, true, true};
    Node group{"group", &window, true, false};
    // Held by pointer so that a test can destroy this node while the rest of the tree lives on.
    std::unique_ptr<Node> edit = std::make_unique<Node>("edit", &group, true, true);
};

std::vector<std::string> Log()
{
    // Hands out the log and leaves it empty, so an expectation sees just the calls made since the
    // previous one.
    return std::exchange(g_log, {});
}

} // namespace

TEST_F(MessengerTree, MessagesClimbUntilAHandlerTakesThem)
{
    window.handles = kOpen;
    EXPECT_TRUE(edit->Receive(CCommandMessage(kOpen)));
    EXPECT_EQ(Log(), (std::vector<std::string>{"edit command", "group command", "window command"}));

    // SendCommand starts at the supervisor, whereas Receive starts at the node itself. That is why
    // "edit command" is missing from this log.
    EXPECT_FALSE(edit->SendCommand(CCommandMessage(kClose))); // nobody handles it; the process neither
    EXPECT_EQ(Log(), (std::vector<std::string>{"group command", "window command"}));

    EXPECT_FALSE(process.SendCommand(CCommandMessage(kOpen))); // no supervisor above the top
    EXPECT_FALSE(process.Send(CCommandMessage(kOpen)));

    group.handles = kClose;
    // The messages are held through the base class, so Receive has to find the handler from the
    // actual type. All carry kClose, which edit declines and group takes.
    const struct {
        std::unique_ptr<CMessage> message;
        const char* kind;
    } kinds[] = {
        {std::make_unique<CValueMessage>(nullptr, kClose, 2), "value"},
        {std::make_unique<CKeyboardMessage>(kClose, CKeyboardKey(), CKeyboardMod(), CSystemTime()), "keyboard"},
        {std::make_unique<CMenuMessage>(CItemID::FromValue(kClose.GetValue()), nullptr, false), "menu"},
        {std::make_unique<OtherMessage>(kClose), "other"},
    };
    for (const auto& k : kinds) {
        EXPECT_TRUE(edit->Receive(*k.message)) << k.kind;
        EXPECT_EQ(Log(), (std::vector<std::string>{std::string("edit ") + k.kind, std::string("group ") + k.kind}));
    }
}

TEST_F(MessengerTree, BullseyeMovesDownTheTargetChain)
{
    EXPECT_EQ(CMessenger::Bullseye(), &process); // nobody holds the focus

    ASSERT_TRUE(field.BecomeBullseye(false));
    EXPECT_EQ(CMessenger::Bullseye(), &field);
    EXPECT_TRUE(field.IsBullseye());
    EXPECT_TRUE(window.IsTarget());
    EXPECT_TRUE(process.IsTarget());
    EXPECT_EQ(window.GetTarget(), &field);
    // Targets are activated from the top down, then the change is announced from the new bullseye
    // upwards. The process is a target too but is not a Node, so it logs nothing.
    EXPECT_EQ(Log(), (std::vector<std::string>{"window +target", "field +target", "field changed", "window changed"}));

    ASSERT_TRUE(edit->BecomeBullseye(false));
    EXPECT_EQ(CMessenger::Bullseye(), edit.get());
    EXPECT_FALSE(field.IsTarget());
    EXPECT_TRUE(group.IsTarget());
    EXPECT_EQ(window.GetTarget(), &group);
    // The old bullseye is asked and deactivated before the new branch is activated. The window
    // lies on both chains and stays a target, so it logs neither "-target" nor "+target", just the
    // change.
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"field asked", "field -target", "group +target", "edit +target", "edit changed",
                                        "group changed", "window changed"}));

    // The group cannot hold the focus itself: it is a target already.
    EXPECT_TRUE(group.BecomeBullseye(false));
    EXPECT_EQ(CMessenger::Bullseye(), edit.get());

    // A messenger that can be a target but not the bullseye hands the focus down its
    // remembered target links.
    ASSERT_TRUE(field.BecomeBullseye(false));
    EXPECT_FALSE(group.IsTarget());
    EXPECT_EQ(group.GetTarget(), edit.get()); // the way back stays
    // Discards the entries of the last move, which are not examined here.
    Log();
    EXPECT_TRUE(group.BecomeBullseye(false));
    EXPECT_EQ(CMessenger::Bullseye(), edit.get());
}

TEST_F(MessengerTree, RefusalKeepsTheFocus)
{
    ASSERT_TRUE(field.BecomeBullseye(false));
    field.agree = false;
    Log();
    // The refusal comes before anything is changed: field remains the bullseye and edit does not
    // become a target.
    EXPECT_FALSE(edit->BecomeBullseye(false));
    EXPECT_EQ(CMessenger::Bullseye(), &field);
    EXPECT_TRUE(field.IsBullseye());
    EXPECT_FALSE(edit->IsTarget());
    // Asks whichever messenger holds the focus now, which is still the unwilling field.
    EXPECT_FALSE(CMessenger::ConfirmBullseyeSurrender(false));

    EXPECT_TRUE(edit->BecomeBullseye(true)); // force overrides the refusal
    EXPECT_EQ(CMessenger::Bullseye(), edit.get());
    EXPECT_FALSE(field.IsTarget());
}

TEST_F(MessengerTree, DestroyedBullseyeFallsBackToTheProcess)
{
    ASSERT_TRUE(edit->BecomeBullseye(false));
    // The dying node must leave both the focus and its supervisor's target link; otherwise each
    // would point at freed memory.
    edit.reset();
    EXPECT_EQ(CMessenger::Bullseye(), &process);
    EXPECT_EQ(group.GetTarget(), nullptr);
}

TEST_F(MessengerTree, DisablingTheBullseyeRetiresItUpwards)
{
    ASSERT_TRUE(edit->BecomeBullseye(false));
    Log();
    edit->SetCanTarget(false);
    // No bullseye-capable messenger above the edit field: the process takes the focus,
    // and only then do the disable hooks run.
    EXPECT_EQ(CMessenger::Bullseye(), &process);
    EXPECT_TRUE(process.IsBullseye());
    const std::vector<std::string> log = Log();
    // Stops the test if the log is too short. With one entry, size() - 2 would wrap around to a
    // huge index.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "edit bullseye disabled");
    EXPECT_EQ(log.back(), "edit target disabled");
    EXPECT_FALSE(edit->CanBullseye()); // flag 2 without flag 1
}

TEST_F(MessengerTree, QueuedEventsFollowTheFocusAndForgetDyingMessengers)
{
    group.handles = kOpen;
    field.handles = kOpen;
    ASSERT_TRUE(field.BecomeBullseye(false));
    CCommandMessage command(kOpen);
    // Addressing an event to a destination without naming one queues nothing and returns null.
    EXPECT_EQ(CMessageEvent::Post(command, nullptr, CMessageEvent::kToDestination, 0), nullptr);
    EXPECT_EQ(process.QueuedEvents(), 0u);

    // The null destination is fine here, since the receiver is looked up at dispatch.
    CMessageEvent* toFocus = CMessageEvent::Post(command, nullptr, CMessageEvent::kToBullseye, 0);
    ASSERT_NE(toFocus, nullptr);
    // The queue holds its own copy: that copy is marked posted while the local command stays
    // unmarked.
    EXPECT_TRUE(toFocus->GetMessage()->Posted());
    EXPECT_FALSE(command.Posted());
    std::unique_ptr<CMessage> copy(toFocus->GetMessage()->Clone());
    EXPECT_FALSE(copy->Posted());

    // Addressed to edit by pointer, so it must not outlive that node.
    CMessageEvent::Post(CCommandMessage(edit.get(), kClose), edit.get(), CMessageEvent::kToDestination, 5);
    ASSERT_EQ(process.QueuedEvents(), 2u);
    edit.reset(); // the event addressed to it is dropped
    ASSERT_EQ(process.QueuedEvents(), 1u);

    Log();
    // field handles kOpen, so the message stops there and the log has a single entry.
    ASSERT_TRUE(process.DispatchOne());
    // Delivered to whatever holds the focus now: the field still.
    EXPECT_EQ(Log(), (std::vector<std::string>{"field command"}));
}

TEST(CIdler, EmptyListNeedsNoTime)
{
    // Both calls are static, so the result rests on no idler being registered at this point.
    EXPECT_FALSE(CIdler::NeedsTime());
    EXPECT_FALSE(CIdler::ProcessNext());
}
