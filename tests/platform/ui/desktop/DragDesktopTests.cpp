// One framework window drags a file list onto another on the desktop back end, with
// the pointer and button played through the display as a hand would: the drag image
// follows the pointer over the other window, whose pane takes the files as a copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "framework/drawing/CBrush.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CDocumentWindow.h"
#include "framework/ui/CDrag.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindowState.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/DragSession.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Timer.h"
#include "support/RecordingAlertUI.h"

namespace {

using namespace Kalvex;

// What the panes saw, kept outside them: closing the windows deletes the panes.
struct Outcome {
    bool started = false, dropped = false;
    // Holds 99 until Click stores the operation the drag ended with.
    unsigned int operation = 99;
    int moves = 0;
    std::vector<std::string> files;
};

// Runs the whole drag from inside Click. The results are read as soon as Drag returns, so that
// call has to last until the button is up, with the test's timers firing meanwhile.
class FileSource : public CPane {
public:
    FileSource(CView& parent, const CRectL& frame, Outcome& outcome)
        : CPane(parent, frame, kView_Target | kView_Bullseye, 0, kID_NULL), outcome_(outcome)
    {}
    void Click(const CMouseClick& c) override
    {
        // The click passed in is const and holds a local position, so a copy carries the global
        // one to Drag.
        CMouseClick global(c);
        CPointD p = c.GetPosition();
        LocalToGlobal(p);
        global.SetPosition(p);
        CDrag drag(this, CFlags<unsigned int>(CDrag::kCanCopy | CDrag::kCanMove));
        drag.SetDraggingFilesForType({CString("/tmp/one.png"), CString("/tmp/two.png")}, 0);
        // A 40 x 40 orange square as the drag image, bytes A, R, G, B.
        static std::vector<std::uint8_t> pixels = [] {
            std::vector<std::uint8_t> p;
            for (int i = 0; i < 40 * 40; ++i)
                p.insert(p.end(), {0xFF, 0xF0, 0x80, 0x20});
            return p;
        }();
        // A row is 40 pixels of 4 bytes, 160 in all. The alpha is 0xFF throughout, so
        // premultiplied and plain colours are the same. The static pixels stay valid whether or
        // not the image copies them.
        auto image = Native::Image::Make(pixels.data(), pixels.size(), 40, 40, 8, 32, 160, Native::ColorSpace::RGB,
                                         Native::AlphaInfo::PremultipliedFirst, false);
        // Only a bare pointer is passed; the local keeps its hold on the image until Drag has
        // returned.
        drag.SetDragImage(image.get());
        outcome_.started = drag.Drag(global, CPointD(4, 4));
        outcome_.dropped = drag.IsDropped();
        outcome_.operation = drag.GetDropOperation();
    }

private:
    Outcome& outcome_;
};

// Takes any drag offered to it, asks for a copy on each move and again at the drop, and notes the
// file names in the order the drop lists them.
class FileTarget : public CPane {
public:
    FileTarget(CView& parent, const CRectL& frame, Outcome& outcome)
        : CPane(parent, frame, 0, 0, kID_NULL), outcome_(outcome)
    {}
    CView* DragTarget(CDrop&) override { return this; }
    void DragMove(CDrop& d) override
    {
        // The test asks only for more than zero, as the number of moves depends on how the display
        // delivers them.
        ++outcome_.moves;
        d.SetDropAction(CDrop::kCopy);
    }
    void DragDrop(CDrop& d) override
    {
        std::list<CString> list;
        if (d.GetDraggingFilesForType(list, CDrop::kFiles))
            for (const CString& f : list)
                outcome_.files.push_back(f.GetUTF8String());
        d.SetDropAction(CDrop::kCopy);
    }

private:
    Outcome& outcome_;
};

TEST(DragOnTheDesktop, AFileListDraggedBetweenTwoWindowsIsDroppedAsACopy)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    support::RecordingAlertUI alerts;
    CProcess process(false);
    // The windows stand side by side with a gap: the source spans 60 to 360 across and the target
    // 420 to 720.
    CDocumentWindow target(&process, 0u, CWindowState(kWinState_Normal, CRectL(420, 120, 720, 320)), kID_NULL, false);
    CDocumentWindow source(&process, kWin_CanTarget, CWindowState(kWinState_Normal, CRectL(60, 120, 360, 320)),
                           kID_NULL, false);
    target.SetBackgroundColor(CBrush(CColor(0x2050D0), kDrawCopy), true);
    source.SetBackgroundColor(CBrush(CColor(0x30A040), kDrawCopy), true);
    target.Open();
    source.Open();
    Outcome outcome;
    // There is no delete for either pane, since each goes with its window.
    auto* from = new FileSource(source, CRectL(20, 20, 280, 180), outcome);
    new FileTarget(target, CRectL(20, 20, 280, 180), outcome);
    ASSERT_TRUE(from->BecomeBullseye(true));
    ASSERT_NE(source.GetOSWindow(), nullptr);
    Native::Window& a = *source.GetOSWindow();
    Native::Window& b = *target.GetOSWindow();
    // Base coordinates run up from the bottom, so ha - 100 lies 100 below the top of the content,
    // inside a pane that covers 20 to 180.
    const double ha = a.ContentRect().size.height, hb = b.ContentRect().size.height;

