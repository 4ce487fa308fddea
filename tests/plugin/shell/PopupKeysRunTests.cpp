// Escape and Return in an open popup slider of the options bar, in marrowick-host edit,
// headless and on the desktop: the key closes the popup and nothing else, the dialog
// stays, and two Returns then (the first enters the field the popup belongs to) apply
// the session with the floor kept in OUT's sidecar. A popup closed by Escape,
// Command-period or its button opens again at the next click on its button. Escape and
// Command-period close the bar's and the zoom strip's menus, and the Grid Size popup
// opened while a plane is being drawn, as they close the popups: the plane stays. With
// nothing open, Command-period and Option-Escape act as the Cancel button reads with the
// modifier held (Default, Reset), however soon after it they are typed.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "HostEditRun.h"
#include "core/model/Surface.h"
#include "core/tools/SurfacesModeManager.h"
#include "support/FakeShellAccess.h"

namespace {

struct PopupCase {
    const char* name;
    // After the floor: the tool (and the floor selected for the edit tool); then the
    // field's popup button in the options bar.
    const char* tool;
    int buttonX;
};

const PopupCase kPopups[] = {
    {"gridsize", "key v\nwait 0.2\nclick 700 650\nwait 0.3\n", 160},
    {"diameter", "key b\nwait 0.2\n", 154},
    {"length", "key r\nwait 0.2\n", 160},
};

const char* const kKeys[] = {"Escape", "Return"};

class PopupKeysRun : public support::HostEditRun {
protected:
    struct Shots {
        Host::PngImage before, open, after;
    };

    // One session: the floor, the tool, a click on the popup button, the key, then two
    // Returns; the screenshots before the click, with the popup open and after the key.
    Shots Session(const PopupCase& popup, const std::string& key, const std::vector<std::string>& display)
    {
        const std::string name = std::string(popup.name) + "-" + key;
        const std::string before = dir / (name + "-before.png"), open = dir / (name + "-open.png"),
                          after = dir / (name + "-after.png"), out = dir / (name + ".png");
        const std::string button = std::to_string(popup.buttonX) + " 23\n";
        const std::string steps = std::string(support::kFloor) + popup.tool + "screenshot " + before + "\nclick "
            + button + "wait 0.4\nscreenshot " + open + "\nkey " + key + "\nwait 0.3\nscreenshot " + after
            + "\nkey Return\nwait 0.2\nkey Return\n";
        const int status = Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)}, display);
        EXPECT_EQ(0, status) << name << ": " << messages;
        if (status == 0)
            ExpectTheFloorKept(name, out);
        return {Host::ReadPng(before, Host::PngForm::kColor), Host::ReadPng(open, Host::PngForm::kColor),
                Host::ReadPng(after, Host::PngForm::kColor)};
    }

    // One plane in the sidecar, on the four corners clicked.
    static void ExpectTheFloorKept(const std::string& name, const std::string& out)
    {
        support::FakeShellAccess shell(1.0f);
        Tavolin::Document document;
        ASSERT_TRUE(support::ReadStoredPlanes(out, document)) << name << ": the planes are in OUT's sidecar";
        Tavolin::SurfacesModeManager* planes = document.GetDocumentData()->GetSurfacesModeManager();
        ASSERT_EQ(1u, planes->size()) << name;
        const Tavolin::Box<double> box = (*planes->begin())->GetSurfaceBox().GetBox();
        for (const auto& corner : support::kFloorImageCorners) {
            bool found = false;
            for (int i = 0; i < 4; ++i)
                found = found || (std::abs(box[i].x - corner[0]) < 2 && std::abs(box[i].y - corner[1]) < 2);
            EXPECT_TRUE(found) << name << ": a corner at (" << corner[0] << ", " << corner[1] << ")";
        }
    }

    // Below the bar, left of the field's button, where each of these popups opens over
    // the dialog's background and the canvas's top-left corner.
    static int PopupArea(const Host::PngImage& a, const Host::PngImage& b)
    {
        return support::Differing(a, b, 56, 44, 164, 56, false);
    }

    // Every popup and key: the popup shows, and after the key it is gone with the dialog
    // still there. The shots with the popup open, in case order.
    std::vector<Host::PngImage> ExpectTheKeysCloseOnlyThePopups(const std::vector<std::string>& display = {})
    {
        std::vector<Host::PngImage> opened;
        for (const PopupCase& popup : kPopups)
            for (const char* key : kKeys) {
                const Shots shots = Session(popup, key, display);
                const std::string name = std::string(popup.name) + " " + key;
                if (shots.before.width == 0 || shots.open.width == 0 || shots.after.width == 0) {
                    ADD_FAILURE() << name << ": the dialog was not there for each screenshot";
                    opened.emplace_back();
                    continue;
                }
                EXPECT_GT(PopupArea(shots.before, shots.open), 150) << name << ": the popup opens";
                EXPECT_EQ(PopupArea(shots.before, shots.after), 0) << name << ": and the key closes it";
                opened.push_back(shots.open);
            }
        return opened;
    }
};

