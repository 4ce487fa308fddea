// The editing dialog built from its layout resource: its minimum size, OK with and
// without something to apply, Cancel in its three modes, the modifier modes and the
// zoom menu's ids and enabling; and a failing teardown of the shell's windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/images/ImageReference.h"
#include "core/images/SourceImage.h"
#include "core/images/TiledImage.h"
#include "core/model/Deed.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/MultiUndoer.h"
#include "core/tools/LayeredView.h"
#include "core/tools/Tracker.h"
#include "framework/controls/drawn/CIconButton.h"
#include "framework/controls/drawn/CZoomPanel.h"
#include "framework/controls/drawn/CZoomProgressCombo.h"
#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/controls/native/CRadioPopup.h"
#include "framework/drawing/CDrawTools.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/foundation/CResourceDataProvider.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CMonitor.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CView.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/NativeCursors.h"
#include "platform/ui/RunLoop.h"
#include "plugin/adapters/CanvasShell.h"
#include "plugin/adapters/CanvasViewPane.h"
#include "plugin/adapters/KalvexCursors.h"
#include "plugin/adapters/KalvexFrameworkView.h"
#include "plugin/shell/PAboutBox.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PMenus.h"
#include "support/BoxBuilders.h"
#include "support/DocumentPlanes.h"
#include "support/RecordingAlertUI.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using Project::PDialog;

namespace {

// Redoing and undoing it change nothing; the tests need only its presence, since one posted deed
// gives the undoer something to undo and so gives OK something to apply.
class NoteDeed : public Tavolin::Deed {
public:
    NoteDeed() : Deed(false) {}
    void RedoSelf() override {}
    void UndoSelf() override {}
};

// Stands in for the filter behind the dialog: each call leaves a count or a value that the tests
// read straight from the public members. The result starts at -1, so a reported 0 can be told from
// no report at all.
class FakeInvocation : public Project::PDialogInvocation {
public:
    Tavolin::Document* GetDocument() override { return &document; }
    void SaveImage() override
    {
        // Counted before the throw, so a save that fails still shows as attempted.
        ++saves;
        if (saveThrows)
            throw std::runtime_error("disk full");
    }
    void SetApplied() override { ++applied; }
    void ClearPreferences() override { ++clears; }
    void LoadHostImage() override { ++loads; }
    void ReportPlanesResult(int result) override { reported = result; }
    double BackingScaleFactor() override { return factor; }
    void ScaleDataModel(double f) override { scaled = f; }

    Tavolin::DocumentData& Data() { return *document.GetDocumentData(); }

