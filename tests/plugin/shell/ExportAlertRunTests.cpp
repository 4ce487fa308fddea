// marrowick-host edit on the desktop back end under the window manager: the alert of an
// export that fails (the 3DS export into a folder where no file can be made) is a
// window the window manager manages, a modal dialog transient for the editing dialog and
// titled as the alert; it stands above the dialog, moving the dialog moves it, Return
// answers it and the dialog goes on to OK with the user's planes, as headless. Once an
// alert over the dialog is answered, the dialog has the keyboard again. The alert keeps
// the front and the keys when the dialog's title bar is clicked or dragged, the replace
// question keeps the keys wherever the pointer goes, and the save panel has them however
// it was opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HostEditRun.h"
#include "core/tools/SurfacesModeManager.h"
#include "host/PngFile.h"
#include "support/FakeShellAccess.h"

// After ours: Xlib's macros (None, Bool, ...) would rewrite our names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The floor and the wall, then Command-Shift-E with the save panel answered by a name in
// /proc, where no file can be made: the export fails with an alert. STEPS answer it (the
// desktop's) or stand for nothing (headless, where the alert answers itself); OK after.
const std::string kFailingExport = std::string(support::kFloorAndWall)
    + "mods command shift\nkey e\nmods\n"
      "save-panel save /proc/scene\n"
      "STEPS"
      "wait 0.5\nscreenshot DIR/NAME-after.png\nkey Return\n";

// What another client of the display sees of the alert and the dialog.
struct Seen {
    bool found = false;
    bool overrideRedirect = true, framed = false, transientForDialog = false, dialogType = false, modal = false;
    bool alertAboveDialog = false;
    int alertX = 0, alertY = 0, dialogX = 0, dialogY = 0;
    int movedAlertX = 0, movedAlertY = 0, movedDialogX = 0, movedDialogY = 0;
    bool pictureWritten = false;
};

// What another client sees of the alert as the user clicks and drags the dialog's title bar.
struct TitleBarSeen {
    bool found = false;
    bool keysWithAlertAfterClick = false, alertAboveAfterClick = false;
    bool keysWithAlertAfterDrag = false, alertAboveAfterDrag = false, alertAboveBackAgain = false;
    int dialogDX = 0, dialogDY = 0, alertDX = 0, alertDY = 0;
    bool pictureWritten = false;
};

// What another client sees of the replace question's keys as the pointer goes about.
struct PointerSeen {
    bool found = false;
    bool keysOffTheDialog = false, keysOffTheDialogAfterTheTour = false;
    bool pictureWritten = false;
};

class Looker {
public:
    Looker() : x_(XOpenDisplay(std::getenv("DISPLAY"))) {}
    ~Looker()
    {
        if (x_)
            XCloseDisplay(x_);
    }
    Looker(const Looker&) = delete;
    Looker& operator=(const Looker&) = delete;