// Each popup of the options bar's fields, after the floor: the tool, and the field's
// popup button in the bar.
const PopupCase kFieldPopups[] = {
    {"brush-diameter", "key b\nwait 0.2\n", 154},
    {"brush-hardness", "key b\nwait 0.2\n", 289},
    {"brush-opacity", "key b\nwait 0.2\n", 413},
    {"stamp-diameter", "key s\nwait 0.2\n", 154},
    {"stamp-hardness", "key s\nwait 0.2\n", 289},
    {"stamp-opacity", "key s\nwait 0.2\n", 413},
    {"marquee-feather", "key m\nwait 0.2\n", 134},
    {"marquee-opacity", "key m\nwait 0.2\n", 258},
    {"gridsize", "key v\nwait 0.2\nclick 700 650\nwait 0.3\n", 160},
    {"length", "key r\nwait 0.2\n", 160},
};

// How the popup is closed before the button is clicked again; "BUTTON" stands for a
// click on the field's popup button.
struct Closing {
    const char* name;
    const char* steps;
};
const Closing kClosings[] = {
    {"escape", "key Escape\n"}, {"command-period", "mods command\nkey .\nmods\n"}, {"button", "BUTTON"}};

class PopupReopenRun : public PopupKeysRun {
protected:
    struct Shots {
        Host::PngImage before, open, closed, reopened, after;
    };

