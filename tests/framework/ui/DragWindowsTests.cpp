// One framework window drags a file list onto another on the headless back end: the
// drag tracker waits for the minimum distance, the platform's drag runs between the
// windows, the destination pane is offered the drag and takes the files, and the
// source learns the operation.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ProcessFixture.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CDrag.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CView.h"
#include "framework/ui/CWindowState.h"
#include "platform/ui/DragSession.h"
#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Timer.h"

using namespace Kalvex;

namespace {

// Takes drops of files: copies them, and notes what it was offered.
class DropPane : public CPane {
public:
    using CPane::CPane;
    // Claims the drag for itself wherever the pointer is within the pane.
    CView* DragTarget(CDrop&) override { return this; }
    void DragEnter(CDrop&) override { log.push_back("enter"); }
    void DragMove(CDrop& d) override
    {
        ++moves;
        // Consecutive moves leave one log entry, so the log does not depend on how many the
        // platform sends; moves holds the real number.
        if (log.empty() || log.back() != "move")
            log.push_back("move");
        d.SetDropAction(CDrop::kCopy);
    }
    void DragLeave(CDrop&) override { log.push_back("leave"); }
    // Answering false keeps the pane as the drag's target after the pointer has left it.
    bool DragConfirmLeave(CDrop&) override { return !keep; }
    void DragDrop(CDrop& d) override
    {
        log.push_back("drop");
        std::list<CString> files;
        if (d.GetDraggingFilesForType(files, CDrop::kFiles))
            for (const CString& f : files)
                dropped.push_back(f.GetUTF8String());
        // The files are read before the refusal, so a refused drop still fills dropped; only the
        // action tells the source.
        d.SetDropAction(refuse ? CDrop::kNone : CDrop::kCopy);
    }
    std::vector<std::string> log;
    std::vector<std::string> dropped;
    bool refuse = false;
    bool keep = false;
    int moves = 0;
};

// Two windows side by side, the source at 100 to 300 and the target at 400 to 600 across, so a
// point never lies on both. Mouse events are queued on timers first, and the drag then consumes
// them while it runs.
class DragWindows : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        CView::InitializeClass();
        // Events left by an earlier test would otherwise be read by the drag tracker as its own.
        app->DiscardEvents(Native::kAnyEvent);
        source = std::make_unique<CDocumentWindow>(
            process.get(), kWin_CanTarget, CWindowState(kWinState_Normal, CRectL(100, 100, 300, 250)), kID_NULL, false);
        target = std::make_unique<CDocumentWindow>(
            process.get(), 0u, CWindowState(kWinState_Normal, CRectL(400, 100, 600, 250)), kID_NULL, false);
        target->Open();
        source->Open();
        // The pane leaves a margin in the 200 by 150 content: (60, 60) is on it and (190, 140) is
        // on empty space. Nothing here deletes the panes, and the pointers must not be used once
        // the windows are reset.
        pane = new DropPane(*target, CRectL(20, 20, 180, 130), 0, 0, kID_NULL);
        // The native drag starts from the window holding the keyboard focus.
        origin = new CPane(*source, CRectL(10, 10, 190, 140), kView_Target | kView_Bullseye, 0, kID_NULL);
        ASSERT_TRUE(origin->BecomeBullseye(true));
    }
    void TearDown() override
    {
        // The pending timers refer to this fixture and the application, so they go first; the
        // windows go before the base fixture takes down the process they were created with.
        timers.clear();
        app->DiscardEvents(Native::kAnyEvent);
        source.reset();
        target.reset();
        ProcessFixture::TearDown();
    }
    // A global point of a window's content.
    static CPointD At(CView& window, double x, double y)
    {
        CPointD p(x, y);
        window.LocalToGlobal(p);
        return p;
    }
    static Native::Event Mouse(Native::EventType type, const CPointD& global)
    {
        Native::Event e;
        e.type = type;
        // Framework points count down from the top, native event locations up from the bottom.
        e.location = TranslateFlippedFloatPointToUnflippedNSPoint(global);
        return e;
    }
    // Each step a tenth of a second after the one before, as a hand moves.
    void Later(const Native::Event& e)
    {
        // The delay grows with the number of timers already queued: 0.1 seconds for the first
        // step, 0.2 for the second. The event is captured by value because the caller's is usually
        // a temporary.
        timers.push_back(std::make_unique<Native::Timer>(0.1 * double(timers.size() + 1), false,
                                                         [this, e](Native::Timer&) { app->ReceiveEvent(e); }));
        // The common modes let the steps arrive while tracking or dragging runs the loop in a mode
        // other than the default.
        timers.back()->Schedule(Native::kCommonRunLoopModes);
    }
    CMouseClick Press(const CPointD& global) const
    {
        const Native::Event down = Mouse(Native::EventType::LeftMouseDown, global);
        return CMouseClick(&down, kMsg_MouseDown);
    }
    std::unique_ptr<CDocumentWindow> source, target;
    DropPane* pane = nullptr;
    CPane* origin = nullptr;
    std::vector<std::unique_ptr<Native::Timer>> timers;
};

