/*
 * Exercises the undo history by posting deeds that write their name to a log, then comparing that
 * log and the broadcast states with the expected sequence. The fixture's Post helper builds a
 * deed, hands it to the history and returns a shared pointer, which tests turn into weak pointers
 * to see when the history lets a deed go. Deeds that throw show that a failed step leaves count,
 * done flag and broadcasts unchanged. The last tests run a deed made of two lists of actions, one
 * for doing and one for undoing.
 */
#include "core/model/MultiUndoer.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/ActionListDeed.h"

using Tavolin::ActionListDeed;
using Tavolin::Deed;
using Tavolin::Listener;
using Tavolin::MultiUndoer;

namespace {

using Log = std::vector<std::string>;

// Writes its log entry after the failure check, so a step that throws leaves no trace in the log.
// The log is held by reference and must outlive the deed.
class NamedDeed : public Deed {
public:
    NamedDeed(std::string name, Log& log, bool done = false) : Deed(done), name_(std::move(name)), log_(log) {}
    void RedoSelf() override
    {
        if (failRedo)
            throw std::runtime_error("redo failed");
        log_.push_back("redo " + name_);
    }
    void UndoSelf() override
    {
        if (failUndo)
            throw std::runtime_error("undo failed");
        log_.push_back("undo " + name_);
    }
    bool failRedo = false;
    bool failUndo = false;

private:
    std::string name_;
    Log& log_;
};

// Stores the states as int, in order of arrival, so a test can compare them with a plain vector of
// the enumerators.
class StateRecorder : public Listener<MultiUndoer::UndoerNotifyState> {
public:
    void ListenToMessage(MultiUndoer::UndoerNotifyState s) override { states.push_back(s); }
    std::vector<int> states;
};

// The history is declared last and so destroyed first, while the log its deeds refer to and the
// recorder it broadcasts to still exist.
struct History : ::testing::Test {
    History() { undoer.RegisterForUndoState(&recorder); }
    std::shared_ptr<NamedDeed> Post(std::string const& name, bool done = false)
    {
        auto d = std::make_shared<NamedDeed>(name, log, done);
        undoer.PostDeed(d);
        return d;
    }
    Log log;
    StateRecorder recorder;
    MultiUndoer undoer;
};

} // namespace

TEST_F(History, KeepsTheTwentyNewestDeeds)
{
    std::vector<std::weak_ptr<NamedDeed>> posted;
    // The shared pointer Post returns dies at the end of each statement, so afterwards the history
    // alone keeps a deed alive.
    for (int i = 0; i < 25; ++i)
        posted.push_back(Post("d" + std::to_string(i)));
    EXPECT_EQ(undoer.Count(), 20u);
    // With 25 posted and 20 kept, d0 to d4 must be gone and d5 to d24 alive.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(posted[i].expired(), i < 5) << "deed " << i;
    // One state per post and no more: dropping the oldest deed is not broadcast.
    EXPECT_EQ(recorder.states, std::vector<int>(25, MultiUndoer::kDeedPosted));

    // All twenty are done: twenty undos walk back to d5 and then nothing is left.
    for (int i = 0; i < 20; ++i)
        undoer.Undo();
    EXPECT_FALSE(undoer.CanUndo());
    EXPECT_EQ(log.back(), "undo d5");
}

TEST_F(History, PostingDropsTheRedoTail)
{
    Post("a");
    auto b = Post("b");
    auto c = Post("c");
    undoer.Undo();
    undoer.Undo();
    ASSERT_TRUE(undoer.CanRedo());
    // With b and c undone, looking forward finds b, the next deed to redo, while looking back
    // finds a, which is still done.
    EXPECT_EQ(undoer.FindNext(true), b.get());
    EXPECT_EQ(undoer.FindNext(false)->IsDone(), true);

    std::weak_ptr<NamedDeed> wb = b, wc = c;
    // The test's own references must go first, or the weak pointers could not expire even after
    // the history had dropped both deeds.
    b.reset();
    c.reset();
    auto d = Post("d");
    EXPECT_TRUE(wb.expired());
    EXPECT_TRUE(wc.expired());
    EXPECT_FALSE(undoer.CanRedo());
    EXPECT_EQ(undoer.GetCurrent(), d.get());
    EXPECT_EQ(undoer.GetCurrentShared(), d);
    // Only a and d remain. The undone b and c were removed without a further call to them, as the
    // log below shows.
    EXPECT_EQ(undoer.Count(), 2u);
    EXPECT_EQ(log, (Log{"redo a", "redo b", "redo c", "undo c", "undo b", "redo d"}));
}