    // Waits for the alert, reads what the window manager is told of it, moves the dialog
    // by (dx, dy) as another client asks (xdotool), waits for the alert to follow, keeps
    // a picture of the screen, and puts the dialog back.
    Seen Look(int dx, int dy, const std::string& picture)
    {
        Seen s;
        if (!x_)
            return s;
        const ::Window alert = support::WindowNamed("Error", 20), dialog = support::WindowNamed("Orthelion", 1);
        if (!alert || !dialog)
            return s;
        s.found = true;
        XWindowAttributes a{};
        XGetWindowAttributes(x_, alert, &a);
        s.overrideRedirect = a.override_redirect;
        s.framed = FrameOf(alert) != alert;
        ::Window owner = 0;
        s.transientForDialog = XGetTransientForHint(x_, alert, &owner) && owner == dialog;
        s.dialogType = HasAtom(alert, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG");
        s.modal = HasAtom(alert, "_NET_WM_STATE", "_NET_WM_STATE_MODAL");
        s.alertAboveDialog = StandsAbove(FrameOf(alert), FrameOf(dialog));
        Where(alert, s.alertX, s.alertY);
        Where(dialog, s.dialogX, s.dialogY);
        const auto move = [&](int left, int top) {
            return std::system(("xdotool windowmove " + std::to_string(dialog) + " " + std::to_string(left) + " "
                                + std::to_string(top) + " >/dev/null 2>&1")
                                   .c_str());
        };
        int frameX = 0, frameY = 0;
        Where(FrameOf(dialog), frameX, frameY);
        if (move(frameX + dx, frameY + dy) != 0)
            return s;
        for (int i = 0; i < 150; ++i) {
            Where(dialog, s.movedDialogX, s.movedDialogY);
            Where(alert, s.movedAlertX, s.movedAlertY);
            if (s.movedDialogX != s.dialogX && s.movedAlertX != s.alertX)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        s.pictureWritten = Grab(picture);
        move(frameX, frameY);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return s;
    }

    // Waits for the alert, clicks the dialog's title bar, then drags it by (dx, dy) and
    // back, as the user does with twm, noting where the alert stands and who has the keys.
    TitleBarSeen TitleBar(int dx, int dy, const std::string& picture)
    {
        TitleBarSeen s;
        if (!x_)
            return s;
        const ::Window alert = support::WindowNamed("Error", 20), dialog = support::WindowNamed("Orthelion", 1);
        if (!alert || !dialog)
            return s;
        s.found = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        int left = 0, top = 0, alertLeft = 0, alertTop = 0;
        Where(dialog, left, top);
        Where(alert, alertLeft, alertTop);
        // In the title bar above the content's top-left corner.
        const int tx = left + 300, ty = top - 8;
        Pointer("mousemove " + std::to_string(tx) + " " + std::to_string(ty) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        s.keysWithAlertAfterClick = FocusWithin(alert);
        s.alertAboveAfterClick = StandsAbove(FrameOf(alert), FrameOf(dialog));
        const auto drag = [&](int fromX, int fromY, int toX, int toY) {
            Pointer("mousemove " + std::to_string(fromX) + " " + std::to_string(fromY) + " mousedown 1");
            for (int step = 1; step <= 4; ++step) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                Pointer("mousemove " + std::to_string(fromX + (toX - fromX) * step / 4) + " "
                        + std::to_string(fromY + (toY - fromY) * step / 4));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Pointer("mouseup 1");
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        };
        drag(tx, ty, tx + dx, ty + dy);
        int movedLeft = 0, movedTop = 0, movedAlertLeft = 0, movedAlertTop = 0;
        Where(dialog, movedLeft, movedTop);
        Where(alert, movedAlertLeft, movedAlertTop);
        s.dialogDX = movedLeft - left, s.dialogDY = movedTop - top;
        s.alertDX = movedAlertLeft - alertLeft, s.alertDY = movedAlertTop - alertTop;
        s.alertAboveAfterDrag = StandsAbove(FrameOf(alert), FrameOf(dialog));
        s.keysWithAlertAfterDrag = FocusWithin(alert);
        s.pictureWritten = Grab(picture);
        drag(tx + s.dialogDX, ty + s.dialogDY, tx, ty);
        s.alertAboveBackAgain = StandsAbove(FrameOf(alert), FrameOf(dialog));
        return s;
    }

    // Waits for the chooser and puts the pointer on its name field (where the user typed);
    // once the replace question has come, takes the pointer off the dialog and back, and
    // clicks the dialog's title bar: twm gives the keyboard to the window the pointer
    // enters, and to the one whose title bar is clicked.
    PointerSeen PointerTour(const std::string& chooserTitle, const std::string& picture)
    {
        PointerSeen s;
        if (!x_)
            return s;
        const ::Window chooser = support::WindowNamed(chooserTitle, 20), dialog = support::WindowNamed("Orthelion", 1);
        if (!chooser || !dialog)
            return s;
        s.found = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        int left = 0, top = 0;
        Where(chooser, left, top);
        const std::string field = std::to_string(left + 300) + " " + std::to_string(top + 20);
        Pointer("mousemove " + field);
        std::this_thread::sleep_for(std::chrono::milliseconds(4500));
        s.keysOffTheDialog = !FocusWithin(dialog);
        XWindowAttributes root{}, frame{};
        XGetWindowAttributes(x_, DefaultRootWindow(x_), &root);
        XGetWindowAttributes(x_, FrameOf(dialog), &frame);
        // Just beyond the dialog's frame, on the desktop.
        const int offX = std::min(root.width - 1, frame.x + frame.width + 1),
                  offY = std::min(root.height - 1, frame.y + frame.height + 1);
        Pointer("mousemove " + std::to_string(offX) + " " + std::to_string(offY));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Pointer("mousemove " + field);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        int dialogLeft = 0, dialogTop = 0;
        Where(dialog, dialogLeft, dialogTop);
        Pointer("mousemove " + std::to_string(dialogLeft + 300) + " " + std::to_string(dialogTop - 8) + " click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        s.keysOffTheDialogAfterTheTour = !FocusWithin(dialog);
        s.pictureWritten = Grab(picture);
        return s;
    }

private:
    static void Pointer(const std::string& commands)
    {
        (void)std::system(("xdotool " + commands + " >/dev/null 2>&1").c_str());
    }
    // Whether the display's keyboard focus lies in the window (itself or a window inside it).
    bool FocusWithin(::Window id)
    {
        XSync(x_, False);
        ::Window focus = 0;
        int revert = 0;
        XGetInputFocus(x_, &focus, &revert);
        const ::Window root = DefaultRootWindow(x_);
        while (focus && focus != PointerRoot && focus != root) {
            if (focus == id)
                return true;
            ::Window r = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x_, focus, &r, &parent, &children, &count))
                return false;
            if (children)
                XFree(children);
            focus = parent;
        }
        return false;
    }
    // The window manager's frame: the window's ancestor that is a child of the root.
    ::Window FrameOf(::Window id)
    {
        for (;;) {
            ::Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(x_, id, &root, &parent, &children, &count))
                return id;
            if (children)
                XFree(children);
            if (parent == root)
                return id;
            id = parent;
        }
    }
    // Whether the first frame stands above the second among the root's children (listed
    // bottom to top).
    bool StandsAbove(::Window upper, ::Window lower)
    {
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x_, DefaultRootWindow(x_), &root, &parent, &children, &count))
            return false;
        int up = -1, low = -1;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == upper)
                up = int(i);
            if (children[i] == lower)
                low = int(i);
        }
        if (children)
            XFree(children);
        return up >= 0 && low >= 0 && up > low;
    }
    bool HasAtom(::Window w, const char* property, const char* value)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(x_, w, XInternAtom(x_, property, False), 0, 32, False, XA_ATOM, &type, &format, &count,
                               &after, &data)
                != Success
            || !data)
            return false;
        const Atom wanted = XInternAtom(x_, value, False);
        bool found = false;
        for (unsigned long i = 0; i < count; ++i)
            found = found || reinterpret_cast<const Atom*>(data)[i] == wanted;
        XFree(data);
        return found;
    }
    void Where(::Window w, int& left, int& top)
    {
        ::Window child = 0;
        XSync(x_, False);
        XTranslateCoordinates(x_, w, DefaultRootWindow(x_), 0, 0, &left, &top, &child);
    }
    // The screen as the user sees it, as a PNG.
    bool Grab(const std::string& path)
    {
        XWindowAttributes root{};
        XGetWindowAttributes(x_, DefaultRootWindow(x_), &root);
        XImage* image =
            XGetImage(x_, DefaultRootWindow(x_), 0, 0, unsigned(root.width), unsigned(root.height), AllPlanes, ZPixmap);
        if (!image)
            return false;
        Host::PngImage png;
        png.width = root.width;
        png.height = root.height;
        png.pixels.resize(std::size_t(png.width) * std::size_t(png.height) * 3);
        for (int y = 0; y < png.height; ++y)
            for (int x = 0; x < png.width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                std::uint8_t* out = &png.pixels[(std::size_t(y) * std::size_t(png.width) + std::size_t(x)) * 3];
                out[0] = std::uint8_t(p >> 16), out[1] = std::uint8_t(p >> 8), out[2] = std::uint8_t(p);
            }
        XDestroyImage(image);
        std::ofstream(path, std::ios::binary) << Host::EncodePng(png, Host::HostPngOptions());
        return true;
    }

    Display* x_;
};

