// Gestures, drops, the drag source's bookkeeping, the desktop port and the timing
// helpers on the headless back end.
#include <list>

#include "ViewFixture.h"
#include "framework/foundation/CService.h"
#include "framework/foundation/CString.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CDesktopPort.h"
#include "framework/ui/CDrag.h"
#include "framework/ui/CDrop.h"
#include "framework/ui/CGesture.h"
#include "framework/ui/KalvexTiming.h"
#include "platform/graphics/Image.h"
#include "platform/ui/DragSession.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

using namespace Kalvex;

// The cast is needed because AssignUTF8 takes unsigned bytes, while string literals are plain
// char. Non-ASCII text must therefore be given as UTF-8.
CString Text(const char* s)
{
    CString out;
    out.AssignUTF8(reinterpret_cast<const unsigned char*>(s));
    return out;
}

std::vector<std::string> Texts(const std::list<CString>& l)
{
    std::vector<std::string> out;
    for (const CString& s : l)
        out.push_back(s.GetUTF8String());
    return out;
}

// Position (1, 2) and time 3 are fixed so that a test can recognise them when a gesture hands its
// state back. Only the modifiers vary between callers.
CMouseState State(unsigned int mods)
{
    return CMouseState(CPointD(1, 2), CKeyboardMod(mods), CSystemTime(3));
}

class GestureDropTest : public ProcessFixture {
protected:
    void TearDown() override
    {
        // The drag pasteboard is looked up by name, so the tests share one board. Declaring an
        // empty type list keeps the types of one test from being seen by the next.
        Native::Pasteboard::WithName(Native::Pasteboard::kDrag).DeclareTypes({});
        ProcessFixture::TearDown();
    }
};

// Only the signs of the deltas count: negative dx is left and positive dy is up, so (-0.5, -2) is
// down-left, 7, just as (-1, -1) would be. Codes 0 to 3 are left, up, right and down, and 4 to 7
// are the diagonals, for which all four Is... tests are false. A swipe without movement reports 3,
// down.
TEST_F(GestureDropTest, SwipeDirectionFromTheDeltas)
{
    struct Case {
        float dx, dy;
        int direction;
    } cases[] = {{-1, 0, 0}, {0, 1, 1}, {1, 0, 2},  {0, -1, 3},    {0, 0, 3},
                 {-1, 1, 4}, {1, 1, 5}, {1, -1, 6}, {-0.5f, -2, 7}};
    for (const Case& c : cases) {
        CSwipeGesture g(c.dx, c.dy, State(0));
        EXPECT_EQ(g.Direction(), c.direction) << c.dx << ", " << c.dy;
        EXPECT_EQ(g.IsLeft(), c.direction == 0);
        EXPECT_EQ(g.IsUp(), c.direction == 1);
        EXPECT_EQ(g.IsRight(), c.direction == 2);
        EXPECT_EQ(g.IsDown(), c.direction == 3);
    }
}

// Zero counts as clockwise, so IsCW holds for zero and negative angles and IsCCW for positive
// ones. A zero amount also marks the end of a rotation or magnification, and a rotation built from
// a state alone is ended too. A swipe is ended even with a delta, here (1, 0).
TEST_F(GestureDropTest, RotationAndMagnificationEndAtZero)
{
    EXPECT_TRUE(CRotateGesture(0.0f).IsCW());
    EXPECT_FALSE(CRotateGesture(0.0f).IsCCW());
    EXPECT_TRUE(CRotateGesture(-3.0f).IsCW());
    EXPECT_TRUE(CRotateGesture(2.5f).IsCCW());
    EXPECT_TRUE(CRotateGesture(State(0)).Ended());
    EXPECT_FALSE(CRotateGesture(1.0f, State(0)).Ended());
    EXPECT_TRUE(CMagnifyGesture(0.0f).Ended());
    EXPECT_FALSE(CMagnifyGesture(0.25f).Ended());
    EXPECT_TRUE(CSwipeGesture(1, 0).Ended());
    const CMagnifyGesture g(0.5f, State(CKeyboardMod::kShift));
    EXPECT_EQ(g.Where(), CPointD(1, 2));
    EXPECT_TRUE(g.Mods().Shift());
    EXPECT_EQ(g.When().GetSeconds(), 3);
}

