/*
 * Runs the editing session's window: it turns button, menu, key and timer events into operations
 * on the canvas, the document and the current invocation. HandleCommand is the hub for buttons and
 * zoom items, while HandleKeyboard tries the framework first and the canvas last. A timer polls
 * the modifiers and stores the modes that decide what a press of Cancel does. The invocation must
 * be set before OK or Reset can have an effect, and Reveal must be called before the window opens.
 * The invocation and the progress bar pointer are file-level state, shared by all instances.
 */
#include "plugin/shell/PDialog.h"

#include <istream>

#include "core/editing/CloneBrushModeManager.h"
#include "core/editing/MarqueeModeManager.h"
#include "core/editing/PaintBrushModeManager.h"
#include "core/model/Document.h"
#include "core/model/DocumentData.h"
#include "core/model/DocumentStream.h"
#include "core/model/MultiUndoer.h"
#include "framework/controls/native/CPushButton.h"
#include "framework/foundation/CAlertUI.h"
#include "framework/foundation/CKeyboardMessage.h"
#include "framework/foundation/CMenuMessage.h"
#include "framework/foundation/CMessage.h"
#include "framework/layout/CExpressView.h"
#include "framework/layout/LumoReaders.h"
#include "framework/ui/CDesktop.h"
#include "framework/ui/CKeyboard.h"
#include "framework/ui/CMonitor.h"
#include "plugin/shell/PMenus.h"
#include "plugin/shell/PWindowTeardown.h"

