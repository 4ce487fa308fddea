// The dialog's reach into the panes of its layout: the canvas, the zoom and progress
// strip and the focus kinds that keep Return from pressing OK.
#include "framework/controls/native/CEditString.h"
#include "plugin/shell/PDialog.h"

namespace Project {

Tavolin::KalvexFrameworkView* PDialog::GetCanvasView() const
{
    return nullptr;
}

Kalvex::CZoomProgressCombo* PDialog::GetZoomCombo() const
{
    return nullptr;
}

Kalvex::CZoomPanel* PDialog::GetZoomPanel() const
{
    return nullptr;
}

Kalvex::CSystemProgress* PDialog::FindProgressBar() const
{
    return nullptr;
}

void PDialog::AttachZoomPopup(Kalvex::CZoomPanel&) {}

bool PDialog::IsZoomPanelInc(unsigned int) const
{
    return false;
}

bool PDialog::IsZoomPanelDec(unsigned int) const
{
    return false;
}

bool PDialog::IsEditFocus(Kalvex::CMessenger* focus)
{
    return dynamic_cast<Kalvex::CEditString*>(focus) != nullptr;
}

void PDialog::UpdateZoomPanel(bool) {}

void PDialog::CanvasIncZoom() {}
void PDialog::CanvasDecZoom() {}
void PDialog::CanvasSetZoom(double) {}
void PDialog::CanvasFitInView(bool) {}

bool PDialog::CanvasHandleKeyboard(const Kalvex::CKeyboardMessage&)
{
    return false;
}

bool PDialog::CanvasProcessMouseUp()
{
    return false;
}

} // namespace Project