// A modifier choice comes first, if the source allows it: Command and Option together ask for a
// link, Option for a copy, Command for a move. With both keys down but no link allowed, the result
// is a copy. Otherwise a non-zero given action stands, as 3 does for {C, cmd, 3, 3}. With neither,
// the first allowed of move, copy and link is taken, and kNone if there is none. Delete has no bit
// among M, C and L, yet a given 4 is kept.
TEST_F(GestureDropTest, DefaultActionFollowsModifiersWhereTheSourceAllows)
{
    enum : unsigned int { M = 4, C = 8, L = 16 };
    const unsigned int cmd = CKeyboardMod::kCommand, opt = CKeyboardMod::kOption;
    struct Case {
        unsigned int allowed, mods;
        int given, expected;
    } cases[] = {
        {M | C | L, 0, 0, CDrop::kMove},
        {C | L, 0, 0, CDrop::kCopy},
        {L, 0, 0, CDrop::kLink},
        {M | C | L, opt, 0, CDrop::kCopy},
        {M | C | L, cmd, 2, CDrop::kMove},
        {M | C | L, cmd | opt, 0, CDrop::kLink},
        {M | C, cmd | opt, 0, CDrop::kCopy},
        {M | C | L, 0, 2, CDrop::kCopy},
        {M | C | L, 0, 4, CDrop::kDelete},
        {C, cmd, 3, 3},
        {0, cmd | opt, 0, CDrop::kNone},
    };
    for (const Case& c : cases) {
        CDrag drag(nullptr, CFlags<unsigned int>(c.allowed));
        CDrop drop(&drag, State(c.mods));
        drop.SetDefaultAction(c.given);
        EXPECT_EQ(drop.GetDropAction(), c.expected) << c.allowed << " " << c.mods << " " << c.given;
    }
    // Without a source everything is allowed.
    CDrop free(nullptr, State(opt));
    free.SetDefaultAction(0);
    EXPECT_EQ(free.GetDropAction(), CDrop::kCopy);
}

// Actions and drag operations are numbered differently: move is 1 here but 16 for the platform,
// copy 2 but 1, link 3 but 2, delete 4 but 32. Values outside that range, such as 5 and -1, become
// 0, no operation.
TEST_F(GestureDropTest, DragOperationOfEachAction)
{
    const int actions[] = {0, 1, 2, 3, 4, 5, -1};
    const unsigned int operations[] = {0, 16, 1, 2, 32, 0, 0};
    for (int i = 0; i < 7; ++i) {
        CDrop d;
        d.SetDropAction(actions[i]);
        EXPECT_EQ(d.GetDragOperation(), operations[i]) << actions[i];
    }
}

// The two queries differ for a URL: ContainsObjectForType is satisfied by the URL type alone,
// while GetDraggingFilesForType also wants the file names type declared and otherwise returns
// false with the list unchanged.
TEST_F(GestureDropTest, DraggedFilesAndTheURLThatNeedsFileNames)
{
    Native::Pasteboard& board = Native::Pasteboard::WithName(Native::Pasteboard::kDrag);
    CDrop drop;
    std::list<CString> out;

    board.DeclareTypes({Native::Pasteboard::kURLType});
    board.SetURL("file:///tmp/a%20b.png");
    EXPECT_TRUE(drop.ContainsObjectForType(CDrop::kURL));
    EXPECT_FALSE(drop.GetDraggingFilesForType(out, CDrop::kURL));
    EXPECT_TRUE(out.empty());

    board.DeclareTypes({Native::Pasteboard::kFilenamesType, Native::Pasteboard::kURLType});
    board.SetFilenames({"/tmp/one.png", "/tmp/zwei \xc3\xa4.png"});
    board.SetURL("file:///tmp/a%20b.png");
    // Both successful calls append to the same list, which is why the URL's path precedes the two
    // file names in the expected order. The file URL arrives as a plain path with %20 decoded to a
    // space. Kind 2 is unknown and adds nothing.
    EXPECT_TRUE(drop.GetDraggingFilesForType(out, CDrop::kURL));
    EXPECT_TRUE(drop.GetDraggingFilesForType(out, CDrop::kFiles));
    EXPECT_FALSE(drop.GetDraggingFilesForType(out, 2));
    EXPECT_FALSE(drop.ContainsObjectForType(2));
    const std::vector<std::string> expected = {"/tmp/a b.png", "/tmp/one.png", "/tmp/zwei \xc3\xa4.png"};
    EXPECT_EQ(Texts(out), expected);

    // A URL of another scheme is handed on as its text.
    board.SetURL("https://example.org/x");
    // A fresh list is needed because results are appended. The board still lists both types from
    // the declaration above, so the new URL is the one thing that differs.
    std::list<CString> web;
    EXPECT_TRUE(drop.GetDraggingFilesForType(web, CDrop::kURL));
    EXPECT_EQ(Texts(web), std::vector<std::string>{"https://example.org/x"});

    // Declaring types clears the file list.
    board.DeclareTypes({Native::Pasteboard::kFilenamesType});
    std::list<CString> none;
    EXPECT_FALSE(drop.GetDraggingFilesForType(none, CDrop::kFiles));
    CFlags<unsigned int> found;
    EXPECT_TRUE(drop.HasTypes(CFlags<unsigned int>(6), found));
    EXPECT_EQ(found.Value(), 1u);
}

