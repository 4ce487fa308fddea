// Drags between two of the program's windows on the headless back end, steered by
// queued events: what each destination is offered, what it takes, what the source
// learns at the end, and the image that follows the pointer.
#include "platform/ui/DragSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Timer.h"
#include "platform/ui/Window.h"

namespace {

using namespace Native;

class Target : public DragDestination {
public:
    Target(std::vector<std::string>& log, std::string name, unsigned answer)
        : log_(log), name_(std::move(name)), answer_(answer)
    {}
    unsigned DraggingEntered(const DraggingInfo& i) override { return Note("entered", i), answer_; }
    unsigned DraggingUpdated(const DraggingInfo& i) override { return Note("updated", i), answer_; }
    void DraggingExited(const DraggingInfo& i) override { Note("exited", i); }
    bool PrepareForDragOperation(const DraggingInfo& i) override { return Note("prepare", i), true; }
    bool PerformDragOperation(const DraggingInfo& i) override { return Note("perform", i), perform; }
    void ConcludeDragOperation(const DraggingInfo& i) override { Note("conclude", i); }
    bool perform = true;
    std::vector<DraggingInfo> infos;

private:
    void Note(const char* what, const DraggingInfo& i)
    {
        log_.push_back(name_ + " " + what + " " + std::to_string(int(i.location.x)) + ","
                       + std::to_string(int(i.location.y)));
        infos.push_back(i);
    }
    std::vector<std::string>& log_;
    std::string name_;
    unsigned answer_;
};

class Source : public DragSource {
public:
    unsigned SourceOperationMask(bool) override { return kDragOperationCopy | kDragOperationMove; }
    void DraggedImageEnded(Point screen, unsigned operation) override
    {
        end = screen;
        op = operation;
        ++ends;
        imageShownDuringDrag = DragSession::ImageWindow() != nullptr;
    }
    Point end{-1, -1};
    unsigned op = 99;
    int ends = 0;
    bool imageShownDuringDrag = true;
};

// Two windows side by side: A at (0, 0)-(200, 100) and B at (300, 0)-(500, 100) on the
// screen (y up); the drag starts in A at base (50, 50).
class DragSessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app = &Application::UseHeadless();
        app->DiscardEvents(kAnyEvent);
        a = std::make_unique<Window>(Rect{{0, 0}, {200, 100}});
        b = std::make_unique<Window>(Rect{{300, 0}, {200, 100}});
        a->OrderFront();
        b->OrderFront();
        SetDragSource(a.get(), &source);
        SetDragDestination(a.get(), &targetA);
        SetDragDestination(b.get(), &targetB);
    }
    void TearDown() override
    {
        timers.clear();
        SetDragSource(a.get(), nullptr);
        SetDragDestination(a.get(), nullptr);
        SetDragDestination(b.get(), nullptr);
        app->DiscardEvents(kAnyEvent);
    }
    // Each event a tenth of a second after the one before, as a hand moves: queued
    // together, drags would merge into the last.
    void Queue(EventType type, double sx, double sy, unsigned short key = 0)
    {
        Event e;
        e.type = type;
        e.location = {sx, sy};
        e.keyCode = key;
        timers.push_back(std::make_unique<Timer>(0.1 * double(timers.size() + 1), false,
                                                 [this, e](Timer&) { app->ReceiveEvent(e); }));
        timers.back()->Schedule(kCommonRunLoopModes);
    }
    std::vector<std::unique_ptr<Timer>> timers;
    Event Down() const
    {
        Event e;
        e.type = EventType::LeftMouseDown;
        e.location = {50, 50};
        e.windowNumber = a->Number();
        return e;
    }
    bool Run()
    {
        // A 16 x 8 image centred on the start point: its top-left at (42, 46) in A's content.
        return DragSession::Run(*a, nullptr, {42, 54}, {0, 0}, Down(), Pasteboard::kDrag, true);
    }
    Application* app = nullptr;
    std::unique_ptr<Window> a, b;
    std::vector<std::string> log;
    Source source;
    Target targetA{log, "A", kDragOperationNone};
    Target targetB{log, "B", kDragOperationCopy | kDragOperationLink};
};

TEST_F(DragSessionTest, ADragOntoTheOtherWindowIsOfferedThereAndEndsWithItsOperation)
{
    Queue(EventType::LeftMouseDragged, 150, 50);
    Queue(EventType::LeftMouseDragged, 350, 40);
    Queue(EventType::LeftMouseDragged, 360, 30);
    Queue(EventType::LeftMouseUp, 360, 30);
    ASSERT_TRUE(Run());
    // Each window sees the pointer in its own base coordinates.
    const std::vector<std::string> expected = {"A entered 50,50", "A updated 150,50", "A exited 350,40",
                                               "B entered 50,40", "B updated 60,30",  "B updated 60,30",
                                               "B prepare 60,30", "B perform 60,30",  "B conclude 60,30"};
    EXPECT_EQ(log, expected);
    // The destination's copy and link, within what the source allows.
    EXPECT_EQ(kDragOperationCopy, source.op);
    EXPECT_EQ(1, source.ends);
    ASSERT_FALSE(targetB.infos.empty());
    EXPECT_EQ(kDragOperationCopy | kDragOperationMove, targetB.infos.back().sourceMask);
    EXPECT_EQ(b.get(), targetB.infos.back().destination);
    EXPECT_EQ(Pasteboard::kDrag, targetB.infos.back().pasteboard);
    // The image kept its place under the pointer: its corner, 8 left of and 4 below
    // the start point, moved with the pointer.
    EXPECT_DOUBLE_EQ(352, source.end.x);
    EXPECT_DOUBLE_EQ(26, source.end.y);
    EXPECT_FALSE(DragSession::IsRunning());
    EXPECT_FALSE(source.imageShownDuringDrag);
}

TEST_F(DragSessionTest, ARefusedOrCancelledDragEndsWithNoOperationAndSlidesBack)
{
    struct Case {
        bool escape, perform;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        log.clear();
        timers.clear();
        targetB.perform = c.perform;
        Queue(EventType::LeftMouseDragged, 350, 40);
        if (c.escape)
            Queue(EventType::KeyDown, 0, 0, 53);
        else
            Queue(EventType::LeftMouseUp, 350, 40);
        ASSERT_TRUE(Run());
        EXPECT_EQ(kDragOperationNone, source.op) << c.escape;
        EXPECT_EQ(log.back(), c.escape ? "B exited 50,40" : "B perform 50,40");
        // Back at the start: A's base (42, 46) is its screen point too.
        EXPECT_DOUBLE_EQ(42, source.end.x);
        EXPECT_DOUBLE_EQ(46, source.end.y);
    }
}

TEST_F(DragSessionTest, OverEmptyScreenNothingIsOfferedAndTheDropTakesNothing)
{
    Queue(EventType::LeftMouseDragged, 250, 50);
    Queue(EventType::LeftMouseUp, 250, 50);
    ASSERT_TRUE(Run());
    EXPECT_EQ(log.back(), "A exited 250,50");
    EXPECT_EQ(kDragOperationNone, source.op);
}

TEST_F(DragSessionTest, AWindowWithoutASourceStartsNothing)
{
    SetDragSource(a.get(), nullptr);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(log.empty());
}

} // namespace
