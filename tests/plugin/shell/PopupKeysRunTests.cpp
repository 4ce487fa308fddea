// Escape and Return in an open popup slider of the options bar, in marrowick-host edit,
// headless and on the desktop: the key closes the popup and nothing else, the dialog
// stays, and two Returns then (the first enters the field the popup belongs to) apply
// the session with the floor kept in OUT's sidecar.
#include <gtest/gtest.h>

#include <cmath>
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

} // namespace
