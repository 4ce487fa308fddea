#pragma once
// A scale pane whose zoom moves along a fixed ladder of steps within limits taken
// from the content's size: Command-click zooms in or to a dragged marquee,
// Option-click zooms out, the space bar pans, the wheel zooms with Option (or
// always, when the host prefers it). The preview coordinates are the content at the
// current zoom but never larger than the base, for subclasses that render at most
// at 100 % and stretch.
#include <functional>

#include "framework/drawing/CRegion.h"
#include "framework/foundation/CSystemTime.h"
#include "framework/ui/CScalePane.h"
#include "framework/ui/CTracker.h"

namespace Kalvex {

class CSystemPort;
class CZoomPane;

template <>
class CPaneBuilder<CZoomPane> : public CPaneBuilder<CScalePane> {
public:
    using CPaneBuilder<CScalePane>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

// The tracker of one Command-drag: keeps the dragged rectangle and draws it as
// marching ants over the view until the button goes up.
class CZoomTracker : public CTracker {
public:
    CZoomTracker(CView& view, CFlags<unsigned int> options);
    CZoomTracker(CView& view, CFlags<unsigned int> options, const CPointL& start);
    ~CZoomTracker() override;

    virtual void GetZoomRect(CRectL& r);
    virtual void DrawMarquee(const CRectD& r, const CRegion& clip);

    void OffsetLocalCoordinates(double dx, double dy) override;
    void DrawView(const CViewState& s) override;
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    bool TrackIdle(const CSystemTime& now) override;
    void TrackEnd(bool cancelled) override;

    const CRectD& GetDrawnRect() const { return drawn_; }
    int GetPhase() const { return phase_; }

private:
    // Repaints the view over the area, which draws the current marquee with it.
    void Repaint(CRegion& area);

    CRectD zoom_;
    CRectD drawn_;
    CSystemTime lastStep_;
    int phase_ = 0;
};

class CZoomPane : public CScalePane {
public:
    CZoomPane(CView& parent, CExpressView& layout);
    CZoomPane(CView& parent, CExpressView& layout, int width, int height, const CPointD& resolution, double zoom,
              double zoomMin, double zoomMax);
    CZoomPane(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
              CFlags<unsigned int> binding, int width, int height, CObjID id, double zoom, double zoomMin,
              double zoomMax);
    CZoomPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, int width,
              int height, CObjID id, const CPointD& resolution, double zoom, double zoomMin, double zoomMax);
    ~CZoomPane() override;
    static CPaneBuilder<CZoomPane>* GetBuilder();

    virtual void SetZoom(double zoom, const CPointD* anchor);
    virtual void IncZoom(const CPointD* anchor);
    virtual void DecZoom(const CPointD* anchor);
    virtual void BoundsZoom(const CRectL& r, bool notAbove100);
    virtual double NextIncZoom(double z) const;
    virtual double NextDecZoom(double z) const;
    virtual double GetFitZoom();
    virtual void FitZoom();
    virtual void FitIfBigger();
    virtual void SetPrintSize(bool on);
    virtual void SetActualPixels();
    virtual void UpdateZoom();
    virtual void ZoomChanged() {}
    virtual bool NeedsBackgroundErase() const { return true; }
    virtual void ZoomClick(const CMouseClick& c, bool out);
    virtual void PanClick(const CMouseClick& c);
    virtual void DefaultClick(const CMouseClick&) {}

    void DrawBounds(const CViewState& s) override;
    void DrawBackground(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseLeave() override;
    void SetCursor(const CMouseState& m) override;
    void SetContextualCursor(const CMouseState& m) override;
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick&) override {}
    bool HandleMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int delta) override;
    void ScaleToFitInView(bool keepActualSize) override;
    void PostSetScale() override;

    double GetZoom() const { return zoom_; }
    double GetZoomMin() const { return zoomMin_; }
    double GetZoomMax() const { return zoomMax_; }
    double GetCurrentMin() const { return currentMin_; }
    double GetCurrentMax() const { return currentMax_; }
    bool IsPrintSize() const { return printSize_; }
    bool IsIgnoringSpacebar() const { return ignoringSpacebar_; }
    const CRectL& GetPreviewBounds() const { return preview_; }

    void PreviewToLocal(CPointL& p, double (*roundFn)(double)) const;
    void PreviewToLocal(CPointD& p) const;
    void PreviewToLocal(CRectL& r, double (*roundFn)(double)) const;
    void PreviewToLocal(CRectD& r) const;
    void PreviewToLocal(CRegion& r, double (*roundFn)(double)) const;
    void LocalToPreview(CPointL& p, double (*roundFn)(double)) const;
    void LocalToPreview(CPointD& p) const;
    void LocalToPreview(CRectL& r, double (*roundFn)(double)) const;
    void LocalToPreview(CRectD& r) const;
    void LocalToPreview(CRegion& r, double (*roundFn)(double)) const;
    void PreviewFit(const CRectL& local, CRectL& preview, CRectL& covered) const;
    void CalculatePreviewBounds();
    void FixedCopy(const CSystemPort& source, const CRectL& from, const CRectL& to);

    // Whether the host plug-in process prefers wheel zoom; false in any other process.
    static bool GetPrefsZoomWithScrollWheelFromPlugin();
    // The plug-in shell answers the question above; unset means false.
    static void SetWheelZoomHook(std::function<bool()> hook);

private:
    void InitZoom(double zoom, double zoomMin, double zoomMax);
    // Whether a space-bar click or cursor pans rather than going to a focused button.
    bool SpacebarPans() const;

    CRectL preview_;
    double zoom_ = 1.0;
    double zoomMin_ = 0.0625;
    double zoomMax_ = 16.0;
    double currentMin_ = 0.0625;
    double currentMax_ = 16.0;
    bool printSize_ = false;
    bool ignoringSpacebar_ = false;
};

} // namespace Kalvex
