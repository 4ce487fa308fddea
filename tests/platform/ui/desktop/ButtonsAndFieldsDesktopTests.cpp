// A window of push buttons, check boxes, radio buttons, a labelled edit slider and
// number fields with popup sliders on the desktop back end, given the same steps as
// on the headless back end: the display shows the window's surface as it holds it,
// and that surface is the headless render of the same window, made by this program
// run on the headless back end. A message alert with an icon is rendered the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/controls/drawn/CEditPopupSlider.h"
#include "framework/controls/drawn/CEditSlider.h"
#include "framework/controls/drawn/CStaticText.h"
#include "framework/controls/native/CCheckButton.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CRadioButton.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/KalvexStartup.h"
#include "framework/ui/CMessageAlert.h"
#include "framework/ui/CMonitor.h"
#include "framework/ui/CProcess.h"
#include "framework/ui/CWindow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screenshot.h"
#include "platform/ui/Window.h"
#include "support/DesktopPictures.h"

namespace {

using namespace Kalvex;

// The empty flag set, passed wherever a control below needs no flags.
const CFlags<unsigned int> kNone;

// Draws the whole window and answers its surface; if shown is given, also takes what the display
// has at the window's frame. The second round of display and settle draws whatever was marked
// while the first one settled, so that both pictures are of the finished state.
Native::Picture Show(Native::Application& app, CWindow& window, Native::Picture* shown)
{
    window.InvalidateAll();
    Native::Window& os = *window.GetOSWindow();
    os.Display();
    support::Settle(app);
    os.Display();
    support::Settle(app);
    Native::Picture drawn = Native::WindowPicture(os);
    if (shown)
        *shown = Native::CaptureScreen(os.Frame());
    return drawn;
}

// Used both for the windows' own surfaces and for the captures of the display, so the two can be
// compared field by field.
struct Renders {
    Native::Picture controls, alert;
};

// Builds both windows, gives them their steps and answers their surfaces once drawn.
Renders Render(Native::Application& app, Renders* shown)
{
    // These stay alive for the whole function. Each window lives in an inner block and so is
    // destroyed before them, and the first is gone before the alert is made.
    support::RecordingAlertUI alerts;
    CProcess process(false);
    support::ProgramResources resources;
    Renders drawn;
    {
        // From x 100 to 460 the window is 360 wide, the width that the pixel check of the desktop
        // test counts on.
        CWindow window(nullptr, kWin_Dialog, CFlags<unsigned int>(kWin_CanMove | kWin_CanSize),
                       CWindowState(kWinState_Normal, CRectL(100, 100, 460, 300)), kID_NULL, false);
        window.Open();
        const CFont font = window.ControlFont(), buttons = window.PushButtonFont();
        // A lone button in a panel: a rounded rectangle.
        auto* panel = new CPane(window, CRectL(10, 10, 120, 50), kNone, kNone, 110, 40, kID_NULL);
        new CPushButton(*panel, CRectL(6, 8, 96, 30), kNone, kNone, CObjID("t/apply"), buttons, CString("Apply"), false,
                        false);
        auto* check = new CCheckButton(window, CRectL(140, 12, 250, 28), kNone, kNone, CObjID("t/check"), font,
                                       CString("Antialias"), kOff, false);
        new CRadioButton(window, CRectL(140, 34, 250, 50), kNone, kNone, CObjID("t/radio1"), font, CString("Grid"),
                         kOff, false);
        auto* radio = new CRadioButton(window, CRectL(250, 34, 350, 50), kNone, kNone, CObjID("t/radio2"), font,
                                       CString("Free"), kOff, false);
        auto* slider =
            new CEditSlider(window, CRectL(10, 60, 200, 96), CRectL(1, 1, 1, 1), kNone, kNone, CObjID("t/editslider"),
                            font, 40, 0, kAlign_Right, 0, kNone, 0, 25, 0, 100, 1, 10);
        new CStaticText(*slider, CRectL(6, 0, 80, 16), kNone, kNone, kID_NULL, CString("Width"), font, kAlign_Left,
                        kAlign_Center, false, false);
        slider->InitializeView();
        auto* opacity = new CEditPopupSlider(window, CRectL(220, 64, 300, 84), kNone, kNone, CObjID("t/opacity"), font,
                                             kAlign_Right, 0, kNone, 0, 101, 75, 0, 100, 1, 10);
        // Reset, Cancel and OK with only OK and Cancel flagged: all three capsules.
        new CPushButton(window, CRectL(100, 160, 180, 182), kNone, kNone, CObjID("t/reset"), buttons, CString("Reset"),
                        false, false);
        new CPushButton(window, CRectL(190, 160, 270, 182), kNone, kNone, CObjID("t/cancel"), buttons,
                        CString("Cancel"), false, true);
        auto* ok = new CPushButton(window, CRectL(280, 160, 350, 182), kNone, kNone, CObjID("t/ok"), buttons,
                                   CString("OK"), true, false);
        // The same steps on both back ends.
        check->SetValue(kOn);
        // The first radio button was made off and is not touched, so the render holds one button
        // of each state.
        radio->SetValue(kOn);
        opacity->SetMixed(false);
        // Gives OK its pressed look without a click, through the native button behind the control.
        // The desktop test samples this colour.
        dynamic_cast<Native::Button*>(ok->GetPartner())->SetHighlighted(true);
        drawn.controls = Show(app, window, shown ? &shown->controls : nullptr);
        window.Close();
    }
    {
        CMessageAlert alert(nullptr, kAlertStyle_SaveCancelDontSave, kAlertIcon_Caution,
                            CString("Save the changes to the perspective planes before closing?"),
                            CString("The planes you drew are lost otherwise."), CString(""), CObjID(), true, false,
                            false, false);
        // The size comes from the alert's own content and has to be set before the window is
        // built.
        alert.SetWindowState(CWindowState(kMonitor_Main, alert.GetContentSize(), CPointL(-50, -33)));
        alert.BuildWindow();
        alert.Activate();
        // The qualified name calls the base class version directly, passing over any override the
        // alert has; the window is then ordered front by hand.
        alert.CView::Show();
        alert.GetOSWindow()->OrderFront();
        drawn.alert = Show(app, alert, shown ? &shown->alert : nullptr);
        alert.Hide();
    }
    return drawn;
}

// Names the environment variable through which the desktop test tells its child process where to
// write the render. Both tests use this constant, so the two sides agree.
const char* const kRenderTo = "ORTH_BUTTONS_HEADLESS_RENDER";

TEST(ButtonsAndFields, HeadlessRenderForTheDesktopTest)
{
    // An ordinary headless run does not have the variable set and skips; a run with a display
    // skips too, as its render would not be the headless one.
    const char* to = std::getenv(kRenderTo);
    Native::Application& app = Native::Application::Shared();
    if (!to || !app.IsHeadless())
        GTEST_SKIP() << "only as the desktop test's child";
    const Renders drawn = Render(app, nullptr);
    ASSERT_GT(drawn.controls.width, 0);
    std::ofstream out(to, std::ios::binary);
    // The pictures follow each other in one file with the controls first; the desktop test must
    // read them back in this order.
    ASSERT_TRUE(support::WriteRaw(out, drawn.controls));
    ASSERT_TRUE(support::WriteRaw(out, drawn.alert));
}

TEST(ButtonsAndFields, TheDisplayShowsTheSurfaceAndTheSurfaceIsTheHeadlessRender)
{
    Native::Application& app = Native::Application::Shared();
    if (app.IsHeadless())
        GTEST_SKIP() << "no display could be opened";
    const std::string dir = ORTH_BUILD_DIR;
    const std::string raw = dir + "/buttons-fields-headless.raw";
    // Runs this program again for the other test, found by its full name in the string: renaming
    // that test means changing the string as well.
    ASSERT_TRUE(support::RenderInHeadlessChild(kRenderTo, raw, "ButtonsAndFields.HeadlessRenderForTheDesktopTest"));
    std::ifstream in(raw, std::ios::binary);
    // The two reads share one stream and run from left to right, so the first gets the controls
    // and the second the alert.
    const Native::Picture headless = support::ReadRaw(in), headlessAlert = support::ReadRaw(in);
    ASSERT_GT(headless.width, 0);
    ASSERT_GT(headlessAlert.width, 0);

    Renders shown;
    const Renders drawn = Render(app, &shown);
    // Written before the comparisons, so the four pictures are there to look at when one fails.
    Native::WritePNG(dir + "/buttons-fields-desktop.png", shown.controls);
    Native::WritePNG(dir + "/buttons-fields-headless.png", headless);
    Native::WritePNG(dir + "/message-alert-desktop.png", shown.alert);
    Native::WritePNG(dir + "/message-alert-headless.png", headlessAlert);
    // Two links make the chain: the display against the surface, then the surface against the
    // headless render. The display shows no transparency, so the surface is laid over black for
    // the first link; the second compares it as it is. Not one pixel may differ.
    EXPECT_EQ(0, support::DifferingPixels(support::OverBlack(drawn.controls), shown.controls));
    EXPECT_EQ(0, support::DifferingPixels(drawn.controls, headless));
    EXPECT_EQ(0, support::DifferingPixels(support::OverBlack(drawn.alert), shown.alert));
    EXPECT_EQ(0, support::DifferingPixels(drawn.alert, headlessAlert));
    // The pressed OK capsule: filled with the pressed OK colour at its middle.
    ASSERT_EQ(drawn.controls.width, 360);
    // Row 171 is halfway down the button, which spans 160 to 182, and column 290 is ten pixels in
    // from its left edge at 280. The index is row times width plus column, hence the check of the
    // width before it. The mask leaves alpha out of the comparison.
    EXPECT_EQ(drawn.controls.pixels[171 * 360 + 290] & 0xFFFFFFu,
              CDrawTools::Get()->Color_ButtonOKPressed().Value() & 0xFFFFFFu);
}

} // namespace