namespace Project {

using Kalvex::CObjID;

// These strings tie the code to the layout: lookups and HandleCommand compare ids made from them,
// so a name changed on one side only is no longer found.
const CObjID kDialog_Project("Project/Dialog");
const CObjID kDialog_CanvasView("Project/Dialog/CanvasView");
const CObjID kDialog_ZoomCombo("Project/Dialog/ZoomCombo");
const CObjID kDialog_OKButton("Project/Dialog/OKButton");
const CObjID kDialog_CancelButton("Project/Dialog/CancelButton");
const CObjID kDialog_PreviewScroller("Project/Dialog/PreviewScroller");
const CObjID kDialog_PreviewPane("Project/Dialog/PreviewPane");
const CObjID kDialog_Setting1("Project/Dialog/Setting1");
const CObjID kDialog_Setting2("Project/Dialog/Setting2");
const CObjID kDialog_Setting3("Project/Dialog/Setting3");

namespace {

Kalvex::CWindowBuilder<PDialog> gBuilder("PDialog");

// Filled by the first successful lookup in GetProgressBar and cleared when a dialog is made or
// destroyed, so that it does not outlast the pane it points to.
Kalvex::CSystemProgress* gProgressBar = nullptr;
// Borrowed, not owned: nothing here deletes it, so whoever sets it must keep it alive while it is
// set.
PDialogInvocation* gInvocation = nullptr;

// A zero size takes the layout's measured size; negative positions are percentages
// of the free space (centred, a third of the free height above).
Kalvex::CWindowState DefaultState()
{
    return Kalvex::CWindowState(Kalvex::kMonitor_Main, Kalvex::CPointL(0, 0), Kalvex::CPointL(-50, -33));
}

} // namespace

void PDialog::SetInvocation(PDialogInvocation* invocation)
{
    gInvocation = invocation;
}

PDialogInvocation* PDialog::GetInvocation()
{
    return gInvocation;
}

Kalvex::CWindowBuilder<PDialog>* PDialog::GetBuilder()
{
    return &gBuilder;
}

PDialog::PDialog(Kalvex::CExecutable* owner)
    : CDialog(owner, kFeatures, DefaultState(), kDialog_Project),
      modsTimer_(Kalvex::CSystemTime(kModsInterval), &PDialog::ModsMonitorProc, this)
{
    // Owned by the dialog and deleted in the destructor. The timer already holds this object's
    // address but does not tick until InitializeView.
    zoomMenu_ = new PZoomMenu;
    gProgressBar = nullptr;
}

PDialog::~PDialog()
{
    // Stopped first, because its callback uses this dialog and must not run while the members are
    // being taken down.
    modsTimer_.StopTicking();
    delete zoomMenu_;
    zoomMenu_ = nullptr;
    DestructShellWindow(*this);
    // Cleared after the teardown, so that a lookup made during it cannot leave a pointer to a
    // destroyed pane.
    gProgressBar = nullptr;
}

void PDialog::InitializeView()
{
    Kalvex::CZoomPanel* panel = GetZoomPanel();
    CDialog::InitializeView();
    UpdateZoomPanel();
    if (panel)
        AttachZoomPopup(*panel);
    modsTimer_.StartTicking();
}

void PDialog::OpenDisplay()
{
    if (revealed_)
        CDialog::OpenDisplay();
}

void PDialog::Reveal()
{
    if (revealed_)
        return;
    // Set before the call, since OpenDisplay ignores every request while the flag is false.
    revealed_ = true;
    OpenDisplay();
}

// --- Lookups

Kalvex::CPushButton* PDialog::FindCancelButton() const
{
    // The cast gives null both for a missing pane and for one of another type, so callers need a
    // single test.
    return dynamic_cast<Kalvex::CPushButton*>(FindChildPane(kDialog_CancelButton, true));
}

Kalvex::CSystemProgress* PDialog::GetProgressBar() const
{
    if (!gProgressBar)
        gProgressBar = FindProgressBar();
    return gProgressBar;
}

// --- Zoom

void PDialog::IncZoom()
{
    CanvasIncZoom();
}

void PDialog::DecZoom()
{
    CanvasDecZoom();
}

void PDialog::FitInView()
{
    CanvasFitInView(false);
}

void PDialog::FitOnScreen(bool enlarge)
{
    if (!HasCanvas())
        return;
    // The window is sized first because the fit that follows works from the view's size.
    PlaceOnScreen();
    CanvasFitInView(enlarge);
}

void PDialog::ActualPixels()
{
    CanvasSetZoom(1.0);
}

void PDialog::HandleZoomMenu(Kalvex::CItemID item)
{
    // Indexed by the item's offset from the menu base: offset 3 gives one third, and offsets 6 and
    // 15 both give 1.0. The order must match the menu's item numbers.
    static constexpr double kZooms[] = {1.0 / 16, 1.0 / 8, 0.25, 1.0 / 3, 0.5,  2.0 / 3, 1.0,  2.0,
                                        3.0,      4.0,     6.0,  8.0,     10.0, 12.0,    16.0, 1.0};
    if (item.InRange(kZoomMenu_First, kZoomMenu_Last)) {
        const unsigned int n = item.GetOffset(kZoomMenu_Base);
        // The table is tested before the named items, so the two fit commands are reached only if
        // their offsets are 16 or more.
        if (n < sizeof kZooms / sizeof kZooms[0]) {
            CanvasSetZoom(kZooms[n]);
        } else if (item == kZoomMenu_FitView) {
            CanvasFitInView(false);
        } else if (item == kZoomMenu_FitScreen) {
            if (HasCanvas()) {
                PlaceOnScreen();
                CanvasFitInView(false);
            }
        }
    }
    UpdateZoomPanel();
}

void PDialog::UpdateControls(bool redraw)
{
    UpdateZoomPanel();
    if (redraw && IsVisible())
        UpdateAll(true);
}

void PDialog::UpdateZoomMenu(const Kalvex::CMenuMessage& message)
{
    message.SetEnabled(true);
}

void PDialog::PlaceOnScreen()
{
    Kalvex::CRectL frame;
    GetGlobalFrame(frame);
    Kalvex::CRectL bounds;
    if (Kalvex::CDesktop* desktop = Kalvex::CDesktop::Get(true)) {
        desktop->UpdateMonitors();
        if (Kalvex::CMonitor* monitor = desktop->GetMaximumIntersectingMonitorForGlobalRect(frame))
            monitor->GetDeskBounds(bounds);
    }
    // Empty bounds, as when no monitor overlaps the frame, fall back to the main monitor. Bounds
    // of 0, 0, 1920, 1080 then give a frame of 2, 2, 1918, 1078.
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top)
        GetScreenBounds(Kalvex::kMonitor_Main, bounds);
    PositionFrame(Kalvex::CRectL(bounds.left + 2, bounds.top + 2, bounds.right - 2, bounds.bottom - 2));
}

// --- Closing