TEST_F(GestureDropTest, DesktopPortSpansTwoMonitors)
{
    // The visible frame equals the whole frame, so no space is reserved on the screen. The
    // physical size assumes 4 pixels per millimetre, which makes 1920 pixels 480 mm.
    auto screen = [](unsigned id, Native::Rect frame) {
        Native::ScreenInfo s;
        s.id = id;
        s.frame = frame;
        s.visibleFrame = frame;
        s.depth = 24;
        s.millimetres = {frame.size.width / 4, frame.size.height / 4};
        return s;
    };
    // New screens must be followed by a reset of the cached display bounds, or a port could still
    // be measured against the previous screen.
    Native::Headless::SetScreens({screen(1, {{0, 0}, {1920, 1080}}), screen(2, {{1920, 0}, {1920, 1080}})});
    InvalidateDisplayBoundsCache();
    {
        CDesktopPort port;
        CRectL r;
        port.GetPortBounds(r);
        // The port covers the union of both frames: the second begins at x 1920 and is 1920 wide,
        // so the right edge is 3840.
        EXPECT_EQ(r, CRectL(0, 0, 3840, 1080));
        EXPECT_EQ(port.GetGlobalOrigin(), CPointL(0, 0));
        EXPECT_EQ(port.GetOSPort(), nullptr);
        // Setting the origin shifts the drawing bounds without resizing them: 3840 + 5 = 3845 and
        // 1080 + 7 = 1087.
        port.SetOrigin(CPointL(5, 7));
        port.GetDrawBounds(r);
        EXPECT_EQ(r, CRectL(5, 7, 3845, 1087));
        // The rectangle is given by its edges in global coordinates. The port's own bounds start
        // at zero, 300 - 100 = 200 wide and 150 - 50 = 100 high, and the corner (100, 50) is kept
        // as the global origin.
        CDesktopPort part(CRectL(100, 50, 300, 150));
        part.GetPortBounds(r);
        EXPECT_EQ(r, CRectL(0, 0, 200, 100));
        EXPECT_EQ(part.GetGlobalOrigin(), CPointL(100, 50));
    }
    // The ports are gone by now because their block has closed. The single 1440 x 900 screen is
    // put back since later tests compute positions from it.
    CService::DisposeAll();
    Native::Headless::SetScreens({screen(1, {{0, 0}, {1440, 900}})});
    InvalidateDisplayBoundsCache();
}

TEST_F(GestureDropTest, TicksAndWaitRunOnTheLoopsClock)
{
    // On a real clock the exact comparisons below would depend on how fast the test runs, so it
    // stops here without a virtual one.
    ASSERT_TRUE(Native::RunLoop::Main().HasVirtualClock());
    const double start = Now();
    const unsigned long ticks = SystemTicks();
    // Ticks are sixtieths of a second, with the fraction cut off by the conversion.
    EXPECT_EQ(ticks, (unsigned long)(start * 60));
    // The extra 0.0004 s is dropped: the clock moves by 0.5 s, which is 0.5 * 60 = 30 ticks.
    Wait(CSystemTime(0.5004));
    EXPECT_NEAR(Now() - start, 0.5, 1e-9);
    EXPECT_EQ(SystemTicks() - ticks, 30ul);
    // A negative wait returns without moving the clock.
    Wait(CSystemTime(-1));
    EXPECT_NEAR(Now() - start, 0.5, 1e-9);
}

