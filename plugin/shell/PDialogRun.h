#pragma once
// What the filter object's run-dialog step asks of the main dialog, in the order it
// asks: the main dialog answers through an adapter, and tests through a small
// stand-in dialog. The step makes one per run through the installed factory.
#include <functional>
#include <memory>

#include "framework/foundation/CMessenger.h"

namespace Kalvex {
class CSystemProgress;
class CWindow;
class CWindowState;
} // namespace Kalvex

namespace Project {

class PDialog;
class PFilter;

class PDialogRun {
public:
    virtual ~PDialogRun();

    virtual void SetWindowState(const Kalvex::CWindowState& state) = 0;
    virtual void GetWindowState(Kalvex::CWindowState& state) = 0;
    // Builds and opens the window from the layout resource.
    virtual void OpenFromResourceName(const char* name) = 0;
    virtual void ConfirmOnScreen(bool) = 0;
    // The keyboard focus, when the dialog can take it and does not hold it.
    virtual void TakeFocus() = 0;
    virtual void InvalidateAll() = 0;
    // Shows the window, drawn, once its image is loaded (a stand-in shows at once).
    virtual void Reveal() {}
    // The modal run; returns once the dialog has closed.
    virtual void Run() = 0;
    // True when the last OK applied the edit.
    virtual bool GetOKResult() const = 0;

    virtual float GetBackingScaleFactor() const = 0;
    virtual Kalvex::CSystemProgress* GetProgressBar() const { return nullptr; }
    virtual Kalvex::COSWindow GetOSWindow() const { return nullptr; }
    // The dialog as a window and as the main dialog (null for a stand-in).
    virtual Kalvex::CWindow* Window() = 0;
    virtual PDialog* Dialog() { return nullptr; }
};

// Makes the dialog of one run with the filter object as its executable.
using PDialogFactory = std::function<std::unique_ptr<PDialogRun>(PFilter& filter)>;

} // namespace Project
