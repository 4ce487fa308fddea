/*
 * Checks where a debug message ends up: in the log file, in an exception, in the process's event
 * queue, or nowhere. On the recorded main thread a message is written first and then thrown if its
 * flag asks for it. On another thread it is posted as an event and is written and thrown when the
 * process dispatches it. The log path, the recorded thread and the clear-once state belong to the
 * whole process, so the fixture sets them up afresh, and tests that need untouched state run in a
 * death-test child.
 */
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/foundation/CDebugError.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CSystemError.h"
#include "framework/foundation/DebugMessage.h"
#include "framework/foundation/MainThread.h"
#include "support/ScratchFolder.h"
#include "support/TestProcess.h"

namespace {

using namespace Kalvex;

// A file that does not exist reads as an empty string, so a comparison with "" holds both for a
// missing log and for an empty one.
std::string Read(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class DebugLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's own thread has to be the recorded one, otherwise DebugMessage would treat its
        // calls as coming from a worker and write nothing.
        RecordMainThread();
        SetDebugLogPath(log);
        // This uses up the one clearing of the run. Removing the file afterwards lets each test
        // compare the whole contents, and leaves the name free for a symbolic link.
        DebugMessage("start", "setup", 0, false); // the run's first line has cleared the file
        ::unlink(log.c_str());
    }
    void TearDown() override { SetDebugLogPath("/tmp/DebugLog.txt"); }

    // The folder must stay declared before the path, whose initialiser calls it.
    ScratchFolder folder;
    std::string log = folder.Path() + "/DebugLog.txt";
};

TEST_F(DebugLog, WritesMessageFileAndLine)
{
    DebugMessage("Lost the plane", "Surface.cpp", 120, false);
    DebugMessage("Again", nullptr, -1, false);
    EXPECT_EQ(Read(log), "Lost the plane,Surface.cpp,120\nAgain,(null),-1\n");
}

TEST_F(DebugLog, TheThrowFlagThrowsAfterWriting)
{
    try {
        DebugMessage("Bad index", "Grid.cpp", 7, true);
        FAIL() << "no exception";
    } catch (const CDebugError& e) {
        EXPECT_STREQ(e.Message(), "Bad index");
        EXPECT_STREQ(e.File(), "Grid.cpp");
        EXPECT_EQ(e.Line(), 7);
    }
    EXPECT_EQ(Read(log), "Bad index,Grid.cpp,7\n");
}

TEST_F(DebugLog, APlantedLinkIsNotFollowed)
{
    std::string target = folder.Path() + "/elsewhere.txt";
    {
        std::ofstream(target) << "precious";
    }
    // Fatal on failure, because without the link in place the unchanged target would prove
    // nothing.
    ASSERT_EQ(::symlink(target.c_str(), log.c_str()), 0);
    DebugMessage("secret", "x.cpp", 1, false);
    EXPECT_EQ(Read(target), "precious");
}

TEST_F(DebugLog, TheDebugThrowFormsLogThenThrowThePlainCode)
{
    struct Case {
        std::function<void()> call;
        int code;
        const char* line;
    };
    // A pending resource error would be thrown in place of -192 and -193, so it is cleared first.
    SetResError(0);
    const Case cases[] = {
        {[] { DSThrow(-43, "a.cpp", 1); }, -43, "Exception thrown: \"CSystemError from OSThrow\".,a.cpp,1\n"},
        {[] { DSThrowNull(nullptr, "b.cpp", 2); }, -108,
         "Exception thrown: \"CSystemError from OSThrowNull\".,b.cpp,2\n"},
        {[] { DSThrowResNull(nullptr, "c.cpp", 3); }, -192,
         "Exception thrown: \"CSystemError from OSThrowResNull\".,c.cpp,3\n"},
        {[] { DSThrowResNeg(-1, "d.cpp", 4); }, -193,
         "Exception thrown: \"CSystemError from OSThrowResNeg\".,d.cpp,4\n"},
    };
    // The log is appended to, so the expected text grows by one line for each case and is compared
    // once at the end.
    std::string expected;
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.line;
        } catch (const CSystemError& e) {
            EXPECT_EQ(e.Code(), c.code);
        }
        expected += c.line;
    }
    // None of these calls may throw or log. That includes DSThrowQDNull, which lets a null pointer
    // pass.
    int value = 0;
    DSThrow(0, "e.cpp", 5);
    DSThrowNull(&value, "e.cpp", 5);
    DSThrowResNeg(0, "e.cpp", 5);
    DSThrowQDNull(nullptr, "e.cpp", 5);
    EXPECT_EQ(Read(log), expected);
}