bool PDialog::DoOK()
{
    PDialogInvocation* invocation = gInvocation;
    Tavolin::Document* document = invocation ? invocation->GetDocument() : nullptr;
    if (!document)
        return false;
    Tavolin::DocumentData& data = *document->GetDocumentData();
    // Any one of the four is enough to go on: with an empty undo history, a request to write grids
    // still saves.
    if (!data.GetMultiUndoer()->CanUndo() && !data.GetWriteGrids() && !data.GetWriteMeasurements()
        && !data.GetReturn3DLayer())
        return false;
    // Both brush previews are released before the image is saved, and the applied flag is set only
    // after SaveImage has returned.
    data.GetPaintBrushModeManager()->ReleasePreview(true, false);
    data.GetCloneBrushModeManager()->ReleasePreview(true, false);
    invocation->SaveImage();
    invocation->SetApplied();
    SetClosing(true);
    return true;
}

bool PDialog::DoCancel()
{
    // Asks the focused pane to give up the focus before closing; the answer is not used, so the
    // dialog closes either way.
    Kalvex::CMessenger::ConfirmBullseyeSurrender(true);
    SetClosing(true);
    return true;
}

void PDialog::DoReset()
{
    PDialogInvocation* invocation = gInvocation;
    Tavolin::Document* document = invocation ? invocation->GetDocument() : nullptr;
    if (!document)
        return;
    Tavolin::DocumentData& data = *document->GetDocumentData();
    // Edits, preferences, previews and selections are cleared before the host image and the stored
    // planes are read again, so that nothing left from the session acts on the reloaded data.
    data.GetMultiUndoer()->Reset();
    invocation->ClearPreferences();
    UpdateZoomPanel();
    if (IsVisible())
        UpdateAll(true);
    data.GetPaintBrushModeManager()->ReleasePreview(true, false);
    data.GetCloneBrushModeManager()->ReleasePreview(true, false);
    data.GetCloneBrushModeManager()->ResetSelection();
    data.GetMarqueeModeManager()->ClearIfSelection();
    data.GetMarqueeModeManager()->SetMaskMode(false);
    invocation->LoadHostImage();
    std::unique_ptr<std::istream> in;
    Tavolin::CreateIStreamForDocument(in, *document);
    // A stream that could not be made is reported as a read failure, through the same call as a
    // real result.
    const int result = in ? Tavolin::DocumentFromStream(*document, *in) : Tavolin::kDocumentStreamRead;
    invocation->ReportPlanesResult(result);
    const double factor = invocation->BackingScaleFactor();
    // Must follow the reading of the planes, as it scales what was just loaded: a factor of 2
    // scales the model by 0.5. At 1 or below the model stays as read.
    if (factor > 1.0)
        invocation->ScaleDataModel(1.0 / factor);
    if (HasCanvas()) {
        PlaceOnScreen();
        CanvasFitInView(false);
    }
}

void PDialog::DimOKCancel(bool dim)
{
    Kalvex::CPushButton* cancel = FindCancelButton();
    if (!cancel)
        return;
    // Works on the button's parent, so everything the layout places in that group is dimmed along
    // with Cancel.
    Kalvex::CView* group = cancel->GetParent();
    if (!group)
        return;
    if (dim) {
        group->Deactivate();
        group->UpdateView();
    } else {
        group->Activate();
    }
}

// --- Modifiers

void PDialog::ModsMonitorProc(Kalvex::CTimer&, const Kalvex::CSystemTime&, const Kalvex::CSystemTime&, void* data)
{
    // The pointer is the dialog that the constructor handed to the timer.
    if (data)
        static_cast<PDialog*>(data)->ModsMonitor();
}

void PDialog::ModsMonitor()
{
    const Kalvex::CKeyboardMod mods = Kalvex::CKeyboard::Modifiers(false);
    // Option wins over Command: with both held the mode is Reset, and Default needs Command alone.
    const bool reset = mods.Option();
    const bool deflt = mods.Command() && !mods.Option();
    // Most ticks find no change and end here, so the button is not retitled and redrawn at every
    // tick.
    if (reset == resetMode_ && deflt == defaultMode_)
        return;
    // Stored before the button is looked up, because HandleCommand goes by the modes and not by
    // the title.
    resetMode_ = reset;
    defaultMode_ = deflt;
    Kalvex::CPushButton* cancel = FindCancelButton();
    if (!cancel)
        return;
    const char* title = reset ? "$$$/Orthelion/ResetButton=Reset"
        : deflt               ? "$$$/Orthelion/DefaultButton=Default"
                              : "$$$/Orthelion/CancelButton=Cancel";
    cancel->SetTitle(Kalvex::CString(title));
    cancel->UpdateContent();
}