class ExportAlertRun : public support::HostEditRun {
protected:
    int RunWith(const std::string& name, const std::string& steps, const std::vector<std::string>& display = {})
    {
        std::string script = kFailingExport;
        script.replace(script.find("STEPS"), 5, steps);
        script.replace(script.find("NAME"), 4, name);
        return Run({"edit", "-o", dir / (name + ".png"), "--script", Script(name + ".txt", script)}, display);
    }
};

TEST_F(ExportAlertRun, OnTheDesktopTheAlertIsTheDialogsManagedTransientAndMovesWithIt)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    const std::string picture = std::string(ORTH_BUILD_DIR) + "/export-alert-desktop.png";
    Seen seen;
    std::thread looker([&] { seen = Looker().Look(38, 37, picture); });
    const int status = RunWith("desktop", "wait 5\nscreenshot DIR/alert.png\nkey Return\n", Desktop());
    looker.join();
    ASSERT_EQ(0, status) << messages;
    ASSERT_TRUE(seen.found) << "no alert named Error beside the dialog";
    EXPECT_FALSE(seen.overrideRedirect) << "the window manager does not manage it";
    EXPECT_TRUE(seen.framed) << "the window manager did not take it";
    EXPECT_TRUE(seen.transientForDialog);
    EXPECT_TRUE(seen.dialogType);
    EXPECT_TRUE(seen.modal);
    EXPECT_TRUE(seen.alertAboveDialog);
    // The dialog went where the window manager made of the place asked for, the alert
    // with it.
    EXPECT_EQ(seen.movedDialogX - seen.dialogX, 38);
    EXPECT_GT(seen.movedDialogY - seen.dialogY, 0);
    EXPECT_EQ(seen.movedAlertX - seen.alertX, seen.movedDialogX - seen.dialogX) << "the alert stayed behind";
    EXPECT_EQ(seen.movedAlertY - seen.alertY, seen.movedDialogY - seen.dialogY);
    EXPECT_TRUE(seen.pictureWritten);
    // The alert's own picture: its critical look, the red square at its top left.
    const Host::PngImage alert = Host::ReadPng(dir / "alert.png", Host::PngForm::kColor);
    ASSERT_EQ(alert.width, 420) << "the alert, not the dialog, was the front window";
    const std::uint8_t* red = support::ShotPixel(alert, 40, 40);
    EXPECT_GT(int(red[0]), 150);
    EXPECT_LT(int(red[1]), 80);
    std::filesystem::copy_file(dir / "alert.png", std::string(ORTH_BUILD_DIR) + "/export-alert-window.png",
                               std::filesystem::copy_options::overwrite_existing);

    // The same steps headless, where the alert answers itself: the same words, and the
    // dialog after the alert and its planes as on the desktop.
    ASSERT_EQ(0, RunWith("headless", "")) << messages;
    EXPECT_NE(messages.find("Error: The operation could not be completed."), std::string::npos) << messages;
    support::ExpectAsHeadless(dir / "headless-after.png", dir / "desktop-after.png", "export-alert-after.png",
                              "the dialog after the alert");
    support::FakeShellAccess shell(1.0f);
    for (const char* run : {"desktop", "headless"})
        EXPECT_EQ(2, support::StoredPlaneCount(dir / (std::string(run) + ".png"))) << run;
}

