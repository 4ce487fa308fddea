#pragma once
// The dialog's zoom and progress strip: a zoom panel at the left and a native
// progress bar filling the rest, both made here with fixed ids and handed out to
// the owner. In a scroll bar's gap the zoom panel takes the bar's thickness.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CSystemProgress;
class CZoomPanel;
class CZoomProgressCombo;

extern const CObjID kZoomCombo_Zoom;
extern const CObjID kZoomCombo_Progress;

// Publishes kZoomCombo_DefaultWidth; unset sizes are the combo's defaults.
template <>
class CPaneBuilder<CZoomProgressCombo> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void SetGlobals(CExpressView& ev) override;
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CZoomProgressCombo : public CPane {
public:
    // From a layout: the pane's settings (always a target) and "in_scroll_gap".
    CZoomProgressCombo(CView& parent, CExpressView& layout);
    CZoomProgressCombo(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                       CObjID id, bool inScrollGap);
    ~CZoomProgressCombo() override;

    static CPaneBuilder<CZoomProgressCombo>* GetBuilder();

    CZoomPanel* GetZoomPanel() const;
    CSystemProgress* GetProgressBar() const;
    // The bounds; in the scroll gap one pixel wider on the left and lower at the bottom.
    virtual CRectL GetComboFrame() const;

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    CBrush GetEraser(CPointL* offset) const override;
    void Draw(const CViewState& s) override;

    bool InScrollGap() const { return inScrollGap_; }

    static int DefaultWidth(bool inScrollGap);
    static int DefaultHeight(bool inScrollGap);
    // The progress bar's part of the default width.
    static void SetDefaultWidth(int width);

private:
    void Construct();

    bool inScrollGap_ = false;
};

} // namespace Kalvex