    Tavolin::Document document;
    int saves = 0, applied = 0, clears = 0, loads = 0, reported = -1;
    bool saveThrows = false;
    double factor = 1.0, scaled = 0;
};

// The canvas reads the invocation's document and tells the running dialog when its
// display changed, as the filter does.
class DocumentShell : public Tavolin::CanvasShell {
public:
    // Install hands back the shell that was there before. It is stored in the constructor's body,
    // after the members have their defaults, and the destructor puts it back so that no later test
    // meets a shell that is gone.
    explicit DocumentShell(Tavolin::Document* d) : document(d) { previous = Install(this); }
    ~DocumentShell() override { Install(previous); }
    Tavolin::Document* GetCanvasDocument() const override { return document; }
    void CanvasDisplayResized() override
    {
        // Null until the fixture has built the dialog, so a display change reported before then is
        // ignored.
        if (dialog)
            dialog->UpdateZoomPanel();
    }
    Tavolin::Document* document;
    PDialog* dialog = nullptr;
    Tavolin::CanvasShell* previous = nullptr;
};

// Wraps a tiled image of the given size in a reference and passes ownership on to the source
// image. No pixels are written here, so callers can rely only on the picture's dimensions.
std::unique_ptr<Tavolin::SourceImage> Picture(Tavolin::Point<int> size)
{
    using namespace Tavolin;
    auto image =
        std::make_unique<ImageReference<TiledImage>>(std::make_unique<TiledImage<ImagePixel>>(size, true), nullptr);
    return std::make_unique<SourceImage>(std::move(image), L"image");
}

// Records how the canvas ends a drag.
class EndingTracker : public Tavolin::Tracker {
public:
    // The count belongs to the test, not to the tracker: the canvas owns the tracker and drops it
    // when the drag ends, and the number is read after that.
    EndingTracker(Tavolin::LayeredView* view, int* ends) : Tracker(view), ends_(ends) {}
    void BeginTracking(Tavolin::EKeyModifiers, const Tavolin::Point<double>&, bool) override {}
    void ContinueTracking(Tavolin::EKeyModifiers, const Tavolin::Point<double>&) override {}
    void EndTracking(Tavolin::EKeyModifiers, const Tavolin::Point<double>&) override { ++*ends_; }

private:
    int* ends_;
};

// Builds a fresh process, document and opened dialog for each test. The dialog is open but not
// shown, so tests that depend on visibility or focus call Show and Select themselves.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Chosen before the process, the views and the dialog exist, so they all come up on the
        // headless application.
        Native::Application::UseHeadless();
        process = std::make_unique<TestSupport::TestProcess>();
        // The bundle's icon index serves the framework's named cursors.
        process->resourcesPath = std::string(ORTH_ORTHELION_BUNDLE) + "/Resources";
        // The provider is a single instance that outlives one test, so it is reset once this
        // test's resource path is set and before the layout is read.
        Kalvex::CResourceDataProvider::Instance().Reset();
        CView::InitializeClass();
        Tavolin::CanvasViewPane::GetBuilder();
        resources = Native::ResourceManager::Get().OpenFile(std::string(ORTH_BUILD_DIR) + "/resources/Orthelion.rsrc");
        ASSERT_GT(resources, 0);
        // A static setting, made before the dialog is constructed and taken back only after it is
        // destroyed, so the dialog has an invocation for its whole life.
        PDialog::SetInvocation(&invocation);
        // The picture is in the document before the layout opens the canvas on it. The fitting
        // tests repeat its 1600 by 1000 in their arithmetic, so a change here must be made there
        // too.
        invocation.Data().InstallSourceImage(Picture({1600, 1000}));
        dialog = std::make_unique<PDialog>(process.get());
        shell.dialog = dialog.get();
        process->Open();
        dialog->OpenFromResourceName("PDialog.lumo");
    }
    void TearDown() override
    {
        // Taken down in the reverse order of use: the dialog goes while its invocation and process
        // still exist, and the resource file its layout came from is closed last.
        dialog.reset();
        PDialog::SetInvocation(nullptr);
        process.reset();
        Native::ResourceManager::Get().CloseFile(resources);
    }
    // Sends the command straight to the dialog, with no click on a button. The result says whether
    // the dialog consumed it, which is not the same as having acted on it: OK with nothing to
    // apply is consumed too.
    bool Command(const CObjID& id) { return dialog->HandleCommand(CCommandMessage(id)); }
    // Menu items have their own id type while command messages carry a CObjID, so the value is
    // carried over.
    bool Command(const CItemID& id) { return dialog->HandleCommand(CCommandMessage(CObjID::FromValue(id.GetValue()))); }

    support::RecordingAlertUI alerts;
    std::unique_ptr<TestSupport::TestProcess> process;
    short resources = -1;
    FakeInvocation invocation;
    // Takes a pointer into the invocation, so it has to be declared after it: members are built in
    // this order and destroyed in reverse.
    DocumentShell shell{&invocation.document};
    std::unique_ptr<PDialog> dialog;
};

// Checks what the layout alone gives the dialog: size, id, kind, key controls and the initial
// focus, before any command is sent.
TEST_F(DialogTest, TheLayoutsMeasuredSizeIsTheMinimumAndTheWindowIsTheDialog)
{
    // Margins of 10 around the widest row (the options bar, 860); the window opened at
    // the layout's measured size, since no saved size was given.
    const CRectL content = dialog->GetBounds();
    EXPECT_EQ(dialog->GetMinSize(), CPointL(content.right - content.left, content.bottom - content.top));
    // The bar's 860 plus a margin of 10 on the left and 10 on the right. The height is only
    // bounded from below: 10 + 28 + 8 + 480 + 8 + 10 is 544, and the layout must exceed it.
    EXPECT_EQ(dialog->GetMinSize().h, 880);
    // Taller than the options bar, the tool row and the margins and spacing alone.
    EXPECT_GT(dialog->GetMinSize().v, 10 + 28 + 8 + 480 + 8 + 10);
    EXPECT_EQ(dialog->ID(), Project::kDialog_Project);
    EXPECT_EQ(dialog->GetFeatures().Value(), 414u);
    EXPECT_EQ(dialog->GetKind(), kWin_Dialog);
    for (const CObjID* id : {&Project::kDialog_CanvasView, &Project::kDialog_ZoomCombo, &Project::kDialog_OKButton,
                             &Project::kDialog_CancelButton})
        EXPECT_NE(dialog->FindChildPane(*id, true), nullptr) << id->GetValue();
    // No control takes the focus when the window opens.
    EXPECT_EQ(dialog->InitTabStop(), dialog.get());
}