// An alert over the dialog answered on the desktop, under a window manager that leaves
// the keyboard with no one when the window holding it goes (twm): the dialog takes the
// keys again, so that the user's next Return presses OK and the session ends with the
// planes, the dialog looking as headless, where the alert answers itself. The failed
// export's alert, and the range alert of a grid size typed too large, whose closest
// value the next Return enters.
TEST_F(ExportAlertRun, OnTheDesktopTheDialogHasTheKeyboardAgainOnceItsAlertIsAnswered)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    const struct {
        const char* name;
        std::string toTheAlert;
        const char* rest;
        double gridSize;
    } cases[] = {
        {"export",
         std::string(support::kFloorAndWall) + "mods command shift\nkey e\nmods\nsave-panel save /proc/scene\n",
         "key Return\n", 100},
        {"range",
         std::string(support::kFloorAndWall) + support::kSelectTheFloor
             + "click 125 23\nwait 0.2\nmods command\nkey a\nmods\nkey 9\nkey 9\nkey 9\nkey 9\nkey Return\n",
         "key Return\nwait 0.2\nkey Return\n", 1000},
    };
    // Bounded: a dialog that no key reaches waits for ever.
    const std::vector<std::string> bounded = {"/usr/bin/timeout", "-s", "KILL", "90"};
    support::FakeShellAccess shell(1.0f);
    for (const auto& c : cases)
        for (const bool desktop : {false, true}) {
            const std::string name = std::string(c.name) + (desktop ? "-desktop" : "-headless");
            const std::string answer = desktop ? "wait 4\nkey Return\n" : "";
            const std::string steps =
                c.toTheAlert + answer + "wait 0.5\nscreenshot " + (dir / (name + "-after.png")) + "\n" + c.rest;
            const std::string out = dir / (name + ".png");
            ASSERT_EQ(0,
                      Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)},
                          desktop ? Desktop() : std::vector<std::string>{}, bounded))
                << name << ": " << messages;
            Tavolin::Document document;
            ASSERT_TRUE(support::ReadStoredPlanes(out, document)) << name;
            const auto planes = document.GetDocumentData()->GetSurfacesModeManager()->GetHitTestOrderedList();
            ASSERT_EQ(2u, planes.size()) << name;
            ASSERT_NE(planes.front()->GetRelations(), nullptr) << name;
            EXPECT_EQ(c.gridSize, planes.front()->GetRelations()->GetTickDistance()) << name;
        }
    for (const auto& c : cases) {
        const std::string name = c.name;
        std::filesystem::copy_file(dir / (name + "-headless-after.png"),
                                   std::string(ORTH_BUILD_DIR) + "/alert-answered-" + name + "-headless.png",
                                   std::filesystem::copy_options::overwrite_existing);
        // Headless the alert never took the keys from the bar's field.
        support::ExpectAsHeadless(dir / (name + "-headless-after.png"), dir / (name + "-desktop-after.png"),
                                  "alert-answered-" + name + "-desktop.png", name + ": the dialog after the alert",
                                  false);
    }
}

