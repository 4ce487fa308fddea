// The framework's named cursors on the desktop back end: the picture the display
// shows as the pointer over a window (read back through the display's cursor
// extension) is the cursor's picture with its hot spot.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/drawing/CCursor.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "platform/ui/Application.h"
#include "platform/ui/NativeCursors.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "support/TestProcess.h"

namespace {
// Here, before Xlib's CursorShape macro.
bool ShowsTheIBeam(const Native::Window& window)
{
    return window.ShownCursor().shape == Native::CursorShape::IBeam;
}
} // namespace

// After ours: Xlib's macros would rewrite our names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

// What the display shows as the pointer, asked on a connection of the test's own.
struct PointerPicture {
    int width = 0, height = 0, hotX = 0, hotY = 0;
    Native::Picture picture;
};

PointerPicture DisplayedPointer()
{
    PointerPicture p;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return p;
    int events = 0, errors = 0;
    if (XFixesQueryExtension(display, &events, &errors)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
            p.width = image->width;
            p.height = image->height;
            p.hotX = image->xhot;
            p.hotY = image->yhot;
            p.picture.width = image->width;
            p.picture.height = image->height;
            for (int i = 0; i < image->width * image->height; ++i)
                p.picture.pixels.push_back(static_cast<std::uint32_t>(image->pixels[i]));
            XFree(image);
        }
    }
    XCloseDisplay(display);
    return p;
}

class DesktopCursors : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (app.IsHeadless())
            GTEST_SKIP() << "no display could be opened";
        process.resourcesPath = ORTH_CURSOR_INDEX_DIR;
        Kalvex::CResourceDataProvider::Instance().Reset();
    }
    void TearDown() override { Kalvex::CResourceDataProvider::Instance().Reset(); }
    void Pump(double seconds)
    {
        const double until = Native::RunLoop::Main().Now() + seconds;
        while (Native::RunLoop::Main().Now() < until)
            if (Native::EventRef e = app.NextEvent(Native::kAnyEvent, until, Native::kDefaultRunLoopMode, true))
                app.SendEvent(e);
    }

    Native::Application& app = Native::Application::Shared();
    TestSupport::TestProcess process;
};

TEST_F(DesktopCursors, TheDisplayShowsEachNamedCursorsPictureWithItsHotSpot)
{
    Native::Window window({{100, 300}, {200, 150}});
    window.OrderFront();
    Pump(0.3);
    ASSERT_TRUE(Native::PlayPointer(window, {100, 75}));
    Pump(0.3);
    const struct {
        short id;
        int hotX, hotY;
        const char* file;
    } cursors[] = {{26004, 7, 7, "cursor-cross"}, {26000, 1, 1, "cursor-arrow"}, {26005, 8, 8, "cursor-hand"}};
    for (const auto& c : cursors) {
        SCOPED_TRACE(c.id);
        Kalvex::CIconCursor cursor(c.id);
        ASSERT_NE(cursor.NativeCursor(), nullptr);
        cursor.Set();
        Pump(0.2);
        const PointerPicture shown = DisplayedPointer();
        Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/" + c.file + "-desktop.png", shown.picture);
        ASSERT_EQ(shown.width, 16);
        ASSERT_EQ(shown.height, 16);
        EXPECT_EQ(shown.hotX, c.hotX);
        EXPECT_EQ(shown.hotY, c.hotY);
        // The same premultiplied pixels as the picture the window was given.
        const Native::CursorRepresentation& low = Native::GetCursorInfo(cursor.NativeCursor())->representations[0];
        EXPECT_EQ(shown.picture.pixels, low.pixels);
        EXPECT_EQ(window.GetCursor().pixels, low.pixels);
    }
    window.OrderOut();
}

// Over a field that takes text the display shows its text cursor, not the arrow the
// application set; off the field, the arrow again.
TEST_F(DesktopCursors, OverATextFieldTheDisplayShowsTheTextCursor)
{
    Native::Window window({{100, 300}, {200, 150}});
    // Content points (y down); the pointer is played at base points (y up).
    Native::TextField field({{20, 20}, {120, 24}});
    field.AddToWindow(&window);
    window.OrderFront();
    Pump(0.3);
    Kalvex::CIconCursor arrow(26000);
    ASSERT_NE(arrow.NativeCursor(), nullptr);
    arrow.Set();
    const Native::CursorRepresentation& picture = Native::GetCursorInfo(arrow.NativeCursor())->representations[0];
    ASSERT_TRUE(Native::PlayPointer(window, {100, 40}));
    Pump(0.3);
    EXPECT_EQ(DisplayedPointer().picture.pixels, picture.pixels) << "off the field";
    ASSERT_TRUE(Native::PlayPointer(window, {60, 150 - 32}));
    Pump(0.3);
    const PointerPicture over = DisplayedPointer();
    Native::WritePNG(std::string(ORTH_BUILD_DIR) + "/cursor-text-field-desktop.png", over.picture);
    EXPECT_GT(over.width, 0);
    EXPECT_NE(over.picture.pixels, picture.pixels) << "over the field";
    EXPECT_TRUE(ShowsTheIBeam(window));
    ASSERT_TRUE(Native::PlayPointer(window, {100, 40}));
    Pump(0.3);
    EXPECT_EQ(DisplayedPointer().picture.pixels, picture.pixels) << "off the field again";
    window.OrderOut();
}

} // namespace
