#pragma once
// The one way in which the core learns about the plug-in shell's running state:
// whether a filter object lives, the backing scale factor of the running
// editing dialog's window, and where failures that cannot be thrown are shown;
// and the way it asks the shell to scale the plane model.
// The shell installs its implementation for as long as its filter object
// lives; tests install their own.
#include <exception>
#include <optional>

namespace Tavolin {

class ShellAccess {
public:
    virtual ~ShellAccess() = default;

    // The running dialog window's backing scale factor; no value while no
    // dialog runs (the scripted replay, or before and after the dialog).
    virtual std::optional<float> GetDialogBackingScaleFactor() const = 0;

    // Scales every plane and the tick distances of every group by factor;
    // scaling by f and then by 1 / f restores the model.
    virtual void ScaleDataModel(double factor) = 0;

    // Shows or logs a failure that had to be caught where it happened.
    virtual void ReportException(std::exception_ptr error) noexcept = 0;

    // The installed access: null while no filter object lives.
    static ShellAccess* Get();
    // Not owned; null uninstalls. Returns the access that was installed before.
    static ShellAccess* Install(ShellAccess* access);
};

// The running dialog's backing scale factor; 1.0 without a filter object or
// without a running dialog.
float DialogBackingScaleFactor();

// Hands a caught failure to the installed shell, or to the standard error
// stream when none is installed. Never throws.
void ReportCaughtException(std::exception_ptr error) noexcept;

} // namespace Tavolin
