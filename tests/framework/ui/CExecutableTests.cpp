/*
 * Checks how a tree of executables opens, closes, confirms and runs. A small subclass writes a
 * mark for each callback into a string shared by the whole tree, and the tests compare that
 * string, so both the calls and their order are pinned. Most tests drive the tree by hand; those
 * on the CExecutableRun fixture go through a real run with a timer and the fixture's clock.
 * Destructors write to the string too, so it has to be declared before the executables that use
 * it.
 */
#include "framework/ui/CExecutable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ProcessFixture.h"
#include "platform/ui/Timer.h"

namespace {

using namespace Kalvex;

// Log marks: "+" for DoOpen, "-" for DoClose, "~" for destruction and "j" when the owner hears
// that a child has closed, each followed by a name. "-cjc" therefore means that c closed and its
// owner was then told.
class Exec : public CExecutable {
public:
    Exec(const char* name, std::string& log, CExecutable* owner = nullptr, bool autoOpen = false,
         bool autoDelete = false)
        : CExecutable(owner, autoOpen, autoDelete), name_(name), log_(log)
    {}
    ~Exec() override { log_ += std::string("~") + name_; }
    void DoOpen() override
    {
        // Logged before the switches below act, so a "+" appears even when the opening then fails
        // or asks to close.
        log_ += std::string("+") + name_;
        if (closeInOpen)
            SetClosing(true);
        if (throwInOpen)
            throw std::runtime_error("open");
    }
    void DoClose() override { log_ += std::string("-") + name_; }
    void JustClosed(CExecutable* child) override { log_ += std::string("j") + static_cast<Exec*>(child)->name_; }
    bool ConfirmClose() override { return confirm; }
    bool RunStart() override { return start; }

