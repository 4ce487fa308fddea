// The editing dialog built from its layout resource: its minimum size, OK with and
// without something to apply, Cancel in its three modes, the modifier modes and the
// zoom menu's ids and enabling.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/model/Deed.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/MultiUndoer.h"
#include "framework/controls/drawn/CZoomProgressCombo.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/foundation/CKeyboardMod.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CView.h"
#include "platform/resources/ResourceManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/RunLoop.h"
#include "plugin/adapters/CanvasViewPane.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PMenus.h"
#include "support/RecordingAlertUI.h"
#include "support/TestProcess.h"

using namespace Kalvex;
using Project::PDialog;

namespace {

// Does nothing either way; posting it merely gives the undoer something to undo.
class NoteDeed : public Tavolin::Deed {
public:
    NoteDeed() : Deed(false) {}
    void RedoSelf() override {}
    void UndoSelf() override {}
};

// Stands in for the plug-in behind the dialog: it owns the document and notes what the dialog asks
// of it. The counters tell a test whether a call came and how often.
class FakeInvocation : public Project::PDialogInvocation {
public:
    Tavolin::Document* GetDocument() override { return &document; }
    void SaveImage() override
    {
        // Counted before the throw, so a failing save still shows as an attempt.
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
    // The planes result starts at -1, so a reported 0 can be told from no report at all.
    int saves = 0, applied = 0, clears = 0, loads = 0, reported = -1;
    bool saveThrows = false;
    double factor = 1.0, scaled = 0;
};

class DialogTest : public ::testing::Test {
protected:
    // The order matters: headless mode before anything of the interface is made, the resource file
    // before the layout is loaded by name, and the invocation before the dialog is built.
    void SetUp() override
    {
        Native::Application::UseHeadless();
        process = std::make_unique<TestSupport::TestProcess>();
        CView::InitializeClass();
        Tavolin::CanvasViewPane::GetBuilder();
        resources = Native::ResourceManager::Get().OpenFile(std::string(ORTH_BUILD_DIR) + "/resources/Orthelion.rsrc");
        // Leaves SetUp early when the file cannot be opened; the dialog is then null, and the test
        // body does not run.
        ASSERT_GT(resources, 0);
        PDialog::SetInvocation(&invocation);
        dialog = std::make_unique<PDialog>(process.get());
        process->Open();
        dialog->OpenFromResourceName("PDialog.lumo");
    }
    // Takes things down in reverse. The dialog goes while its process and invocation still live,
    // and the static invocation pointer is cleared because it points at a member of this fixture,
    // which dies with the test.
    void TearDown() override
    {
        dialog.reset();
        PDialog::SetInvocation(nullptr);
        process.reset();
        Native::ResourceManager::Get().CloseFile(resources);
    }
    // Hands the command to the dialog directly, without a click, and answers whether the dialog
    // consumed it.
    bool Command(const CObjID& id) { return dialog->HandleCommand(CCommandMessage(id)); }
    // A menu item's id travels as an object id of the same value.
    bool Command(const CItemID& id) { return dialog->HandleCommand(CCommandMessage(CObjID::FromValue(id.GetValue()))); }