// A zero minimum on either axis lets the drag start at once. When both are positive, PastMinimum
// measures the axes separately and in either direction, and reaching the minimum is enough. With a
// minimum of 4, a move of (4, 0) passes, while (3, 3) does not although its straight distance is
// about 4.2.
TEST_F(GestureDropTest, DragWaitsOnlyWhenBothMinimumsArePositive)
{
    EXPECT_TRUE(CDrag::StartsAtOnce(CPointD(0, 0)));
    EXPECT_TRUE(CDrag::StartsAtOnce(CPointD(4, 0)));
    EXPECT_TRUE(CDrag::StartsAtOnce(CPointD(0, 4)));
    EXPECT_FALSE(CDrag::StartsAtOnce(CPointD(4, 4)));
    struct Case {
        CPointD moved;
        bool past;
    } cases[] = {{{3, 3}, false}, {{4, 0}, true}, {{0, -4}, true}, {{-3.9, 3.9}, false}, {{10, 10}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CDrag::PastMinimum(CPointD(100, 100), CPointD(100 + c.moved.h, 100 + c.moved.v), CPointD(4, 4)),
                  c.past)
            << c.moved.h << ", " << c.moved.v;
}

// Counts calls of the trash hook, so a test can tell a delete from other drops and notice a double
// call.
class TrashCountingDrag : public CDrag {
public:
    using CDrag::CDrag;
    void DroppedOnTrash() override { ++trash; }
    int trash = 0;
};

// DoDragEnded turns the platform's operation back into a drop action, the reverse of
// GetDragOperation: 16 becomes 1, 1 becomes 2, 2 becomes 3 and 32 becomes 4. Other values, here 0
// and 4, leave the drag undropped with operation 0. Delete alone reaches DroppedOnTrash. The
// result isn't checked against what the source allowed: this drag permits move and copy, yet a
// link is still reported as 3.
TEST_F(GestureDropTest, EndOfTheNativeDragGivesTheOperation)
{
    struct Case {
        unsigned int platform;
        bool dropped;
        unsigned int op;
        int trash;
    } cases[] = {{16, true, 1, 0}, {1, true, 2, 0},  {2, true, 3, 0},
                 {32, true, 4, 1}, {0, false, 0, 0}, {4, false, 0, 0}};
    for (const Case& c : cases) {
        TrashCountingDrag drag(nullptr, CFlags<unsigned int>(4 | 8));
        drag.DoDragEnded(CPointD(10, 10), c.platform);
        EXPECT_EQ(drag.IsDropped(), c.dropped) << c.platform;
        EXPECT_EQ(drag.GetDropOperation(), c.op) << c.platform;
        EXPECT_EQ(drag.trash, c.trash);
    }
}

// The drag adds kNativeDrag and 32 to its options. Bits 4, 8 and 16 permit move, copy and link, so
// without 8 the platform mask is 16 for move plus 2 for link.
TEST_F(GestureDropTest, DragSourceFlagsFromItsOptions)
{
    CDrag drag(nullptr, CFlags<unsigned int>(2 | 4 | 16 | 64));
    EXPECT_EQ(drag.GetFlags().Value(), unsigned(CDrag::kNativeDrag | 2 | 4 | 16 | 32));
    EXPECT_TRUE(drag.CanMove());
    EXPECT_FALSE(drag.CanCopy());
    EXPECT_TRUE(drag.CanLink());
    EXPECT_EQ(drag.OperationMask(), 16u | 2u);
}

TEST_F(GestureDropTest, FilesGoOnTheDragPasteboardByKind)
{
    Native::Pasteboard& board = Native::Pasteboard::WithName(Native::Pasteboard::kDrag);
    CDrag drag(nullptr, CFlags<unsigned int>(4));
    const std::list<CString> two = {Text("/tmp/first file.png"), Text("/tmp/second.png")};

    // Kind 1 puts a single URL on the board, so just the first file is used and its space is
    // escaped as %20. Kind 0 below carries all the paths unescaped. Each call replaces what the
    // previous one left, types included.
    EXPECT_TRUE(drag.SetDraggingFilesForType(two, 1));
    EXPECT_EQ(board.Types(), std::vector<std::string>{Native::Pasteboard::kURLType});
    EXPECT_EQ(board.URL(), "file:///tmp/first%20file.png");
    EXPECT_TRUE(board.Filenames().empty());

    EXPECT_TRUE(drag.SetDraggingFilesForType(two, 0));
    EXPECT_EQ(board.Types(), std::vector<std::string>{Native::Pasteboard::kFilenamesType});
    EXPECT_EQ(board.Filenames(), (std::vector<std::string>{"/tmp/first file.png", "/tmp/second.png"}));
    EXPECT_TRUE(board.URL().empty());

    // An empty list, a list holding an empty path and an unknown kind are all refused.
    EXPECT_FALSE(drag.SetDraggingFilesForType({}, 0));
    EXPECT_FALSE(drag.SetDraggingFilesForType({CString()}, 0));
    EXPECT_FALSE(drag.SetDraggingFilesForType(two, 2));

    // Preparing the board keeps the file names type listed but empties its contents, so a listed
    // type doesn't prove that there is data.
    drag.ClearAndPrepareFirstItem();
    EXPECT_TRUE(board.ListsType(Native::Pasteboard::kFilenamesType));
    EXPECT_TRUE(board.Filenames().empty());
}

TEST_F(GestureDropTest, DragImageAtHalfOpacity)
{
    // The pixels are opaque red with alpha in the first byte: 4 bytes per pixel, 64 * 4 bytes per
    // row.
    std::vector<std::uint8_t> px(64 * 32 * 4);
    for (std::size_t i = 0; i < px.size(); i += 4)
        px[i] = 255, px[i + 1] = 255, px[i + 2] = 0, px[i + 3] = 0;
    auto picture = Native::Image::Make(px.data(), px.size(), 64, 32, 8, 32, 64 * 4, Native::ColorSpace::RGB,
                                       Native::AlphaInfo::PremultipliedFirst, false);
    ASSERT_TRUE(picture);
    CDrag plain(nullptr, CFlags<unsigned int>(4));
    plain.SetDragImage(picture.get());
    ASSERT_TRUE(plain.GetDragImage());
    EXPECT_EQ(plain.GetDragImage()->Width(), 64);
    EXPECT_EQ(plain.GetDragImage()->Height(), 32);

    // With a source context the image is divided by its scale: 64 x 32 at scale 2 becomes 32 x 16.
    // The drag above has no source and keeps the full size.
    viewtest::TestContext source(CRectL(0, 0, 100, 100));
    source.scale = 2.0f;
    CDrag drag(&source, CFlags<unsigned int>(4));
    drag.SetDragImage(picture.get());
    ASSERT_TRUE(drag.GetDragImage());
    EXPECT_EQ(drag.GetDragImage()->Width(), 32);
    EXPECT_EQ(drag.GetDragImage()->Height(), 16);
    // Half opacity brings alpha from 255 to about 127. Red falls with it because the colours are
    // premultiplied, and green and blue stay 0. The tolerance of 1 allows for rounding.
    const std::uint32_t p = drag.GetDragImage()->PixelAt(10, 10);
    EXPECT_NEAR(int(p >> 24), 127, 1);
    EXPECT_NEAR(int((p >> 16) & 255), 127, 1);
    EXPECT_EQ(p & 0xFFFFu, 0u);
}

} // namespace