    // Switches set by a test after construction; the defaults let opening, confirming and running
    // go through.
    bool closeInOpen = false;
    bool throwInOpen = false;
    bool confirm = true;
    bool start = true;

private:
    const char* name_;
    std::string& log_;
};

// In "-cjc-aja-r" the last opened child closes first, each child is reported to the root, and the
// root's own DoClose comes last. b is not auto-open, so it appears in neither log.
TEST(CExecutable, OpenOpensAutoOpenChildrenInOrderAndCloseGoesBackwards)
{
    std::string log;
    Exec root("r", log);
    Exec a("a", log, &root, true);
    Exec b("b", log, &root, false);
    Exec c("c", log, &root, true);
    root.Open();
    EXPECT_EQ(log, "+r+a+c");
    log.clear();
    root.Close();
    EXPECT_EQ(log, "-cjc-aja-r");
    EXPECT_TRUE(root.IsClosed());
    EXPECT_TRUE(b.IsClosed());
}

// The second Open withdraws the close request without calling DoOpen again, hence the single "+e".
TEST(CExecutable, OpenOnAnOpenExecutableOnlyClearsThePendingRequest)
{
    std::string log;
    Exec e("e", log);
    e.Open();
    e.SetClosing(true);
    EXPECT_TRUE(e.IsClosing());
    e.Open();
    EXPECT_FALSE(e.IsClosing());
    EXPECT_EQ(log, "+e");
}

// The request made inside the root's DoOpen has to be noticed before the children get their turn;
// otherwise the log would read "+r+c".
TEST(CExecutable, ClosingRequestedInDoOpenKeepsAutoOpenChildrenClosed)
{
    std::string log;
    Exec root("r", log);
    Exec child("c", log, &root, true);
    root.closeInOpen = true;
    root.Open();
    EXPECT_TRUE(root.IsClosing());
    EXPECT_TRUE(child.IsClosed());
    EXPECT_EQ(log, "+r");
}

// The child's exception leaves through root.Open, after the root's own DoOpen has already
// succeeded. The root must still end up closed, with no close request left behind.
TEST(CExecutable, FailedOpenLeavesItClosed)
{
    std::string log;
    Exec root("r", log);
    Exec child("c", log, &root, true);
    child.throwInOpen = true;
    EXPECT_THROW(root.Open(), std::runtime_error);
    EXPECT_TRUE(root.IsClosed());
    EXPECT_FALSE(root.IsClosing());
    EXPECT_TRUE(child.IsClosed());
}

// b was never opened, so it is deleted without a "-" or "j". a is closed, reported and only then
// deleted, which keeps it valid during JustClosed. The owner does the deleting, so the test has no
// delete of its own.
TEST(CExecutable, ClosingOwnerDeletesAutoDeleteChildrenOpenOrNot)
{
    std::string log;
    Exec root("r", log);
    new Exec("a", log, &root, true, true);
    new Exec("b", log, &root, false, true); // never opened
    root.Open();
    log.clear();
    root.Close();
    EXPECT_EQ(log, "~b-aja~a-r");
    EXPECT_EQ(root.CountExecutables(), 0u);
}

// The child lives on the stack and outlasts its owner, so its owner pointer must be cleared rather
// than left dangling.
TEST(CExecutable, DeletingAnOwnerLeavesItsChildrenWithoutOwner)
{
    std::string log;
    auto* root = new Exec("r", log);
    Exec child("c", log, root);
    EXPECT_EQ(child.GetOwner(), root);
    EXPECT_EQ(child.GetSupervisor(), root);
    delete root;
    EXPECT_EQ(child.GetOwner(), nullptr);
}

// The request climbs from the leaf through mid to the root, while Locate goes the other way and
// finds the leaf two levels down.
TEST(CExecutable, SetAllClosingReachesTheRootAndSubLocateFindsChildren)
{
    std::string log;
    Exec root("r", log);
    Exec mid("m", log, &root);
    CExecutable leaf(&mid, CObjID("Test/Executable/Leaf"), true, false, false, false);
    root.Open();
    mid.Open();
    leaf.Open();
    leaf.SetAllClosing(true);
    EXPECT_TRUE(leaf.IsClosing());
    EXPECT_TRUE(mid.IsClosing());
    EXPECT_TRUE(root.IsClosing());
    EXPECT_EQ(root.Locate(CObjID("Test/Executable/Leaf")), &leaf);
    EXPECT_TRUE(leaf.CanTarget());
    EXPECT_FALSE(leaf.CanBullseye());
}

// StillOpen of an owner with one open child.
TEST(CExecutable, StillOpenDecidesByForceRequestAndConfirmation)
{
    // The first row of fields is the input, the second the expected result. StillOpen takes the
    // force flag by reference, so its value afterwards is checked as well.
    struct Case {
        bool force, ownerRequest, ownerConfirms, childConfirms;
        bool answer, ownerOpen, childOpen, forceAfter;
    } cases[] = {
        // nothing asked: both stay, the request flag stays clear
        {false, false, true, true, true, true, true, false},
        // a request on the owner closes both
        {false, true, true, true, false, false, false, false},
        // forced closes both even without a request
        {true, false, true, true, false, false, false, true},
        // the owner refuses: both stay and the force is reset
        {true, true, false, true, true, true, true, false},
        // the child refuses: it stays, and so does the owner
        {false, true, true, false, true, true, true, false},
    };
    for (const Case& c : cases) {
        std::string log;
        Exec owner("o", log);
        Exec child("c", log, &owner, true);
        owner.Open();
        // Has to follow Open, which would clear the request.
        owner.SetClosing(c.ownerRequest);
        owner.confirm = c.ownerConfirms;
        child.confirm = c.childConfirms;
        bool force = c.force;
        SCOPED_TRACE(testing::Message() << c.force << c.ownerRequest << c.ownerConfirms << c.childConfirms);
        EXPECT_EQ(owner.StillOpen(force), c.answer);
        EXPECT_EQ(owner.IsOpen(), c.ownerOpen);
        EXPECT_EQ(child.IsOpen(), c.childOpen);
        EXPECT_EQ(force, c.forceAfter);
        // No request survives in any case: after a refusal it is withdrawn, and after closing it
        // is used up.
        EXPECT_FALSE(owner.IsClosing());
        EXPECT_FALSE(child.IsClosing());
    }
}

class CExecutableRun : public ProcessFixture {};

// RunStart answering false skips only the waiting: the executable is still opened and closed.
TEST_F(CExecutableRun, RunStartFalseClosesAtOnce)
{
    std::string log;
    Exec e("e", log);
    e.start = false;
    const double start = Now();
    e.Run();
    EXPECT_EQ(log, "+e-e");
    EXPECT_DOUBLE_EQ(Now(), start); // no run, so no wait
}

// The timer's request is what ends the run, so the clock stands exactly 0.5 later. e is the
// running executable inside the callback, and afterwards the earlier value, null, is back.
TEST_F(CExecutableRun, RunEndsWhenTheExecutableAsksToCloseAndRestoresTheRunning)
{
    std::string log;
    Exec e("e", log, process.get());
    Native::Timer close(0.5, false, [&](Native::Timer&) {
        EXPECT_EQ(CExecutable::GetRunning(), &e);
        e.SetClosing(true);
    });
    close.Schedule(Native::kDefaultRunLoopMode);
    const double start = Now();
    e.Run();
    EXPECT_EQ(log, "+e-e");
    EXPECT_DOUBLE_EQ(Now(), start + 0.5);
    EXPECT_EQ(CExecutable::GetRunning(), nullptr);
}

} // namespace