TEST_F(DragWindows, AFileListDraggedOntoTheOtherWindowIsDroppedThereAsACopy)
{
    const CPointD start = At(*source, 50, 50);
    Later(Mouse(Native::EventType::LeftMouseDragged, At(*source, 52, 51))); // short of the minimum
    // 10 points from the press, past the minimum of 4, so the drag starts here.
    Later(Mouse(Native::EventType::LeftMouseDragged, At(*source, 60, 50)));
    Later(Mouse(Native::EventType::LeftMouseDragged, At(*target, 60, 60)));
    Later(Mouse(Native::EventType::LeftMouseDragged, At(*target, 80, 70)));
    Later(Mouse(Native::EventType::LeftMouseUp, At(*target, 80, 70)));

    CDrag drag(source.get(), CFlags<unsigned int>(CDrag::kCanCopy | CDrag::kCanMove));
    ASSERT_TRUE(drag.SetDraggingFilesForType({CString("/tmp/first.txt"), CString("/tmp/second.txt")}, 0));
    // Does not return until the drag is over, which is why every step was scheduled beforehand.
    EXPECT_TRUE(drag.Drag(Press(start), CPointD(4, 4)));

    EXPECT_TRUE(drag.IsDropped());
    EXPECT_EQ(CDrag::kOpCopy, drag.GetDropOperation());
    const std::vector<std::string> files = {"/tmp/first.txt", "/tmp/second.txt"};
    EXPECT_EQ(pane->dropped, files);
    // The two moves over the target merge into one entry, and the pane is told of the leave even
    // after a drop.
    const std::vector<std::string> steps = {"enter", "move", "drop", "leave"};
    EXPECT_EQ(pane->log, steps);
    // The drag ended where the pointer was released.
    const CPointD end = At(*target, 80, 70);
    // Allows a point of difference for positions rounded to whole numbers.
    EXPECT_NEAR(end.h, drag.GetEndState().GetPosition().h, 1);
    EXPECT_NEAR(end.v, drag.GetEndState().GetPosition().v, 1);
    EXPECT_EQ(nullptr, CView::GetDragView());
    EXPECT_EQ(2, CDesktop::LastDragCursor());
}