// The export's question whether to replace a file the chosen name would overwrite, on
// the desktop under twm: Escape declines, and the file chooser asks again in front of
// the dialog and with the keys, so that Escape cancels it and Return ends the session
// with the planes and the file kept, where the chooser asked again behind the dialog,
// which had the keys and could take none while the chooser ran, and the run waited for
// ever.
TEST_F(ExportAlertRun, OnTheDesktopTheReplaceQuestionAndTheChooserAskingAgainHaveTheKeyboard)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    std::ofstream(dir / "scene.3ds") << "the user's scene";
    const std::string out = dir / "declined.png";
    const std::string steps = std::string(support::kFloorAndWall) + "mods command shift\nkey e\nmods\nsave-panel save "
        + (dir / "scene") + "\nwait 4\nkey Escape\nwait 3\nkey Escape\nwait 2\nkey Return\n";
    const std::vector<std::string> bounded = {"/usr/bin/timeout", "-s", "KILL", "90"};
    ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script("declined.txt", steps)}, Desktop(), bounded)) << messages;
    EXPECT_EQ(support::ReadText(dir / "scene.3ds"), "the user's scene") << "declined, the file is kept";
    support::FakeShellAccess shell(1.0f);
    EXPECT_EQ(2, support::StoredPlaneCount(out));
}