    support::RecordingAlertUI alerts;
    std::unique_ptr<TestSupport::TestProcess> process;
    short resources = -1;
    FakeInvocation invocation;
    std::unique_ptr<PDialog> dialog;
};

TEST_F(DialogTest, TheLayoutsMeasuredSizeIsTheMinimumAndTheWindowIsTheDialog)
{
    // Margins of 10 around the widest row (the options bar, 860); the window opened at
    // the layout's measured size, since no saved size was given.
    const CRectL content = dialog->GetBounds();
    EXPECT_EQ(dialog->GetMinSize(), CPointL(content.right - content.left, content.bottom - content.top));
    // The options bar's 860 and a margin of 10 on either side.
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
    // The first case has nothing to apply; each of the others has a single reason, so every reason
    // is shown to be enough by itself.
    const struct {
        bool undoable, grids, measurements, layer3D, applies;
    } cases[] = {
        {false, false, false, false, false}, {true, false, false, false, true}, {false, true, false, false, true},
        {false, false, true, false, true},   {false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.undoable << c.grids << c.measurements << c.layer3D);
        // One dialog serves all cases, so the closing mark, the counters and the undo list are
        // cleared each time. The OK result is not, which works because the one case that expects
        // false comes first.
        dialog->SetClosing(false);
        invocation.saves = invocation.applied = 0;
        Tavolin::DocumentData& data = invocation.Data();
        data.GetMultiUndoer()->Reset();
        if (c.undoable)
            data.GetMultiUndoer()->PostDeed(std::make_shared<NoteDeed>());
        data.SetWriteGrids(c.grids);
        data.SetWriteMeasurements(c.measurements);
        data.SetReturn3DLayer(c.layer3D);
        // The command counts as handled even when there is nothing to apply and the dialog stays
        // open.
        EXPECT_TRUE(Command(Project::kDialog_OKButton));
        EXPECT_EQ(dialog->GetOKResult(), c.applies);
        EXPECT_EQ(invocation.saves, c.applies ? 1 : 0);
        EXPECT_EQ(invocation.applied, c.applies ? 1 : 0);
        EXPECT_EQ(dialog->IsClosing(), c.applies);
    }
}

TEST_F(DialogTest, OKAfterEveryEditIsUndoneDoesNothing)
{
    Tavolin::MultiUndoer& undoer = *invocation.Data().GetMultiUndoer();
    undoer.PostDeed(std::make_shared<NoteDeed>());
    // What counts is whether something is left to undo, not whether a deed was ever posted.
    undoer.Undo();
    EXPECT_TRUE(Command(Project::kDialog_OKButton));
    EXPECT_FALSE(dialog->GetOKResult());
    EXPECT_FALSE(dialog->IsClosing());
}

TEST_F(DialogTest, AFailingSaveLeavesTheDialogOpenAndNotApplied)
{
    invocation.Data().SetWriteGrids(true);
    invocation.saveThrows = true;
    // The exception passes through the dialog to the caller. Nothing may be marked as applied or
    // closing before the save has succeeded, and this pins that order.
    EXPECT_THROW(Command(Project::kDialog_OKButton), std::runtime_error);
    EXPECT_EQ(invocation.applied, 0);
    EXPECT_FALSE(dialog->IsClosing());
}

TEST_F(DialogTest, CancelClosesUnappliedAndNeverSaves)
{
    // With a deed posted, OK would save; Cancel must not.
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
    const struct {
        bool down;
        unsigned short key;
        unsigned flag;
    } keys[] = {{command, 55, Native::kCommandKey},
                {option, 58, Native::kOptionKey},
                {control, 59, Native::kControlKey},
                {shift, 56, Native::kShiftKey}};
    // The whole target state is gathered first, as each event carries all the flags and not just
    // its own key's. Going from Command to Shift sends two events, for keys 55 and 56, and both
    // carry the Shift flag.
    unsigned flags = 0;
    for (const auto& k : keys)
        if (k.down)
            flags |= k.flag;
    for (const auto& k : keys) {
        // Keys that are already as wanted send no event.
        if (app.IsKeyDown(k.key) == k.down)
            continue;
        Native::Event e;
        e.type = Native::EventType::FlagsChanged;
        e.keyCode = k.key;
        e.modifiers = flags;
        app.ReceiveEvent(e);
    }
    // The key state is all that is wanted from these events, so none may stay queued for the loop
    // below.
    app.DiscardEvents(Native::kAnyEvent);
    // The dialog's own timer looks within 1/15 s.
    const double until = Native::RunLoop::Main().Now() + PDialog::kModsInterval;
    // RunOnce may come back early, so it is repeated until a full interval has passed. It runs in
    // the modal panel mode, so the dialog's timer has to fire in that mode too.
    while (Native::RunLoop::Main().Now() < until)
        Native::RunLoop::Main().RunOnce(Native::kModalPanelRunLoopMode, until);
    (void)dialog;
}

std::string CancelTitle(PDialog& dialog)
{
    auto* cancel = dynamic_cast<CPushButton*>(dialog.FindChildPane(Project::kDialog_CancelButton, true));
    // A missing button becomes a text that matches no expected title, so the test fails with a
    // readable message and not a crash.
    if (!cancel)
        return "(none)";
    CString title;
    cancel->GetTitle(title);
    return title.GetUTF8String();
}

TEST_F(DialogTest, TheModifiersRetitleCancelAsResetDefaultOrCancelWithinAFifteenthOfASecond)
{
    // Option means reset and wins when Command is held as well; Command without Option means
    // default. Control and Shift change nothing by themselves. The bare case comes again after
    // Command to show that the title goes back to Cancel.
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
    // The application object is shared, so keys left down here would still be down for the next
    // test.
    HoldModifiers(*dialog, false, false, false, false);
}

TEST_F(DialogTest, CancelInDefaultModeDoesNothingAndInResetModeReloadsAndStaysOpen)
{
    // With Command held, Cancel is consumed but neither closes nor reloads.
    HoldModifiers(*dialog, true, false, false, false);
    EXPECT_TRUE(Command(Project::kDialog_CancelButton));
    EXPECT_FALSE(dialog->IsClosing());
    EXPECT_EQ(invocation.loads, 0);

    Tavolin::MultiUndoer& undoer = *invocation.Data().GetMultiUndoer();
    undoer.PostDeed(std::make_shared<NoteDeed>());
    // The data model is scaled by the inverse of the backing factor, so 2.0 must arrive as 0.5.
    invocation.factor = 2.0;
    HoldModifiers(*dialog, false, true, false, false);
    EXPECT_TRUE(Command(Project::kDialog_CancelButton));
    EXPECT_FALSE(dialog->IsClosing());
    // Reset empties the undo list, so the deed posted above is gone.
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
    const CItemID inside[] = {Project::kZoomMenu_First, Project::kZoomMenu_33, Project::kZoomMenu_Last};
    for (const CItemID& id : inside) {
        CMenuItem* item = menu->LocateItem(id);
        ASSERT_NE(item, nullptr);
        // Disabled first, so that finding it enabled afterwards proves HandleMenu did it.
        item->SetEnabled(false);
        EXPECT_TRUE(dialog->HandleMenu(CMenuMessage(id, item, false)));
        EXPECT_TRUE(item->IsEnabled());
        EXPECT_TRUE(Command(id));
    }
    // One past the last id, the base plus 17. No item has it, hence the null item in the message.
    const CItemID beyond = CItemID::FromValue(Project::kZoomMenu_Base.GetValue() + 18);
    EXPECT_FALSE(dialog->HandleMenu(CMenuMessage(beyond, nullptr, false)));
    EXPECT_FALSE(dialog->IsClosing());
}

} // namespace