TEST_F(DialogTest, OKSavesAndClosesOnlyWithSomethingToApply)
{
    // Each reason to apply is tried alone, which shows that any one of them is enough; the first
    // row has none. With only the measurements flag set, for example, one save, one applied mark
    // and a closing dialog are expected.
    const struct {
        bool undoable, grids, measurements, layer3D, applies;
    } cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true}, {false, true, false, false, true},
        {false, false, true, false, true},   {false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.undoable << c.grids << c.measurements << c.layer3D);
        // One dialog serves all the rows, so the closing state and the counts left by the row
        // before are cleared first.
        dialog->SetClosing(false);
        invocation.saves = invocation.applied = 0;
        Tavolin::DocumentData& data = invocation.Data();
        // Drops the deed posted by an earlier row; otherwise the later rows would have something
        // to apply whatever their flags say.
        data.GetMultiUndoer()->Reset();
        if (c.undoable)
            data.GetMultiUndoer()->PostDeed(std::make_shared<NoteDeed>());
        data.SetWriteGrids(c.grids);
        data.SetWriteMeasurements(c.measurements);
        data.SetReturn3DLayer(c.layer3D);
        EXPECT_TRUE(Command(Project::kDialog_OKButton));
        EXPECT_EQ(dialog->GetOKResult(), c.applies);
        EXPECT_EQ(invocation.saves, c.applies ? 1 : 0);
        EXPECT_EQ(invocation.applied, c.applies ? 1 : 0);
        EXPECT_EQ(dialog->IsClosing(), c.applies);
    }
}

// What counts is whether something can be undone now, not whether an edit was ever made: after one
// post and one undo, OK is consumed but neither applies nor closes.
TEST_F(DialogTest, OKAfterEveryEditIsUndoneDoesNothing)
{
    Tavolin::MultiUndoer& undoer = *invocation.Data().GetMultiUndoer();
    undoer.PostDeed(std::make_shared<NoteDeed>());
    undoer.Undo();
    EXPECT_TRUE(Command(Project::kDialog_OKButton));
    EXPECT_FALSE(dialog->GetOKResult());
    EXPECT_FALSE(dialog->IsClosing());
}

TEST_F(DialogTest, AFailingSaveLeavesTheDialogOpenAndNotApplied)
{
    invocation.Data().SetWriteGrids(true);
    invocation.saveThrows = true;
    // The exception passes through HandleCommand to the caller. The save therefore has to come
    // before the applied mark and the closing, so that a throw skips both and the user's work
    // stays in the open dialog.
    EXPECT_THROW(Command(Project::kDialog_OKButton), std::runtime_error);
    EXPECT_EQ(invocation.applied, 0);
    EXPECT_FALSE(dialog->IsClosing());
}

TEST_F(DialogTest, CancelClosesUnappliedAndNeverSaves)
{
    // Gives OK something to apply, so the zero saves below are due to Cancel and not to an empty
    // document.
    invocation.Data().GetMultiUndoer()->PostDeed(std::make_shared<NoteDeed>());
    EXPECT_TRUE(Command(Project::kDialog_CancelButton));
    EXPECT_FALSE(dialog->GetOKResult());
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(invocation.saves, 0);
}

// Sets the live modifiers as key events would (Command 55, Option 58, Control 59,
// Shift 56) and lets the modifier monitor look at them.
void HoldModifiers(PDialog& dialog, bool command, bool option, bool control, bool shift)
{
    Native::Application& app = Native::Application::Shared();
    // Pairs each modifier's key code with the flag it contributes; both are needed, since an event
    // names one key but carries the state of all of them.
    const struct {
        bool down;
        unsigned short key;
        unsigned flag;
    } keys[] = {{command, 55, Native::kCommandKey},
                {option, 58, Native::kOptionKey},
                {control, 59, Native::kControlKey},
                {shift, 56, Native::kShiftKey}};
    // The full final set is worked out first, so every event carries it. Going from nothing to
    // Command and Option sends two events, for keys 55 and 58, each with both flags.
    unsigned flags = 0;
    for (const auto& k : keys)
        if (k.down)
            flags |= k.flag;
    for (const auto& k : keys) {
        // A key already in the wanted state gets no event, so a call with four times false
        // releases just the keys that are held.
        if (app.IsKeyDown(k.key) == k.down)
            continue;
        Native::Event e;
        e.type = Native::EventType::FlagsChanged;
        e.keyCode = k.key;
        e.modifiers = flags;
        app.ReceiveEvent(e);
    }
    // The tests rely on the live modifier state and not on these events being dispatched, so they
    // are removed before some later loop can pick them up.
    app.DiscardEvents(Native::kAnyEvent);
    // The dialog's own timer looks within 1/15 s.
    const double until = Native::RunLoop::Main().Now() + PDialog::kModsInterval;
    // One pass may return before the time is up, so the loop goes by the clock. It runs in the
    // modal panel mode and lasts a full interval, which gives the dialog's timer its chance to
    // look.
    while (Native::RunLoop::Main().Now() < until)
        Native::RunLoop::Main().RunOnce(Native::kModalPanelRunLoopMode, until);
    (void)dialog;
}

