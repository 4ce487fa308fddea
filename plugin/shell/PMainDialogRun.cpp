/*
 * Ties the filter object to the main dialog for one run. One object answers the dialog's requests
 * by calling the filter; the other owns it together with the dialog and passes the run step's
 * calls on. While a run lives, its invocation is the one registered with PDialog, and the previous
 * one returns when it ends. The filter is held by reference, so it must outlive the run.
 */
#include "plugin/shell/PMainDialogRun.h"

#include "core/exchange/HostPixels.h"
#include "plugin/shell/PDialog.h"
#include "plugin/shell/PFilter.h"

namespace Project {

namespace {

class FilterInvocation : public PDialogInvocation {
public:
    explicit FilterInvocation(PFilter& filter) : filter_(filter) {}
    Tavolin::Document* GetDocument() override { return &filter_.GetDocument(); }
    void SaveImage() override { filter_.SaveImage(); }
    void SetApplied() override { filter_.SetApplied(true); }
    void ClearPreferences() override { filter_.ClearPreferences(); }
    // Reads the host's pixels alone. The filter's own LoadImage would also read the clipboard, the
    // selection and the stored planes again.
    void LoadHostImage() override { Tavolin::DoLoadImage(filter_.GetDocument()); }
    void ReportPlanesResult(int result) override { filter_.ReportPlanesResult(result); }
    double BackingScaleFactor() override { return filter_.DialogScaleFactor(); }
    void ScaleDataModel(double factor) override { filter_.ScaleDataModel(factor); }

private:
    PFilter& filter_;
};

class MainDialogRun : public PDialogRun {
public:
    // Members initialise in declaration order, so the dialog is built while the previous
    // invocation is still registered. If that throws, there is no registration to undo.
    explicit MainDialogRun(PFilter& filter) : invocation_(filter), previous_(PDialog::GetInvocation()), dialog_(&filter)
    {
        PDialog::SetInvocation(&invocation_);
    }
    // Runs that overlap must end in reverse order, or an invocation already destroyed would be
    // registered again.
    ~MainDialogRun() override { PDialog::SetInvocation(previous_); }

    void SetWindowState(const Kalvex::CWindowState& state) override { dialog_.SetWindowState(state); }
    void GetWindowState(Kalvex::CWindowState& state) override { dialog_.GetWindowState(state); }
    void OpenFromResourceName(const char* name) override { dialog_.OpenFromResourceName(name); }
    void ConfirmOnScreen(bool resize) override { dialog_.ConfirmOnScreen(resize); }
    void TakeFocus() override
    {
        if (dialog_.CanBullseye() && !dialog_.IsBullseye())
            dialog_.BecomeBullseye(false);
    }
    void InvalidateAll() override { dialog_.InvalidateAll(); }
    void Reveal() override { dialog_.Reveal(); }
    void Run() override { dialog_.Run(); }
    bool GetOKResult() const override { return dialog_.GetOKResult(); }
    float GetBackingScaleFactor() const override { return dialog_.GetBackingScaleFactor(); }
    Kalvex::CSystemProgress* GetProgressBar() const override { return dialog_.GetProgressBar(); }
    Kalvex::COSWindow GetOSWindow() const override { return dialog_.GetOSWindow(); }
    Kalvex::CWindow* Window() override { return &dialog_; }
    PDialog* Dialog() override { return &dialog_; }

private:
    FilterInvocation invocation_;
    PDialogInvocation* previous_;
    PDialog dialog_;
};

} // namespace

std::unique_ptr<PDialogRun> MakeMainDialogRun(PFilter& filter)
{
    return std::make_unique<MainDialogRun>(filter);
}

} // namespace Project