    // One session: the floor, the tool, a click on the popup button, the closing, a
    // second click on the button, Escape, then two Returns; the screenshots before the
    // first click and after each step.
    Shots Session(const PopupCase& popup, const Closing& closing, const std::vector<std::string>& display)
    {
        const std::string name = std::string(popup.name) + "-" + closing.name;
        auto shot = [&](const char* step) { return dir / (name + "-" + step + ".png"); };
        const std::string button = "click " + std::to_string(popup.buttonX) + " 23\n";
        std::string close = closing.steps;
        if (close == "BUTTON")
            close = button;
        const std::string steps = std::string(support::kFloor) + popup.tool + "screenshot " + shot("before") + "\n"
            + button + "wait 0.4\nscreenshot " + shot("open") + "\n" + close + "wait 0.3\nscreenshot " + shot("closed")
            + "\n" + button + "wait 0.4\nscreenshot " + shot("reopened") + "\nkey Escape\nwait 0.3\nscreenshot "
            + shot("after") + "\nkey Return\nwait 0.2\nkey Return\n";
        const std::string out = dir / (name + ".png");
        const int status = Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)}, display);
        EXPECT_EQ(0, status) << name << ": " << messages;
        if (status == 0)
            ExpectTheFloorKept(name, out);
        // A run cancelled early took none of the later shots.
        auto read = [&](const char* step) {
            return std::filesystem::exists(shot(step)) ? Host::ReadPng(shot(step), Host::PngForm::kColor)
                                                       : Host::PngImage{};
        };
        return {read("before"), read("open"), read("closed"), read("reopened"), read("after")};
    }

    // Below the bar, left of the field's button and up to its right edge, where the
    // field's popup opens.
    static int PopupAreaOf(const PopupCase& popup, const Host::PngImage& a, const Host::PngImage& b)
    {
        return support::Differing(a, b, popup.buttonX - 98, 44, popup.buttonX + 10, 56, false);
    }

    // The popup opens, closes, opens again at the second click and Escape closes it: the
    // shot with it open again.
    Host::PngImage ExpectItOpensAgain(const PopupCase& popup, const Closing& closing,
                                      const std::vector<std::string>& display = {})
    {
        const Shots shots = Session(popup, closing, display);
        const std::string name = std::string(popup.name) + " " + closing.name;
        // -1 where a shot is missing: the dialog was gone.
        auto area = [&](const Host::PngImage& a, const Host::PngImage& b) {
            return a.width > 0 && b.width > 0 ? PopupAreaOf(popup, a, b) : -1;
        };
        // The feather's popup lies mostly over the dialog's dark background.
        EXPECT_GT(area(shots.before, shots.open), 50) << name << ": the popup opens";
        EXPECT_EQ(area(shots.before, shots.closed), 0) << name << ": and closes";
        EXPECT_EQ(area(shots.open, shots.reopened), 0) << name << ": the second click opens it again";
        EXPECT_EQ(area(shots.before, shots.after), 0) << name << ": Escape closes it, and the dialog stays";
        return shots.reopened;
    }
};

TEST_F(PopupKeysRun, EscapeOrReturnInAnOpenPopupClosesThePopupAndTheDialogStays)
{
    ExpectTheKeysCloseOnlyThePopups();
}

TEST_F(PopupKeysRun, OnTheDesktopEscapeOrReturnInAnOpenPopupClosesOnlyThePopupToo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::vector<Host::PngImage> headless = ExpectTheKeysCloseOnlyThePopups();
    const std::vector<Host::PngImage> shown = ExpectTheKeysCloseOnlyThePopups(desktop);
    ASSERT_EQ(headless.size(), shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i].width > 0 && headless[i].width == shown[i].width) {
            EXPECT_EQ(PopupArea(headless[i], shown[i]), 0) << "case " << i << ": the open popup as headless";
        }
    }
}

// Where a pop-up list of the bar (Heal) was redrawn while the popup opened, it closed
// the popup again at once: the second click showed nothing and Escape cancelled the run.
TEST_F(PopupReopenRun, APopupClosedByAKeyOrItsButtonOpensAgainAndEscapeThenClosesOnlyIt)
{
    // Each tool's popups closed each way in turn.
    std::size_t way = 0;
    for (const PopupCase& popup : kFieldPopups)
        ExpectItOpensAgain(popup, kClosings[way++ % std::size(kClosings)]);
}

TEST_F(PopupReopenRun, OnTheDesktopAPopupClosedByAKeyOrItsButtonOpensAgainToo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    // A popup of each tool with a Heal list, each closed another way.
    const std::pair<const PopupCase*, const Closing*> cases[] = {
        {&kFieldPopups[2], &kClosings[0]}, {&kFieldPopups[4], &kClosings[1]}, {&kFieldPopups[6], &kClosings[2]}};
    for (const auto& [popup, closing] : cases) {
        const Host::PngImage headless = ExpectItOpensAgain(*popup, *closing);
        const Host::PngImage shown = ExpectItOpensAgain(*popup, *closing, desktop);
        if (shown.width > 0 && headless.width == shown.width) {
            EXPECT_EQ(PopupAreaOf(*popup, headless, shown), 0) << popup->name << ": open again as headless";
        }
    }
}