// A missing button gives "(none)" and so shows up as a failed comparison of titles instead of a
// null pointer being followed.
std::string CancelTitle(PDialog& dialog)
{
    auto* cancel = dynamic_cast<CPushButton*>(dialog.FindChildPane(Project::kDialog_CancelButton, true));
    if (!cancel)
        return "(none)";
    CString title;
    cancel->GetTitle(title);
    return title.GetUTF8String();
}

TEST_F(DialogTest, TheModifiersRetitleCancelAsResetDefaultOrCancelWithinAFifteenthOfASecond)
{
    // Option takes precedence: with Command it still means Reset. Shift does not disturb Command's
    // Default, and Control or Shift alone leaves Cancel. The row without modifiers returns in the
    // middle to show that the title also changes back from Default.
    const struct {
        bool command, option, control, shift, reset, deflt;
        const char* title;
    } cases[] = {
        {false, false, false, false, false, false, "Cancel"}, {false, true, false, false, true, false, "Reset"},
        {true, true, false, false, true, false, "Reset"},     {true, false, false, false, false, true, "Default"},
        {false, false, false, false, false, false, "Cancel"}, {false, false, true, false, false, false, "Cancel"},
        {false, false, false, true, false, false, "Cancel"},  {true, false, false, true, false, true, "Default"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << c.option << c.control << c.shift);
        HoldModifiers(*dialog, c.command, c.option, c.control, c.shift);
        EXPECT_EQ(dialog->IsResetMode(), c.reset);
        EXPECT_EQ(dialog->IsDefaultMode(), c.deflt);
        EXPECT_EQ(CancelTitle(*dialog), c.title);
    }
    // The modifiers live in the shared application and not in the dialog, so keys left down would
    // carry over into the next test.
    HoldModifiers(*dialog, false, false, false, false);
}

// Covers the two modes in which Cancel keeps the dialog open. Both consume the command, but only
// Reset touches the document.
TEST_F(DialogTest, CancelInDefaultModeDoesNothingAndInResetModeReloadsAndStaysOpen)
{
    HoldModifiers(*dialog, true, false, false, false);
    EXPECT_TRUE(Command(Project::kDialog_CancelButton));
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_EQ(invocation.loads, 0);

    Tavolin::MultiUndoer& undoer = *invocation.Data().GetMultiUndoer();
    undoer.PostDeed(std::make_shared<NoteDeed>());
    // The reset scales the model by the inverse of the backing factor: 1 / 2.0 is the 0.5 expected
    // below.
    invocation.factor = 2.0;
    // Changes from Command to Option in one call: key 55 goes up and key 58 goes down, both events
    // carrying just the Option flag.
    HoldModifiers(*dialog, false, true, false, false);
    EXPECT_TRUE(Command(Project::kDialog_CancelButton));
    EXPECT_FALSE(dialog->IsClosing());
    // Reset also empties the undo history, so the deed posted above can no longer be undone.
    EXPECT_FALSE(undoer.CanUndo());
    EXPECT_EQ(invocation.clears, 1);
    EXPECT_EQ(invocation.loads, 1);
    EXPECT_EQ(invocation.reported, 0); // no stored planes: read, nothing to tell
    EXPECT_DOUBLE_EQ(invocation.scaled, 0.5);
    EXPECT_FALSE(dialog->GetOKResult());
    HoldModifiers(*dialog, false, false, false, false);
}

TEST_F(DialogTest, ZoomMenuItemsAreEnabledAndConsumedOnlyInsideTheirRange)
{
    Project::PZoomMenu* menu = dialog->GetZoomMenu();
    ASSERT_NE(menu, nullptr);
    // Both ends of the range and one item between them, to catch a bound that is off by one.
    const CItemID inside[] = {Project::kZoomMenu_First, Project::kZoomMenu_33, Project::kZoomMenu_Last};
    for (const CItemID& id : inside) {
        CMenuItem* item = menu->LocateItem(id);
        ASSERT_NE(item, nullptr);
        // Disabled by hand first, so that only HandleMenu can be the cause of the enabled state
        // checked below.
        item->SetEnabled(false);
        EXPECT_TRUE(dialog->HandleMenu(CMenuMessage(id, item, false)));
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_TRUE(Command(id));
    }
    // This id lies past the last zoom item. It is sent with a null item, so the refusal has to
    // come from the id alone.
    const CItemID beyond = CItemID::FromValue(Project::kZoomMenu_Base.GetValue() + 18);
    EXPECT_FALSE(dialog->HandleMenu(CMenuMessage(beyond, nullptr, false)));
    EXPECT_FALSE(dialog->IsClosing());
}