// The dialog's title bar clicked with the export's alert up, then dragged and dragged
// back, on the desktop under twm: the alert keeps the keys and stands over the dialog,
// moving with it, so that Return answers it and the next Return ends the session with
// the user's planes, the dialog looking as headless, where the click gave the dialog the
// keys (which it could not take) and the drag raised it over the alert, the run waiting
// for ever on an editor that looked frozen.
TEST_F(ExportAlertRun, OnTheDesktopTheAlertKeepsTheFrontAndTheKeysAsTheDialogsTitleBarIsClickedAndDragged)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    const std::string picture = std::string(ORTH_BUILD_DIR) + "/export-alert-title-dragged-desktop.png";
    TitleBarSeen seen;
    std::thread looker([&] { seen = Looker().TitleBar(40, 30, picture); });
    const std::vector<std::string> bounded = {"/usr/bin/timeout", "-s", "KILL", "90"};
    std::string script = kFailingExport;
    script.replace(script.find("STEPS"), 5, "wait 12\nkey Return\n");
    script.replace(script.find("NAME"), 4, "title");
    const int status =
        Run({"edit", "-o", dir / "title.png", "--script", Script("title.txt", script)}, Desktop(), bounded);
    looker.join();
    ASSERT_TRUE(seen.found) << "no alert named Error beside the dialog";
    EXPECT_TRUE(seen.keysWithAlertAfterClick) << "the click on the title bar took the keys from the alert";
    EXPECT_TRUE(seen.alertAboveAfterClick);
    EXPECT_EQ(seen.dialogDX, 40) << "the drag did not move the dialog";
    EXPECT_GT(seen.dialogDY, 0);
    EXPECT_EQ(seen.alertDX, seen.dialogDX) << "the alert stayed behind";
    EXPECT_EQ(seen.alertDY, seen.dialogDY);
    EXPECT_TRUE(seen.alertAboveAfterDrag) << "the dragged dialog covers its alert";
    EXPECT_TRUE(seen.keysWithAlertAfterDrag);
    EXPECT_TRUE(seen.alertAboveBackAgain);
    EXPECT_TRUE(seen.pictureWritten);
    ASSERT_EQ(0, status) << messages;
    ASSERT_EQ(0, RunWith("title-headless", "")) << messages;
    support::ExpectAsHeadless(dir / "title-headless-after.png", dir / "title-after.png", "export-alert-title-after.png",
                              "the dialog after the alert", false);
    support::FakeShellAccess shell(1.0f);
    for (const char* run : {"title", "title-headless"})
        EXPECT_EQ(2, support::StoredPlaneCount(dir / (std::string(run) + ".png"))) << run;
}