// --- Messages

bool PDialog::HandleCommand(const Kalvex::CCommandMessage& message)
{
    const unsigned int id = message.ID().GetValue();
    const Kalvex::CItemID item = Kalvex::CItemID::FromValue(id);
    // Menu items and controls arrive as the same kind of number, so the zoom range is checked
    // before the single ids.
    if (item.InRange(kZoomMenu_First, kZoomMenu_Last)) {
        HandleZoomMenu(item);
        return true;
    }
    if (IsZoomPanelInc(id)) {
        CanvasIncZoom();
        return true;
    }
    if (IsZoomPanelDec(id)) {
        CanvasDecZoom();
        return true;
    }
    if (id == kDialog_OKButton.GetValue()) {
        // A refused OK stores false and leaves the window open; the press still counts as handled.
        okResult_ = DoOK();
        return true;
    }
    if (id == kDialog_CancelButton.GetValue()) {
        // Goes by the modes last stored by ModsMonitor. Only a plain Cancel records false and
        // closes; a reset leaves the earlier result as it was.
        if (resetMode_) {
            DoReset();
        } else if (!defaultMode_) {
            okResult_ = false;
            Kalvex::CMessenger::ConfirmBullseyeSurrender(true);
            SetClosing(true);
        }
        return true;
    }
    return CDialog::HandleCommand(message);
}

bool PDialog::HandleKeyboard(const Kalvex::CKeyboardMessage& message)
{
    // A key that presses the Cancel button with a modifier held (Command-period, Option-
    // Escape) acts as the button reads with it, also when typed before the timer's next
    // look at the modifiers, which would have left it Cancel and ended the session.
    ModsMonitor();
    if (!IsVisible() || !IsActive() || !IsAble())
        return CDialog::HandleKeyboard(message);
    // While an edit field has the focus, the OK key only takes the focus back to the dialog. It is
    // consumed here, so finishing an entry with Return does not also apply the session.
    if (message.IsOK() && IsEditFocus(Kalvex::CMessenger::Bullseye())) {
        if (CanBullseye() && !IsBullseye())
            BecomeBullseye(false);
        return true;
    }
    // The canvas sees only keys that the dialog and its controls left unhandled.
    if (CDialog::HandleKeyboard(message))
        return true;
    return CanvasHandleKeyboard(message);
}

int PDialog::HandleMouseUp(Kalvex::THandlerInfo& info)
{
    // The canvas is asked first so that it can end its own drag; 0 then reports the event as dealt
    // with, and the base class does not see it.
    if (CanvasProcessMouseUp())
        return 0;
    return CDialog::HandleMouseUp(info);
}

bool PDialog::HandleMenu(const Kalvex::CMenuMessage& message)
{
    const Kalvex::CItemID item = Kalvex::CItemID::FromValue(message.ID().GetValue());
    if (item.InRange(kZoomMenu_First, kZoomMenu_Last)) {
        UpdateZoomMenu(message);
        return true;
    }
    return CDialog::HandleMenu(message);
}

} // namespace Project

namespace Kalvex {

void CWindowBuilder<Project::PDialog>::Finish(CWindow& window, CExpressView& ev)
{
    // The base class finishes the window first. A dimension the layout leaves unset becomes 0: a
    // measured width of 900 without a height gives a minimum of 900 by 0.
    CWindowBuilder<CDialog>::Finish(window, ev);
    if (auto* dialog = dynamic_cast<Project::PDialog*>(&window)) {
        const CLumoMetrics& m = ev.Metrics();
        dialog->SetMinDimensions(
            CPointL(CLumoMetrics::IsSet(m.width) ? m.width : 0, CLumoMetrics::IsSet(m.height) ? m.height : 0));
    }
}

} // namespace Kalvex