TEST_F(DialogTest, ZoomMenuItemsSetTheirZoomsAndThePanelsButtonsStopAtTheLimits)
{
    Tavolin::KalvexFrameworkView* canvas = dialog->GetCanvasView();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->GetLayeredView(), nullptr);
    CZoomPanel* panel = dialog->GetZoomPanel();
    ASSERT_NE(panel, nullptr);
    // The names are rounded percentages while the zooms are exact fractions: the 6 item is 1/16,
    // or 0.0625, and the 66 item is 2/3. Minus goes dead at 1/16 and plus at 16, and both work
    // everywhere between.
    const struct {
        const CItemID* item;
        double zoom;
        bool plus, minus;
    } cases[] = {
        {&Project::kZoomMenu_6, 1.0 / 16, true, false}, {&Project::kZoomMenu_12, 1.0 / 8, true, true},
        {&Project::kZoomMenu_33, 1.0 / 3, true, true},  {&Project::kZoomMenu_66, 2.0 / 3, true, true},
        {&Project::kZoomMenu_100, 1.0, true, true},     {&Project::kZoomMenu_1200, 12.0, true, true},
        {&Project::kZoomMenu_1600, 16.0, false, true},  {&Project::kZoomMenu_Actual, 1.0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zoom);
        EXPECT_TRUE(Command(*c.item));
        EXPECT_EQ(canvas->GetZoom(), c.zoom); // exactly: 1/3 is 1/3
        EXPECT_EQ(panel->GetZoom(), c.zoom);
        EXPECT_EQ(panel->GetIncButton()->IsAble(), c.plus);
        EXPECT_EQ(panel->GetDecButton()->IsAble(), c.minus);
    }
    // The panel's plus and minus step the canvas and stop at the limits.
    EXPECT_TRUE(Command(Project::kZoomMenu_1600));
    // At the upper limit the command is still consumed, but the zoom stays at 16.
    EXPECT_TRUE(dialog->HandleCommand(CCommandMessage(kZoomPanel_IncButton)));
    EXPECT_EQ(canvas->GetZoom(), 16.0);
    EXPECT_TRUE(dialog->HandleCommand(CCommandMessage(kZoomPanel_DecButton)));
    // Only the direction is checked, not the size of the step. Leaving the limit must also bring
    // the plus button back, as checked next.
    EXPECT_LT(canvas->GetZoom(), 16.0);
    EXPECT_TRUE(panel->GetIncButton()->IsAble());
}

TEST_F(DialogTest, FitInViewShowsTheWholeImageAndResetFitsItAgainOnTheScreenInsetByTwo)
{
    Tavolin::KalvexFrameworkView* canvas = dialog->GetCanvasView();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(Command(Project::kZoomMenu_FitView));
    const double fitted = canvas->GetZoom();
    const CRectL view = canvas->GetView();
    // The whole image shows, and a larger zoom would not fit one of its sides.
    EXPECT_LE(1600 * fitted, view.right - view.left);
    EXPECT_LE(1000 * fitted, view.bottom - view.top);
    // At least one side must come within 8 of filling the view. In a view of 804 by 600 a zoom of
    // 0.5 gives 800 by 500: the width passes, as 800 is more than 796, and that is enough although
    // the height does not.
    EXPECT_TRUE(1600 * fitted > (view.right - view.left) - 8 || 1000 * fitted > (view.bottom - view.top) - 8);

    // Moves well away from the fitted zoom, so that the final check for less than 4.0 shows the
    // reset really fitted the image again.
    EXPECT_TRUE(Command(Project::kZoomMenu_400));
    HoldModifiers(*dialog, false, true, false, false);
    EXPECT_TRUE(Command(Project::kDialog_CancelButton));
    HoldModifiers(*dialog, false, false, false, false);
    EXPECT_FALSE(dialog->IsClosing());
    // The window fills the screen's desk area but for 2 on every side.
    CRectL frame, desk;
    dialog->GetGlobalFrame(frame);
    CDesktop* desktop = CDesktop::Get(true);
    // Takes the monitor that shares the largest area with the dialog, so the comparison uses the
    // screen the dialog is on when there are several.
    desktop->GetMaximumIntersectingMonitorForGlobalRect(frame)->GetDeskBounds(desk);
    // A desk area of 0, 0, 1440, 900, for example, calls for a frame of 2, 2, 1438, 898.
    EXPECT_EQ(frame, CRectL(desk.left + 2, desk.top + 2, desk.right - 2, desk.bottom - 2));
    // Read again after the reset, because the canvas has been resized with the window and the
    // earlier rectangle no longer holds.
    const CRectL grown = canvas->GetView();
    const double refitted = canvas->GetZoom();
    EXPECT_LE(1600 * refitted, grown.right - grown.left);
    EXPECT_LE(1000 * refitted, grown.bottom - grown.top);
    EXPECT_LT(refitted, 4.0);
}

