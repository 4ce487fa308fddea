// The about box: its fixed size and features, the three texts' rectangles at the
// default size, the body's three lines, and what closes it (a click anywhere, the OK
// and Cancel keys) and what does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "framework/controls/drawn/CStaticText.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CProcessEvent.h"
#include "framework/ui/CView.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "platform/ui/Window.h"
#include "plugin/shell/PAboutBox.h"
#include "support/RecordingAlertUI.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using Project::PAboutBox;

namespace {

// Each test gets its own process, resource file and box. SetUp builds the box but does not open
// it, so a test calls Open or Run itself and can also look at the box before that.
class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Native::Application::UseHeadless();
        process = std::make_unique<TestSupport::TestProcess>();
        CView::InitializeClass();
        resources = Native::ResourceManager::Get().OpenFile(std::string(ORTH_BUILD_DIR) + "/resources/Orthelion.rsrc");
        // A fatal failure here ends SetUp before the box exists. The test body is then skipped but
        // TearDown still runs, with an empty pointer that reset accepts.
        ASSERT_GT(resources, 0);
        process->Open();
        about = std::make_unique<PAboutBox>(process.get());
    }
    void TearDown() override
    {
        // The box was built on a raw pointer to the process, so it has to go first. The resource
        // file closes last, once neither is left.
        about.reset();
        process.reset();
        Native::ResourceManager::Get().CloseFile(resources);
    }
    static CRectL FrameOf(const CView& v)
    {
        // The location gives the top-left corner and the view's extent the size, whatever the
        // view's own origin is. A text at (13, 220) whose view is 374 by 20 gives (13, 220, 387,
        // 240).
        const CPointL at = v.GetLocation();
        const CRectL view = v.GetView();
        return CRectL(at.h, at.v, at.h + view.right - view.left, at.v + view.bottom - view.top);
    }

    // Declared first, so it is built before the process and the box and destroyed after them.
    support::RecordingAlertUI alerts;
    std::unique_ptr<TestSupport::TestProcess> process;
    short resources = -1;
    std::unique_ptr<PAboutBox> about;
};

TEST_F(AboutBoxTest, TheTextsSitAtTheirPlacesInTheDefaultSize)
{
    // A tab stop (which brings targeting with it) that cannot be moved, sized, closed or zoomed.
    EXPECT_TRUE(about->GetFeatures().IsSet(kWin_CanTabStop));
    EXPECT_EQ(about->GetFeatures().Value() & unsigned(kWin_AllFeatures), 0u);
    // The texts are made by Open, not by the constructor. The check after Open is fatal because
    // the lines below it dereference the pointer.
    EXPECT_EQ(about->GetTitleText(), nullptr);
    about->Open();
    ASSERT_NE(about->GetTitleText(), nullptr);
    EXPECT_EQ(about->GetBounds(), CRectL(0, 0, 400, 350));
    EXPECT_EQ(FrameOf(*about->GetTitleText()), CRectL(13, 220, 387, 240));
    EXPECT_EQ(FrameOf(*about->GetBodyText()), CRectL(13, 250, 387, 342));
    EXPECT_EQ(FrameOf(*about->GetVersionText()), CRectL(100, 190, 387, 210));
    EXPECT_EQ(about->GetVersionText()->GetText().GetUTF8String(), "Version 11.0");
    // Three lines: the second and the third each start after a carriage return.
    const std::string body = about->GetBodyText()->GetText().GetUTF8String();
    ASSERT_EQ(std::count(body.begin(), body.end(), '\r'), 2) << body;
    EXPECT_EQ(body.substr(body.rfind('\r') + 1), "The power tool for images with perspective.");
    EXPECT_GT(about->GetPicture().Width(), 0);
}

TEST_F(AboutBoxTest, TheOKAndCancelKeysCloseItAndOthersDoNot)
{
    about->Open();
    ASSERT_TRUE(about->IsVisible() && about->IsActive() && about->IsAble());
    const struct {
        const char* name;
        unsigned int keyCode, character, mods;
        bool closes;
    } keys[] = {
        {"Return", 36, 13, 0, true},     {"Enter", 76, 3, 0, true},        {"Escape", 53, 27, 0, true},
        {"Command-.", 47, '.', 1, true}, {"period", 47, '.', 0, false},    {"x", 7, 'x', 0, false},
        {"Space", 49, ' ', 0, false},    {"Command-w", 13, 'w', 1, false},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        // The flag would otherwise carry over from the row before: "period" follows "Command-.",
        // which has just set it.
        about->SetClosing(false);
        const CKeyboardMessage down(kMsg_KeyDown, CKeyboardKey(k.keyCode, k.character), CKeyboardMod(k.mods),
                                    CSystemTime());
        const CKeyboardMessage character(kMsg_KeyChar, CKeyboardKey(k.keyCode, k.character), CKeyboardMod(k.mods),
                                         CSystemTime());
        // The character message is sent only when the key-down was not consumed. Consumption is
        // checked for the closing keys alone; the others may be consumed or not, as long as the
        // box stays.
        const bool consumed = about->HandleKeyboard(down) || about->HandleKeyboard(character);
        EXPECT_EQ(about->IsClosing(), k.closes);
        if (k.closes) {
            EXPECT_TRUE(consumed);
        }
    }
}

TEST_F(AboutBoxTest, AKeyWhileHiddenIsLeftToTheWindow)
{
    about->Open();
    about->Hide();
    const CKeyboardMessage ret(kMsg_KeyDown, CKeyboardKey(36, 13), CKeyboardMod(0), CSystemTime());
    about->HandleKeyboard(ret);
    EXPECT_FALSE(about->IsClosing());
}

// Injects a click into the running window once the modal run has started.
struct ClickAt : CProcessEvent {
    PAboutBox* box;
    CPointL at;
    void Execute() override
    {
        // The window is looked up when the event runs, because the box is not yet open when the
        // event is posted.
        Native::Window* w = box->GetOSWindow();
        ASSERT_NE(w, nullptr);
        for (auto type : {Native::EventType::LeftMouseDown, Native::EventType::LeftMouseUp}) {
            Native::Event e;
            e.type = type;
            e.windowNumber = w->Number();
            // Event locations count up from the window's bottom edge, while the test's points
            // count down from the top. In a window 350 high, v = 300 becomes y = 50.
            e.location = {double(at.h), w->Frame().size.height - double(at.v)};
            e.clickCount = 1;
            e.timestamp = Native::RunLoop::Main().Now();
            Native::Application::Shared().ReceiveEvent(e);
        }
    }
};

TEST_F(AboutBoxTest, AClickOnATextOrThePictureEndsTheModalRun)
{
    // By the rectangles checked above, the points lie in the body, in the title, and on the
    // picture clear of the three texts.
    for (CPointL at : {CPointL(200, 300), CPointL(200, 230), CPointL(30, 30)}) {
        SCOPED_TRACE(testing::Message() << at.h << "," << at.v);
        about = std::make_unique<PAboutBox>(process.get());
        auto* click = new ClickAt;
        click->box = about.get();
        click->at = at;
        // Posted before Run, since Run returns only after something has closed the box.
        process->PostProcessEvent(click);
        about->Run();
        EXPECT_FALSE(about->IsOpen());
    }
}

} // namespace