TEST_F(History, UndoAndRedoWalkTheHistoryAndBroadcast)
{
    Post("a");
    Post("b");
    undoer.Undo();
    undoer.Undo();
    undoer.Undo(); // nothing left: no call, no broadcast
    undoer.Redo();
    undoer.Redo();
    undoer.Redo(); // nothing to redo
    EXPECT_EQ(log, (Log{"redo a", "redo b", "undo b", "undo a", "redo a", "redo b"}));
    using U = MultiUndoer;
    // Eight calls give six states, because the third undo and the third redo find nothing to do.
    EXPECT_EQ(recorder.states,
              (std::vector<int>{U::kDeedPosted, U::kDeedPosted, U::kDeedUndone, U::kDeedUndone, U::kDeedRedone,
                                U::kDeedRedone}));
}

TEST_F(History, EmptyHistoryUndoesNothingButResetStillBroadcasts)
{
    undoer.Undo();
    undoer.Redo();
    EXPECT_TRUE(recorder.states.empty());
    EXPECT_EQ(undoer.GetCurrent(), nullptr);
    EXPECT_EQ(undoer.GetCurrentShared(), nullptr);
    EXPECT_EQ(undoer.FindNext(true), nullptr);
    undoer.Reset();
    EXPECT_EQ(recorder.states, (std::vector<int>{MultiUndoer::kHistoryReset}));

    std::weak_ptr<NamedDeed> a = Post("a");
    undoer.Reset();
    EXPECT_TRUE(a.expired());
    EXPECT_FALSE(undoer.CanUndo());
}

TEST_F(History, DeedMadeDoneIsNotPerformedAgain)
{
    auto d = Post("made", true);
    // A deed created as done is recorded without running it, yet it can be undone straight away.
    EXPECT_TRUE(log.empty());
    undoer.Undo();
    undoer.Redo();
    EXPECT_EQ(log, (Log{"undo made", "redo made"}));
}

TEST_F(History, FailingDeedsLeaveTheHistoryAsItWas)
{
    auto a = Post("a");
    auto bad = std::make_shared<NamedDeed>("bad", log);
    bad->failRedo = true;
    EXPECT_THROW(undoer.PostDeed(bad), std::runtime_error);
    EXPECT_EQ(undoer.Count(), 1u);
    // The exception passes through PostDeed before the deed is stored or marked done, so a remains
    // the only entry.
    EXPECT_FALSE(bad->IsDone());

    a->failUndo = true;
    EXPECT_THROW(undoer.Undo(), std::runtime_error);
    // A failed undo leaves the deed done, so it is still the one the next undo would reach.
    EXPECT_TRUE(a->IsDone());
    EXPECT_EQ(recorder.states, (std::vector<int>{MultiUndoer::kDeedPosted}));

    undoer.PostDeed(nullptr); // ignored
    EXPECT_EQ(undoer.Count(), 1u);
    EXPECT_EQ(recorder.states.size(), 1u);
}

TEST(ActionListDeed, RunsEachListInItsOwnOrder)
{
    Log log;
    auto act = [&](const char* s) { return [&log, s] { log.push_back(s); }; };
    ActionListDeed deed({act("a"), act("b")}, {act("c"), act("d")}, false);
    MultiUndoer undoer;
    // The deed lives on the stack, so the shared pointer gets a deleter that does nothing. The
    // undoer is declared after the deed and is destroyed before it.
    undoer.PostDeed(std::shared_ptr<Deed>(&deed, [](Deed*) {}));
    undoer.Undo();
    // The undo actions run in the order given, c before d, not in reverse. A caller who needs the
    // reverse order has to list them that way.
    EXPECT_EQ(log, (Log{"a", "b", "c", "d"}));
}

TEST(ActionListDeed, EmptyActionThrowsAfterTheOnesBeforeIt)
{
    Log log;
    // A default-made action is an empty std::function, and calling it throws
    // std::bad_function_call. Actions that ran before it are not rolled back.
    ActionListDeed deed({[&] { log.push_back("first"); }, ActionListDeed::Action()}, {}, false);
    EXPECT_THROW(deed.Redo(), std::bad_function_call);
    EXPECT_EQ(log, (Log{"first"}));
    EXPECT_FALSE(deed.IsDone());
}