TEST_F(DialogTest, AMouseUpAnywhereEndsTheCanvasDragOnce)
{
    Tavolin::KalvexFrameworkView* canvas = dialog->GetCanvasView();
    ASSERT_NE(canvas, nullptr);
    int ends = 0;
    // The canvas takes ownership, so the test keeps no pointer to the tracker and follows it
    // through the count alone.
    canvas->SetCurrentTracker(std::make_unique<EndingTracker>(canvas->GetLayeredView(), &ends));
    THandlerInfo info;
    auto up = std::make_shared<Native::Event>();
    up->type = Native::EventType::LeftMouseUp;
    up->windowNumber = dialog->GetOSWindow()->Number();
    up->location = {870, 5}; // over the dialog's bottom right, far from the canvas
    info.event = up;
    // Zero means the dialog used the mouse-up to end the drag. The same event sent again, with no
    // tracker left, gives a nonzero result and must not raise the count.
    EXPECT_EQ(dialog->HandleMouseUp(info), 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(canvas->GetCurrentTracker(), nullptr);
    // No drag: the window decides.
    EXPECT_NE(dialog->HandleMouseUp(info), 0);
    EXPECT_EQ(ends, 1);
}

TEST_F(DialogTest, ResetReadsTheStoredPlanesAgainAndPassesOnWhatItFound)
{
    // Each record is put in the document and read back by a reset. A leading 202 is reported as
    // beta and 999 as unsupported, while 203 followed by text where a count belongs is reported as
    // damaged.
    const struct {
        const char* record;
        int result;
    } cases[] = {
        {"", Tavolin::kDocumentStreamRead},
        {"202\n", Tavolin::kDocumentStreamBeta},
        {"999\n", Tavolin::kDocumentStreamUnsupported},
        {"203\nnot a count\n", Tavolin::kDocumentStreamDamaged},
    };
    // Held through the whole loop, so every Cancel below is a Reset.
    HoldModifiers(*dialog, false, true, false, false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // Set back to a value that no row expects, so a reset that reports nothing cannot pass on
        // the result of the row before.
        invocation.reported = -1;
        invocation.Data().DataRef(c.record);
        EXPECT_TRUE(Command(Project::kDialog_CancelButton));
        EXPECT_EQ(invocation.reported, c.result);
        EXPECT_FALSE(dialog->IsClosing());
    }
    HoldModifiers(*dialog, false, false, false, false);
}

TEST_F(DialogTest, ReturnInAnEditFieldEndsItsEditingAndPressesNothing)
{
    // Shown and in front, as its modal run shows it.
    dialog->Show();
    dialog->Select();
    ASSERT_TRUE(dialog->IsVisible() && dialog->IsActive() && dialog->IsAble());
    // A number field of the options bar stands here as a field of the dialog itself.
    auto* field = new CEditString(*dialog, CRectL(300, 2, 360, 22), CEditString::DefaultWhiteSpace(), 0u, 0u,
                                  CObjID("Test/Dialog/Field"), CFlags<unsigned int>(0u), CDrawTools::Get()->Font_UI(),
                                  kAlign_Left, 0);
    field->Show();
    invocation.Data().SetWriteGrids(true); // OK would apply
    // The run-dialog step gives the dialog the focus; a click in the field takes it.
    dialog->BecomeBullseye(false);
    // The field takes the focus only after the dialog has had it, so there is an owner for the
    // focus to return to when editing ends.
    ASSERT_TRUE(field->BecomeBullseye(true));
    ASSERT_EQ(CMessenger::Bullseye(), field);
    // Key code 36 with character 13 is Return. The same message is sent twice below, and only the
    // focus decides what it does.
    const CKeyboardMessage ret(kMsg_KeyDown, CKeyboardKey(36, 13), CKeyboardMod(0), CSystemTime());
    // The first Return is consumed by ending the edit, which moves the focus to the dialog.
    // Nothing is saved, although the grids flag would let OK apply.
    EXPECT_TRUE(dialog->HandleKeyboard(ret));
    EXPECT_EQ(CMessenger::Bullseye(), dialog.get());
    EXPECT_EQ(invocation.saves, 0);
    EXPECT_FALSE(dialog->IsClosing());
    // With the focus on the dialog itself Return is the window's: OK.
    EXPECT_TRUE(dialog->HandleKeyboard(ret));
    EXPECT_TRUE(dialog->IsClosing());
    EXPECT_EQ(invocation.saves, 1);
}

TEST_F(DialogTest, DimmingTakesTheGroupOfOKAndCancelOutOfPlayAndBack)
{
    // The group has to start out active for the dimming to show, so the dialog is shown and
    // selected first.
    dialog->Show();
    dialog->Select();
    CPane* cancel = dialog->FindChildPane(Project::kDialog_CancelButton, true);
    CPane* ok = dialog->FindChildPane(Project::kDialog_OKButton, true);
    ASSERT_TRUE(cancel && ok);
    // DimOKCancel is checked through this shared parent: turning the group off must take both
    // buttons with it, and turning it on must bring them back.
    ASSERT_EQ(cancel->GetParent(), ok->GetParent()) << "one group holds both";
    CView* group = cancel->GetParent();
    ASSERT_TRUE(group->IsActive());
    dialog->DimOKCancel(true);
    EXPECT_FALSE(group->IsActive());
    EXPECT_FALSE(ok->IsActive());
    EXPECT_FALSE(cancel->IsActive());
    dialog->DimOKCancel(false);
    EXPECT_TRUE(group->IsActive());
    EXPECT_TRUE(ok->IsActive());
}

// The options bar's pop-up lists show every item whole: trimmed to the closed face's
// text room (the face less its outset, 10 on the left and 15 on the right) as the face
// trims it, no text loses a character.
TEST_F(DialogTest, EveryItemOfTheOptionsBarsPopupsShowsWhole)
{
    const char* ids[] = {"tavolin/optionsbar/marquee/blending", "tavolin/optionsbar/marquee/movemode",
                         "tavolin/optionsbar/clone/blending", "tavolin/optionsbar/brush/blending"};
    CSystemPort* port = dialog->GetContext();
    ASSERT_NE(port, nullptr);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        auto* popup = dynamic_cast<CRadioPopup*>(dialog->FindChildPane(CObjID(id), true));
        ASSERT_NE(popup, nullptr);
        // Keeps the test from passing on a list with nothing in it to measure.
        ASSERT_GE(popup->ItemCount(), 2u);
        const CRectL b = popup->GetBounds(), o = popup->GetOutset();
        // With bounds from 0 to 120 and an outset of 3 on both sides, for example, this is 117 - 3
        // - 10 - 15, which leaves 89 for the text.
        const int room = (b.right - o.right) - (b.left + o.left) - 10 - 15;
        // Items are numbered from 1, so the count itself is the last valid index.
        for (unsigned int k = 1; k <= popup->ItemCount(); ++k) {
            const CString text = popup->GetItemText(k);
            // Trimming changes its argument, so it works on a copy and the full text remains for
            // the comparison.
            CString shown = text;
            port->TrimStringToFit(shown, popup->GetFont(), room, kTrim_End, CFlags<unsigned int>(0x41u));
            EXPECT_EQ(shown.GetUTF8String(), text.GetUTF8String()) << "trimmed to fit " << room;
        }
    }
}