// A menu, or a popup opened while a plane is being drawn, after the floor: what comes
// before it opens, the click that opens it, the steps that follow its closing, the
// planes the session keeps then, and where it shows over the window (to the window's
// right and bottom edges when right is 0).
struct CancelCase {
    const char* name;
    const char* prepare;
    int x, y;
    const char* finish;
    std::size_t planes;
    int left, top, right, bottom;
};
const CancelCase kCancelled[] = {
    {"heal", "key b\nwait 0.2\n", 530, 23, "", 1, 0, 0, 0, 0},
    {"flyout", "", 22, 23, "", 1, 0, 0, 0, 0},
    {"zoom", "", 111, 820, "", 1, 0, 0, 0, 0},
    // Two corners of a plane on the sky, then the Grid Size popup; the last two corners
    // once it has closed.
    {"gridsize-drawing", "key c\nwait 0.2\nclick 450 150\nwait 0.6\nclick 700 150\nwait 0.6\n", 160, 23,
     "click 720 260\nwait 0.6\nclick 430 260\nwait 0.6\n", 2, 56, 44, 170, 56},
};
const Closing kCancelKeys[] = {kClosings[0], kClosings[1]};

class CancelKeysRun : public PopupKeysRun {
protected:
    static int Area(const CancelCase& c, const Host::PngImage& a, const Host::PngImage& b)
    {
        if (a.width == 0 || b.width == 0)
            return -1;
        return support::Differing(a, b, c.left, c.top, c.right ? c.right : a.width, c.bottom ? c.bottom : a.height,
                                  false);
    }

    // One session: the floor, the case's steps, the click that opens it, the key, the
    // steps that follow, then two Returns. The shot with it open.
    Host::PngImage ExpectTheKeyClosesIt(const CancelCase& c, const Closing& key,
                                        const std::vector<std::string>& display = {})
    {
        const std::string name = std::string(c.name) + "-" + key.name;
        auto shot = [&](const char* step) { return dir / (name + "-" + step + ".png"); };
        const std::string steps = std::string(support::kFloor) + c.prepare + "screenshot " + shot("before") + "\nclick "
            + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 0.5\nscreenshot " + shot("open") + "\n"
            + key.steps + "wait 0.4\nscreenshot " + shot("closed") + "\n" + c.finish
            + "key Return\nwait 0.2\nkey Return\n";
        const std::string out = dir / (name + ".png");
        const int status = Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)}, display);
        EXPECT_EQ(0, status) << name << ": " << messages;
        support::FakeShellAccess shell(1.0f);
        Tavolin::Document document;
        if (status == 0 && support::ReadStoredPlanes(out, document)) {
            EXPECT_EQ(c.planes, document.GetDocumentData()->GetSurfacesModeManager()->size())
                << name << ": the planes drawn are kept";
        } else {
            ADD_FAILURE() << name << ": no planes kept";
        }
        auto read = [&](const char* step) {
            return std::filesystem::exists(shot(step)) ? Host::ReadPng(shot(step), Host::PngForm::kColor)
                                                       : Host::PngImage{};
        };
        const Host::PngImage before = read("before"), open = read("open"), closed = read("closed");
        EXPECT_GT(Area(c, before, open), 50) << name << ": it opens";
        EXPECT_EQ(Area(c, before, closed), 0) << name << ": and the key closes it, the dialog staying";
        return open;
    }
};

// Command-period's key-down went past the popup to the canvas, which dropped the plane
// being drawn, and the menus knew only Escape.
TEST_F(CancelKeysRun, EscapeOrCommandPeriodClosesAMenuOrAPopupOverAPlaneBeingDrawnAndNothingElse)
{
    for (const CancelCase& c : kCancelled)
        for (const Closing& key : kCancelKeys)
            ExpectTheKeyClosesIt(c, key);
}