TEST_F(DragWindows, ARefusedDropLeavesTheSourceWithNothingAndAReleaseBeforeTheMinimumStartsNoDrag)
{
    pane->refuse = true;
    Later(Mouse(Native::EventType::LeftMouseDragged, At(*source, 60, 50)));
    Later(Mouse(Native::EventType::LeftMouseDragged, At(*target, 60, 60)));
    Later(Mouse(Native::EventType::LeftMouseUp, At(*target, 60, 60)));
    CDrag drag(source.get(), CFlags<unsigned int>(CDrag::kCanCopy));
    // True means that a drag took place, not that it was accepted; the refusal shows in IsDropped
    // and the operation.
    EXPECT_TRUE(drag.Drag(Press(At(*source, 50, 50)), CPointD(4, 4)));
    EXPECT_FALSE(drag.IsDropped());
    EXPECT_EQ(CDrag::kOpNone, drag.GetDropOperation());
    EXPECT_EQ(pane->log.back(), "leave");

    // Emptying the list also makes the delays start again at 0.1 seconds.
    timers.clear();
    app->DiscardEvents(Native::kAnyEvent);
    // Moves only 2 points each way before the release, less than the 4 needed.
    Later(Mouse(Native::EventType::LeftMouseDragged, At(*source, 52, 52)));
    Later(Mouse(Native::EventType::LeftMouseUp, At(*source, 52, 52)));
    CDrag still(source.get(), CFlags<unsigned int>(CDrag::kCanCopy));
    EXPECT_FALSE(still.Drag(Press(At(*source, 50, 50)), CPointD(4, 4)));
    EXPECT_FALSE(Native::DragSession::IsRunning());
}

// The platform's dragging information over a point of the target window's content.
TEST_F(DragWindows, TheDesktopKeepsAConfirmingTargetOverEmptySpaceAndPerformAnswersZeroOrNotAccepted)
{
    Native::Window* native = target->GetOSWindow();
    ASSERT_NE(native, nullptr);
    // Builds the information as the platform would: from the target's content to flipped global,
    // then native screen, then the native window's own coordinates.
    auto over = [&](double x, double y) {
        Native::DraggingInfo info;
        info.sourceMask = Native::kDragOperationCopy;
        info.destination = native;
        info.location = native->ConvertScreenToBase(TranslateFlippedFloatPointToUnflippedNSPoint(At(*target, x, y)));
        return info;
    };
    CDesktop* desktop = CDesktop::Get(true);
    ASSERT_NE(desktop, nullptr);
    // Each case enters at (60, 60) and moves to empty space at (190, 140). A pane that lets go
    // gets one move and a leave; one that keeps hold gets the second move too, which the log
    // merges with the first.
    const struct {
        bool keep;
        CView* afterLeaving;
        std::vector<std::string> log;
        int moves;
    } cases[] = {
        {false, nullptr, {"enter", "move", "leave"}, 1},
        {true, pane, {"enter", "move"}, 2},
    };
    for (const auto& c : cases) {
        pane->keep = c.keep;
        pane->log.clear();
        pane->moves = 0;
        Native::DraggingInfo in = over(60, 60), out = over(190, 140);
        EXPECT_NE(0u, desktop->HandleDragEntered(target.get(), &in));
        EXPECT_EQ(CView::GetDragView(), pane);
        desktop->HandleDragUpdated(target.get(), &out);
        EXPECT_EQ(CView::GetDragView(), c.afterLeaving) << c.keep;
        EXPECT_EQ(pane->log, c.log) << c.keep;
        EXPECT_EQ(pane->moves, c.moves) << c.keep;
        // Clears the drag view, so the next case starts without a target.
        desktop->HandleConcludeDragOperation(&out);
        EXPECT_EQ(CView::GetDragView(), nullptr);
    }

    Native::DraggingInfo in = over(60, 60), out = over(190, 140);
    // The drag view is empty after the loop, so the target has to be found from the location
    // alone. 0 means the drop was accepted.
    EXPECT_EQ(0, desktop->HandlePerformDragOperation(target.get(), &in));
    pane->refuse = true;
    EXPECT_EQ(-1857, desktop->HandlePerformDragOperation(target.get(), &in));
    pane->refuse = false;
    // Over empty space no pane takes the drop, which gives the same answer as a refusal; so does a
    // null window below.
    EXPECT_EQ(-1857, desktop->HandlePerformDragOperation(target.get(), &out));
    EXPECT_EQ(-1857, desktop->HandlePerformDragOperation(nullptr, &in));
    desktop->HandleConcludeDragOperation(&in);
}

} // namespace