// Over the canvas every tool shows the cursor its tracker asks for over a plane, and
// the window shows that picture; a tool chosen by its key shows its cursor at once;
// over OK the arrow shows and back over the canvas the tool's cursor again.
TEST_F(DialogTest, EveryToolShowsItsCursorOverTheCanvasAndTheArrowShowsOverOK)
{
    support::DocumentPlanes planes(invocation.document);
    // The box covers 200 to 1400 across and 200 to 800 down in the 1600 by 1000 picture, so the
    // picture's centre at 800, 500 lies on the plane.
    planes.Add(planes.NewGroup(), Tavolin::test::SpoofedBox({200, 200}, {1400, 200}, {200, 800}, {1400, 800}));
    dialog->Show();
    dialog->Select();
    Native::Window& window = *dialog->GetOSWindow();
    CRectL canvas = dialog->GetCanvasView()->GetView();
    // Converts the rectangle in place to the window's coordinates, which the moves below are given
    // in; OK's rectangle gets the same treatment.
    dialog->GetCanvasView()->LocalToPort(canvas);
    CRectL ok = dialog->FindChildPane(Project::kDialog_OKButton, true)->GetView();
    dialog->FindChildPane(Project::kDialog_OKButton, true)->LocalToPort(ok);
    auto move = [&](double x, double y) {
        Native::Event e;
        e.type = Native::EventType::MouseMoved;
        e.windowNumber = window.Number();
        // Event locations count upwards from the bottom of the window, while the port counts down
        // from the top: in a content area 600 high, y 40 becomes 560.
        e.location = {x, window.ContentRect().size.height - y};
        Native::Application& app = Native::Application::Shared();
        app.ReceiveEvent(e);
        // Takes events until none is left. The time limit is the present moment, so an empty queue
        // ends the loop at once instead of waiting.
        while (Native::EventRef next =
                   app.NextEvent(Native::kAnyEvent, Native::RunLoop::Main().Now(), Native::kDefaultRunLoopMode, true))
            app.SendEvent(next);
    };
    // Checks three stages in turn, each with its own message: the id has a picture, that cursor is
    // the current one, and the window holds its pixels. The last catches a cursor that was chosen
    // but never reached the window.
    auto shows = [&](Tavolin::ECursorID id) {
        auto* cursor = dynamic_cast<CCustomCursor*>(Tavolin::CursorForID(id));
        if (cursor == nullptr || cursor->NativeCursor() == nullptr)
            return ::testing::AssertionFailure() << id << " has no picture";
        if (Native::CurrentCursor() != cursor->NativeCursor())
            return ::testing::AssertionFailure() << id << " is not the current cursor";
        const Native::Cursor& shown = window.GetCursor();
        if (shown.shape != Native::CursorShape::Image
            || shown.pixels != Native::GetCursorInfo(cursor->NativeCursor())->representations[0].pixels)
            return ::testing::AssertionFailure() << "the window does not show the picture of " << id;
        return ::testing::AssertionSuccess();
    };
    const double midX = (canvas.left + canvas.right) / 2.0, midY = (canvas.top + canvas.bottom) / 2.0;
    const struct {
        Tavolin::ToolID tool;
        Tavolin::ECursorID cursor;
    } tools[] = {
        {Tavolin::kToolEditPlane, Tavolin::kMoveSurfaceCursor},
        {Tavolin::kToolCreatePlane, Tavolin::kCreateSurfaceCursor},
        {Tavolin::kToolMarquee, Tavolin::kCrossHairCursor},
        {Tavolin::kToolCloneStamp, Tavolin::kArrowCursor},
        {Tavolin::kToolTransform, Tavolin::kArrowCursor},
        {Tavolin::kToolHand, Tavolin::kHandCursor},
        {Tavolin::kToolZoom, Tavolin::kZoomInCursor},
        {Tavolin::kToolEyedropper, Tavolin::kEyedropperCursor},
        {Tavolin::kToolBrush, Tavolin::kCrossHairCursor},
        {Tavolin::kToolMeasure, Tavolin::kCreateMeasurementCursor},
    };
    for (const auto& t : tools) {
        SCOPED_TRACE(int(t.tool));
        invocation.Data().SetCurTool(t.tool);
        // The horizontal position shifts with the tool's number, so the mouse does not return to
        // one fixed spot for all tools.
        move(midX + int(t.tool), midY);
        EXPECT_TRUE(shows(t.cursor));
        move((ok.left + ok.right) / 2.0, (ok.top + ok.bottom) / 2.0);
        EXPECT_TRUE(shows(Tavolin::kArrowCursor)) << "over OK";
        move(midX + int(t.tool), midY);
        EXPECT_TRUE(shows(t.cursor)) << "back over the canvas";
    }
    // The hand tool's key while the mouse rests on the canvas (measure tool current).
    dialog->BecomeBullseye(false);
    // Key code 4 goes with the letter h, sent without modifiers.
    const CKeyboardMessage h(kMsg_KeyDown, CKeyboardKey(4, 'h'), CKeyboardMod(0), CSystemTime());
    dialog->HandleKeyboard(h);
    ASSERT_EQ(invocation.Data().GetCurTool(), Tavolin::kToolHand);
    // No mouse event has been sent since the key, so the hand can only come from the change of
    // tool itself.
    EXPECT_TRUE(shows(Tavolin::kHandCursor)) << "without a move";
}

} // namespace

