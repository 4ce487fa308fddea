// The dialog's reach into the panes of its layout: the canvas, the zoom and progress
// strip and the focus kinds that keep Return from pressing OK.
#include "framework/controls/drawn/CIconButton.h"
#include "framework/controls/drawn/CSystemProgress.h"
#include "framework/controls/drawn/CZoomPanel.h"
#include "framework/controls/drawn/CZoomProgressCombo.h"
#include "framework/controls/native/CEditString.h"
#include "framework/controls/native/CRadioPopup.h"
#include "plugin/adapters/KalvexFrameworkView.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PMenus.h"

namespace Project {

namespace {

// The canvas's zoom operations need its layered view, which it makes when it starts.
Tavolin::KalvexFrameworkView* Zoomable(Tavolin::KalvexFrameworkView* canvas)
{
    // One null answer covers both a missing canvas and one without its layered view, so the zoom
    // methods below need a single test and do nothing in either case.
    return canvas && canvas->GetLayeredView() ? canvas : nullptr;
}

} // namespace

Tavolin::KalvexFrameworkView* PDialog::GetCanvasView() const
{
    // The cast gives null when the pane found is of another class, so callers test the result
    // before each use.
    return dynamic_cast<Tavolin::KalvexFrameworkView*>(FindChildPane(kDialog_CanvasView, true));
}

Kalvex::CZoomProgressCombo* PDialog::GetZoomCombo() const
{
    return dynamic_cast<Kalvex::CZoomProgressCombo*>(FindChildPane(kDialog_ZoomCombo, true));
}

Kalvex::CZoomPanel* PDialog::GetZoomPanel() const
{
    Kalvex::CZoomProgressCombo* combo = GetZoomCombo();
    return combo ? combo->GetZoomPanel() : nullptr;
}

Kalvex::CSystemProgress* PDialog::FindProgressBar() const
{
    Kalvex::CZoomProgressCombo* combo = GetZoomCombo();
    return combo ? combo->GetProgressBar() : nullptr;
}

void PDialog::AttachZoomPopup(Kalvex::CZoomPanel& panel)
{
    panel.SetZoomPopup(zoomMenu_);
}

bool PDialog::IsZoomPanelInc(unsigned int id) const
{
    return id == Kalvex::kZoomPanel_IncButton.GetValue();
}

bool PDialog::IsZoomPanelDec(unsigned int id) const
{
    return id == Kalvex::kZoomPanel_DecButton.GetValue();
}

bool PDialog::IsEditFocus(Kalvex::CMessenger* focus)
{
    // A null focus fails both casts and counts as no edit focus; classes derived from either
    // control match too.
    return dynamic_cast<Kalvex::CEditString*>(focus) != nullptr || dynamic_cast<Kalvex::CRadioPopup*>(focus) != nullptr;
}

// Copies the canvas's zoom state to the strip and changes nothing on the canvas. The bool argument
// is ignored, and nothing is touched unless both the layered view and the panel exist.
void PDialog::UpdateZoomPanel(bool)
{
    Kalvex::CZoomPanel* panel = GetZoomPanel();
    Tavolin::KalvexFrameworkView* canvas = GetCanvasView();
    if (!canvas || !canvas->GetLayeredView())
        return;
    if (!panel)
        return;
    const double zoom = canvas->GetZoom();
    // The limits are compared strictly and by x alone: with a zoom of 4 and a maximum of 4, 4 > 4
    // is false and the button is disabled. Either button may be absent without stopping the rest.
    if (Kalvex::CIconButton* inc = panel->GetIncButton())
        inc->SetAble(canvas->ZoomMax().x > zoom);
    if (Kalvex::CIconButton* dec = panel->GetDecButton())
        dec->SetAble(zoom > canvas->ZoomMin().x);
    panel->SetZoom(zoom);
}

void PDialog::CanvasIncZoom()
{
    if (Tavolin::KalvexFrameworkView* canvas = Zoomable(GetCanvasView()))
        canvas->IncZoom();
}

void PDialog::CanvasDecZoom()
{
    if (Tavolin::KalvexFrameworkView* canvas = Zoomable(GetCanvasView()))
        canvas->DecZoom();
}

// The factor is passed on as given; this method applies no limits of its own.
void PDialog::CanvasSetZoom(double zoom)
{
    if (Tavolin::KalvexFrameworkView* canvas = Zoomable(GetCanvasView()))
        canvas->SetZoom(zoom);
}

void PDialog::CanvasFitInView(bool force)
{
    if (Tavolin::KalvexFrameworkView* canvas = Zoomable(GetCanvasView()))
        canvas->FitInView(force);
}

bool PDialog::CanvasHandleKeyboard(const Kalvex::CKeyboardMessage& message)
{
    // Input needs just the canvas, not its layered view, so Zoomable is not used here. False means
    // that there is no canvas or that it did not take the message.
    Tavolin::KalvexFrameworkView* canvas = GetCanvasView();
    return canvas && canvas->HandleKeyboard(message);
}

bool PDialog::CanvasProcessMouseUp()
{
    Tavolin::KalvexFrameworkView* canvas = GetCanvasView();
    return canvas && canvas->ProcessMouseUp();
}

} // namespace Project
