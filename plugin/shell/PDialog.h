#pragma once
// The modal editing dialog: a framework dialog filled from the layout "PDialog.lumo".
// It ties the layout's panes together (canvas, zoom and progress strip, OK and
// Cancel), carries out OK, Cancel and Reset, keeps the zoom panel in step with the
// canvas, retitles Cancel as the modifiers change and hands unconsumed keys and the
// end of drags to the canvas. It keeps no pointers to its panes: each is looked up by
// id when needed, so a layout without one only loses what needs it.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CDialog.h"
#include "framework/ui/CTimer.h"

namespace Tavolin {
class KalvexFrameworkView;
}

namespace Kalvex {
class CZoomProgressCombo;
class CZoomPanel;
class CSystemProgress;
class CValueMessage;
} // namespace Kalvex

namespace Tavolin {
class Document;
}

namespace Kalvex {
class CPushButton;
}

namespace Project {
class PDialog;
class PZoomMenu;
} // namespace Project

namespace Kalvex {

// The layout names a "PDialog" window, but only code makes one: Build makes nothing,
// and Finish gives the dialog it was handed the layout's measured size as its minimum.
template <>
class CWindowBuilder<Project::PDialog> : public CWindowBuilder<CDialog> {
public:
    using CWindowBuilder<CDialog>::CWindowBuilder;
    void SetGlobals(CExpressView&) override {}
    CWindow* Build(CExecutable*, CExpressView&) override { return nullptr; }
    void Finish(CWindow& window, CExpressView& ev) override;
};

} // namespace Kalvex

namespace Project {

extern const Kalvex::CObjID kDialog_Project;
extern const Kalvex::CObjID kDialog_CanvasView;
extern const Kalvex::CObjID kDialog_ZoomCombo;
extern const Kalvex::CObjID kDialog_OKButton;
extern const Kalvex::CObjID kDialog_CancelButton;
extern const Kalvex::CObjID kDialog_PreviewScroller;
extern const Kalvex::CObjID kDialog_PreviewPane;
extern const Kalvex::CObjID kDialog_Setting1;
extern const Kalvex::CObjID kDialog_Setting2;
extern const Kalvex::CObjID kDialog_Setting3;

// What the dialog needs of the invocation that runs it: the document, saving, the
// applied flag, the preferences' settings, reading the host image again, and the
// backing scale the planes are kept at.
class PDialogInvocation {
public:
    virtual ~PDialogInvocation() = default;
    virtual Tavolin::Document* GetDocument() = 0;
    virtual void SaveImage() = 0;
    virtual void SetApplied() = 0;
    virtual void ClearPreferences() = 0;
    virtual void LoadHostImage() = 0;
    // Tells the user what reading the stored planes found (a result of DocumentFromStream).
    virtual void ReportPlanesResult(int result) = 0;
    virtual double BackingScaleFactor() = 0;
    virtual void ScaleDataModel(double factor) = 0;
};

class PDialog : public Kalvex::CDialog {
public:
    // Window features: move, size, size box, live resize, target and bullseye.
    static constexpr unsigned int kFeatures = 414;
    // The modifier timer's interval.
    static constexpr double kModsInterval = 1.0 / 15.0;

    explicit PDialog(Kalvex::CExecutable* owner);
    ~PDialog() override;
    static Kalvex::CWindowBuilder<PDialog>* GetBuilder();

    void InitializeView() override;
    // Opening leaves the window hidden until Reveal, so that it first shows
    // with the loaded image drawn rather than empty while the image is read.
    void OpenDisplay() override;
    // Shows, activates and focuses the window as opening does; it shows drawn.
    void Reveal();
    Kalvex::CView* InitTabStop() override { return this; }
    Kalvex::CPointL GetMinSize() const override { return minSize_; }
    bool HandleKeyboard(const Kalvex::CKeyboardMessage& message) override;
    bool HandleCommand(const Kalvex::CCommandMessage& message) override;
    int HandleMouseUp(Kalvex::THandlerInfo& info) override;
    bool HandleMenu(const Kalvex::CMenuMessage& message) override;
    virtual void SetMinDimensions(const Kalvex::CPointL& size) { minSize_ = size; }
    bool HandleValue(const Kalvex::CValueMessage&) override { return false; }

    // Panes by id; null when absent or of another kind.
    Tavolin::KalvexFrameworkView* GetCanvasView() const;
    Kalvex::CZoomProgressCombo* GetZoomCombo() const;
    Kalvex::CZoomPanel* GetZoomPanel() const;
    Kalvex::CSystemProgress* GetProgressBar() const;
    PZoomMenu* GetZoomMenu() const { return zoomMenu_; }

    void IncZoom();
    void DecZoom();
    void FitInView();
    void FitOnScreen(bool enlarge);
    void ActualPixels();
    void HandleZoomMenu(Kalvex::CItemID item);
    void UpdateZoomPanel(bool = false);
    void UpdateControls(bool redraw);
    void UpdateZoomMenu(const Kalvex::CMenuMessage& message);
    void UpdateTitle() {}

    // False (dialog left open) when there is nothing to apply.
    bool DoOK();
    bool DoCancel();
    void DoReset();
    void DoDefault() {}
    void DimOKCancel(bool dim);

    // The outcome of the last OK or Cancel: true when applied.
    bool GetOKResult() const { return okResult_; }
    bool IsResetMode() const { return resetMode_; }
    bool IsDefaultMode() const { return defaultMode_; }

    // The invocation OK and Reset work on; null: nothing to apply or reload.
    static void SetInvocation(PDialogInvocation* invocation);
    static PDialogInvocation* GetInvocation();

    // Reads the live modifiers and retitles Cancel when the modes change.
    void ModsMonitor();
    static void ModsMonitorProc(Kalvex::CTimer& timer, const Kalvex::CSystemTime& now,
                                const Kalvex::CSystemTime& elapsed, void* data);

private:
    Kalvex::CPushButton* FindCancelButton() const;
    Kalvex::CSystemProgress* FindProgressBar() const;
    void AttachZoomPopup(Kalvex::CZoomPanel& panel);
    bool IsZoomPanelInc(unsigned int id) const;
    bool IsZoomPanelDec(unsigned int id) const;
    static bool IsEditFocus(Kalvex::CMessenger* focus);
    // The canvas operations; each does nothing without a canvas pane.
    bool HasCanvas() const { return GetCanvasView() != nullptr; }
    void CanvasIncZoom();
    void CanvasDecZoom();
    void CanvasSetZoom(double zoom);
    void CanvasFitInView(bool force);
    bool CanvasHandleKeyboard(const Kalvex::CKeyboardMessage& message);
    bool CanvasProcessMouseUp();

    // Gives the window the bounds of the monitor it overlaps most, inset by 2.
    void PlaceOnScreen();

    PZoomMenu* zoomMenu_ = nullptr;
    Kalvex::CTimer modsTimer_;
    Kalvex::CPointL minSize_;
    bool resetMode_ = false;
    bool defaultMode_ = false;
    bool okResult_ = false;
    bool revealed_ = false;
};

} // namespace Project