namespace {

// A part of a window that fails as the window closes it.
class FailingToClose : public CExecutable {
public:
    // Owned by the window under test, so closing that window closes this part as well and runs
    // into the throw.
    explicit FailingToClose(CExecutable* owner) : CExecutable(owner, false, false) {}
    void DoClose() override { throw std::runtime_error("a part failing to close"); }
};

} // namespace

// The dialog and the about box torn down while open, with a part that fails to close:
// the failure is reported, the native window goes, and the host's process goes on.
TEST_F(DialogTest, AFailureWhileTheShellsWindowsAreTornDownIsReportedAndTheHostGoesOn)
{
    dialog->Open();
    auto about = std::make_unique<Project::PAboutBox>(process.get());
    about->Open();
    // The actions capture by reference and reset the real owners, so the raw window pointer beside
    // each is dead once its action has run.
    const struct {
        const char* what;
        CWindow* window;
        std::function<void()> destroy;
    } cases[] = {
        {"the dialog", dialog.get(), [&] { dialog.reset(); }},
        {"the about box", about.get(), [&] { about.reset(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.window->IsOpen());
        ASSERT_NE(c.window->GetOSWindow(), nullptr);
        // Read beforehand: after the teardown there is no window left to ask, and only the number
        // can show that the application no longer knows it.
        const int number = c.window->GetOSWindow()->Number();
        // The test owns the part, which therefore outlives the window and is released at the end
        // of the pass, after the checks.
        auto part = std::make_unique<FailingToClose>(c.window);
        part->Open();
        // Cleared for each row, so the expected count of one covers this teardown alone.
        alerts.alerts.clear();
        // The part's exception has to be caught within the teardown: one that escaped a destructor
        // would end the whole process, and the checks below would not run.
        c.destroy();
        EXPECT_EQ(alerts.alerts.size(), 1u) << "the failure is reported";
        EXPECT_EQ(Native::Application::Shared().WindowWithNumber(number), nullptr) << "the native window is gone";
    }
}