// The export's replace question with the pointer left on the chooser's name field, where
// the user typed (the dialog lies under it once the chooser has gone), then taken off the
// dialog and back and the dialog's title bar clicked, on the desktop under twm, whose
// focus follows the pointer: the question keeps the keys, so that Escape declines, Escape cancels the chooser asking
// again and Return ends the session with the planes and the user's file kept, where the
// keys went to the dialog, which could take none, and the run waited for ever.
TEST_F(ExportAlertRun, OnTheDesktopTheReplaceQuestionKeepsTheKeysWhereverThePointerGoes)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    std::ofstream(dir / "scene.3ds") << "the user's scene";
    const std::string picture = std::string(ORTH_BUILD_DIR) + "/replace-question-pointer-desktop.png";
    PointerSeen seen;
    std::thread looker([&] { seen = Looker().PointerTour("Export 3ds", picture); });
    const std::string out = dir / "pointer.png";
    const std::string steps = std::string(support::kFloorAndWall) + "mods command shift\nkey e\nmods\nwait 3\n"
        + "save-panel save " + (dir / "scene") + "\nwait 7\nkey Escape\nwait 3\nkey Escape\nwait 2\nkey Return\n";
    const std::vector<std::string> bounded = {"/usr/bin/timeout", "-s", "KILL", "90"};
    const int status = Run({"edit", "-o", out, "--script", Script("pointer.txt", steps)}, Desktop(), bounded);
    looker.join();
    ASSERT_TRUE(seen.found) << "no chooser came";
    EXPECT_TRUE(seen.keysOffTheDialog) << "the question came up without the keys";
    EXPECT_TRUE(seen.keysOffTheDialogAfterTheTour) << "the pointer entering the dialog or its title bar took the keys";
    EXPECT_TRUE(seen.pictureWritten);
    ASSERT_EQ(0, status) << messages;
    EXPECT_EQ(support::ReadText(dir / "scene.3ds"), "the user's scene") << "declined, the file is kept";
    support::FakeShellAccess shell(1.0f);
    EXPECT_EQ(2, support::StoredPlaneCount(out));
}

// The 3DS export's save panel opened from the flyout menu, the pointer left on the menu's
// item outside the chooser, and opened by its key, on the desktop under twm: the chooser
// has the keys either way, so that Escape cancels it and Return ends the session with the
// user's planes and no scene written, the dialog then looking as headless, where the
// chooser opened from the menu never had the keys and the run waited for ever.
TEST_F(ExportAlertRun, OnTheDesktopTheSavePanelHasTheKeysOpenedFromTheFlyoutMenuOrByItsKey)
{
    if (const std::string why = support::WhyNoWindowManager(); !why.empty())
        GTEST_SKIP() << why;
    const struct {
        const char* name;
        const char* open;
    } cases[] = {
        {"flyout", "click 21 24\nwait 0.3\nclick 80 174\n"},
        {"key", "mods command shift\nkey e\nmods\n"},
    };
    const std::vector<std::string> bounded = {"/usr/bin/timeout", "-s", "KILL", "90"};
    support::FakeShellAccess shell(1.0f);
    for (const auto& c : cases)
        for (const bool desktop : {true, false}) {
            const std::string name = std::string(c.name) + (desktop ? "-desktop" : "-headless");
            const std::string answer = desktop ? "screenshot " + (dir / (name + "-chooser.png")) + "\nkey Escape\n"
                                               : std::string("save-panel cancel\n");
            const std::string steps = std::string(support::kFloorAndWall) + c.open + "wait 3\n" + answer
                + "wait 2\nscreenshot " + (dir / (name + "-after.png")) + "\nkey Return\n";
            const std::string out = dir / (name + ".png");
            ASSERT_EQ(0,
                      Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)},
                          desktop ? Desktop() : std::vector<std::string>{}, bounded))
                << name << ": " << messages;
            EXPECT_EQ(2, support::StoredPlaneCount(out)) << name;
            EXPECT_FALSE(std::filesystem::exists(dir / "data/marrowick-host/Untitled.3ds")) << name;
        }
    for (const auto& c : cases) {
        const std::string name = c.name;
        const Host::PngImage chooser = Host::ReadPng(dir / (name + "-desktop-chooser.png"), Host::PngForm::kColor);
        EXPECT_GT(chooser.width, 500) << name << ": the chooser was not the front window";
        std::filesystem::copy_file(dir / (name + "-desktop-chooser.png"),
                                   std::string(ORTH_BUILD_DIR) + "/save-panel-keys-" + name + "-chooser.png",
                                   std::filesystem::copy_options::overwrite_existing);
        support::ExpectAsHeadless(dir / (name + "-headless-after.png"), dir / (name + "-desktop-after.png"),
                                  "save-panel-keys-" + name + "-after.png", name + ": the dialog after the chooser",
                                  false);
    }
}

} // namespace