namespace {

using namespace Kalvex;

// Resets the cached display bounds before each test, so that positions are computed from the
// current headless screen.
class NativeDropTest : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        InvalidateDisplayBoundsCache();
    }
};

// A native drop has no source object, so the platform's mask is translated into modifiers and
// SetDefaultAction then works as usual. Mask 1 stands for Option, 4 for Command and 5 = 1 | 4 for
// both, giving a link. If 16 is present no modifier is inferred, so 17 is a move and not a copy.
// Mask 2 becomes Control, which chooses nothing, so the default move applies.
TEST_F(NativeDropTest, SourceMaskBecomesTheModifiersThatChooseIt)
{
    const unsigned int cmd = CKeyboardMod::kCommand, opt = CKeyboardMod::kOption, ctl = CKeyboardMod::kControl;
    struct Case {
        unsigned mask, mods;
        int action;
    } cases[] = {{1, opt, CDrop::kCopy},       {2, ctl, CDrop::kMove}, {4, cmd, CDrop::kMove},
                 {5, cmd | opt, CDrop::kLink}, {16, 0, CDrop::kMove},  {17, 0, CDrop::kMove}};
    for (const Case& c : cases) {
        Native::DraggingInfo info;
        info.sourceMask = c.mask;
        CDrop drop(&info);
        EXPECT_EQ(drop.GetSource(), nullptr);
        EXPECT_EQ(drop.GetState().GetModifiers().GetFlags() & 15u, c.mods) << c.mask;
        drop.SetDefaultAction(0);
        EXPECT_EQ(drop.GetDropAction(), c.action) << c.mask;
    }
}

TEST_F(NativeDropTest, LocationInTheWindowBecomesGlobal)
{
    // The headless screen is 1440 x 900; a window's base has y up from its bottom.
    Native::Window window(Native::Rect{{100, 200}, {300, 200}});
    Native::DraggingInfo info;
    // The window's corner is added first, giving (110, 220) from the bottom of the screen.
    // Flipping y then gives 900 - 220 = 680 from the top.
    info.location = {10, 20};
    info.destination = &window;
    CDrop drop(&info);
    const Native::Rect screen = PrimaryScreenRect();
    EXPECT_EQ(drop.GetState().GetPosition(), CPointD(110, screen.size.height - 220));
    EXPECT_EQ(drop.GetState().GetTime().GetSeconds(), Now());
    // The cast selects the constructor that takes native dragging info. Null info is accepted and
    // leaves the action at 0.
    CDrop none(static_cast<const Native::DraggingInfo*>(nullptr));
    EXPECT_EQ(none.GetDropAction(), 0);
}

} // namespace