TEST_F(DebugLog, OffTheMainThreadTheMessageWaitsForTheProcessQueue)
{
    TestSupport::TestProcess process;
    bool returned = false;
    std::thread worker([&] {
        // The throw flag is set, yet the call returns normally on the worker. The flag travels
        // with the event and takes effect at dispatch.
        DebugMessage("from a worker", "Worker.cpp", 9, true);
        returned = true;
    });
    // Joining first makes the worker's write to the flag visible here and ensures that the event
    // has been posted.
    worker.join();
    EXPECT_TRUE(returned);
    ASSERT_EQ(process.QueuedEvents(), 1u);
    auto* event = dynamic_cast<CDebugEvent*>(process.NextProcessEvent());
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetPriority(), 50);
    EXPECT_EQ(Read(log), "");
    // Dispatching writes the line and then throws on this thread. The event leaves the queue even
    // though its handling threw.
    EXPECT_THROW(process.DispatchOne(), CDebugError);
    EXPECT_EQ(process.QueuedEvents(), 0u);
    EXPECT_EQ(Read(log), "from a worker,Worker.cpp,9\n");
}

TEST_F(DebugLog, OffTheMainThreadWithoutAProcessTheMessageIsDropped)
{
    // An exception leaving a thread's function would terminate the program, so the set throw flag
    // must have no effect here.
    std::thread worker([] { DebugMessage("nobody listens", "W.cpp", 1, true); });
    worker.join();
    EXPECT_EQ(Read(log), "");
    EXPECT_EQ(CDebugEvent::Post("x", "y", 1, false), nullptr);
}

// A fresh process: the file is cleared by the first line of the run only.
bool FirstLineClearsTheFile(const std::string& path)
{
    {
        std::ofstream(path) << "from an earlier run\n";
    }
    RecordMainThread();
    SetDebugLogPath(path);
    DebugMessage("one", "f", 1, false);
    DebugMessage("two", "f", 2, false);
    CService::DisposeAll(); // framework shut-down and a new start
    RecordMainThread();
    // The path is not set again after the shut-down, so this line also relies on the path having
    // outlived it.
    DebugMessage("three", "f", 3, false);
    return Read(path) == "one,f,1\ntwo,f,2\nthree,f,3\n";
}

TEST(DebugLogDeathTest, OnlyTheRunsFirstLineClearsTheFile)
{
    // The threadsafe style runs the test binary anew for the child, so no earlier test has used up
    // the first line. The DebugLog fixture is avoided for the same reason: its SetUp logs a
    // message.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScratchFolder folder;
    std::string path = folder.Path() + "/DebugLog.txt";
    EXPECT_EXIT(std::exit(FirstLineClearsTheFile(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(MainThreadDeathTest, NoThreadIsMainBeforeTheFirstStart)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Until a thread is recorded, even the process's initial thread does not count as main, and
    // MainTask is 0.
    EXPECT_EXIT(std::exit(!IsMainThread() && MainTask() == 0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(MainThread, TheRecordingThreadIsMain)
{
    RecordMainThread();
    EXPECT_TRUE(IsMainThread());
    // Starts as true so that the check fails if the thread never stores its answer.
    bool other = true;
    std::thread t([&] { other = IsMainThread(); });
    t.join();
    EXPECT_FALSE(other);
}

} // namespace