TEST_F(CancelKeysRun, OnTheDesktopCommandPeriodClosesAMenuOrAPopupOverAPlaneBeingDrawnToo)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    for (const CancelCase& c : kCancelled) {
        const Host::PngImage headless = ExpectTheKeyClosesIt(c, kCancelKeys[1]);
        const Host::PngImage shown = ExpectTheKeyClosesIt(c, kCancelKeys[1], desktop);
        if (shown.width > 0 && headless.width == shown.width) {
            EXPECT_EQ(Area(c, headless, shown), 0) << c.name << ": open as headless";
        }
    }
}

// Command-period, and Escape with Option, typed at the next step after the modifier went
// down, before the dialog's next look at the modifiers (fifteen a second), at three points
// of its timer: the Cancel button acts as it reads with the modifier held, as when the key
// comes later. Default does nothing, and the session goes on to OK with the floor; Reset
// takes the planes back and the dialog stays, as after the slower hand. The key pressed
// Cancel, and the session ended with everything lost.
TEST_F(CancelKeysRun, ACancelKeyTypedAsItsModifierGoesDownActsAsTheButtonReadsWithTheModifier)
{
    for (const char* wait : {"0", "0.02", "0.04"}) {
        const std::string name = std::string("default-") + wait, out = dir / (name + ".png");
        const std::string steps = std::string(support::kFloor) + "wait " + wait
            + "\nmods command\nkey .\nmods\nwait 0.3\nkey Return\nwait 0.2\nkey Return\n";
        ASSERT_EQ(0, Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)})) << name << ": " << messages;
        ExpectTheFloorKept(name, out);
    }
    // Held a moment before Escape, then at once: the dialog stays, looking alike.
    std::vector<std::string> shots;
    for (const char* hold : {"wait 0.3\n", "", "wait 0.02\n", "wait 0.04\n"}) {
        const std::string name = "reset-" + std::to_string(shots.size()), shot = dir / (name + ".png");
        const std::string steps = std::string(support::kFloor) + "mods option\n" + hold
            + "key Escape\nmods\nwait 0.3\nscreenshot " + shot + "\nkey Escape\n";
        EXPECT_EQ(1, Run({"edit", "-o", dir / "out.png", "--script", Script(name + ".txt", steps)})) << messages;
        ASSERT_TRUE(std::filesystem::exists(shot)) << name << ": the dialog stays after Option-Escape";
        shots.push_back(shot);
    }
    const Host::PngImage slow = Host::ReadPng(shots[0], Host::PngForm::kColor);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_EQ(0,
                  support::Differing(slow, Host::ReadPng(shots[i], Host::PngForm::kColor), 0, 0, slow.width,
                                     slow.height, false))
            << shots[i] << ": reset as by the slower hand";
}

// On the desktop, Command-period the moment Command goes down while a corner of the floor
// is dragged: the button reads Default and nothing happens, the drag and the session going
// on to OK with the floor, where the key pressed Cancel and the session ended.
TEST_F(CancelKeysRun, OnTheDesktopCommandPeriodTypedAsCommandGoesDownDuringADragDoesNothing)
{
    const std::vector<std::string> desktop = Desktop();
    if (desktop.empty())
        GTEST_SKIP() << "no display";
    const std::string steps = std::string(support::kFloor)
        + "key v\nwait 0.2\nclick 700 650\nwait 0.3\ndown 1239 760\ndrag 1200 740\ndrag 1100 700\n"
          "mods command\nkey .\nmods\ndrag 1000 650\nup 1000 650\nwait 0.3\nkey Return\nwait 0.2\nkey Return\n";
    support::FakeShellAccess shell(1.0f);
    for (const bool onDesktop : {false, true}) {
        const std::string name = onDesktop ? "drag-desktop" : "drag-headless", out = dir / (name + ".png");
        ASSERT_EQ(0,
                  Run({"edit", "-o", out, "--script", Script(name + ".txt", steps)},
                      onDesktop ? desktop : std::vector<std::string>{}))
            << name << ": " << messages;
        EXPECT_EQ(1, support::StoredPlaneCount(out)) << name;
    }
}

} // namespace