    bool imageShown = false;
    Native::Picture screen, surface;
    std::vector<std::unique_ptr<Native::Timer>> steps;
    // Runs f once, t seconds from now. The timer is kept in steps for the rest of the test and
    // holds its own copy of f, as the parameter is gone when this returns. The common modes are
    // meant to let the steps fire while the drag is tracked.
    auto at = [&](double t, std::function<void()> f) {
        steps.push_back(std::make_unique<Native::Timer>(t, false, [f](Native::Timer&) { f(); }));
        steps.back()->Schedule(Native::kCommonRunLoopModes);
    };
    at(0.4, [&] { Native::PlayPointer(a, {100, ha - 100}); });
    at(0.6, [&] { Native::PlayButton(1, true); });
    // A short move with the button held, still inside the source pane, before the pointer crosses
    // to the other window.
    at(0.8, [&] { Native::PlayPointer(a, {120, ha - 100}); });
    at(1.0, [&] { Native::PlayPointer(b, {60, hb - 80}); });
    at(1.2, [&] { Native::PlayPointer(b, {150, hb - 100}); });
    // Falls between the last move at 1.2 and the release at 1.8, while the drag should still be
    // under way.
    at(1.6, [&] {
        imageShown = Native::DragSession::ImageWindow() != nullptr;
        // Reaches from the source's left edge to the target's right edge; were the frames just the
        // rectangles given above, that would be 420 + 300 - 60 = 660 wide.
        Native::Rect both{{a.Frame().origin.x, a.Frame().origin.y},
                          {b.Frame().origin.x + b.Frame().size.width - a.Frame().origin.x, a.Frame().size.height}};
        screen = Native::CaptureScreen(both);
        surface = Native::WindowPicture(b);
    });
    at(1.8, [&] { Native::PlayButton(1, false); });
    at(2.4, [&] { source.SetClosing(true); });
    // A fallback that ends the loop if it is still running long after the first close.
    at(8, [&] { source.SetClosing(true); });
    // The qualified name calls CExecutable's own Run, whatever the window class overrides. The
    // timers do their work inside this call.
    source.CExecutable::Run();

    const std::string dir = ORTH_BUILD_DIR;
    // These two pictures are for looking at; the checks below rest on the outcome and imageShown.
    Native::WritePNG(dir + "/drag-desktop.png", screen);
    Native::WritePNG(dir + "/drag-target-surface.png", surface);
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(imageShown);
    EXPECT_GT(outcome.moves, 0);
    const std::vector<std::string> files = {"/tmp/one.png", "/tmp/two.png"};
    EXPECT_EQ(outcome.files, files);
    EXPECT_TRUE(outcome.dropped);
    EXPECT_EQ(CDrag::kOpCopy, outcome.operation);
    target.SetClosing(true);
}

} // namespace
