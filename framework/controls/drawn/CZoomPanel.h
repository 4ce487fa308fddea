#pragma once
// The zoom strip at the foot of a document pane: minus and plus icon buttons at
// the left, then a field showing the zoom as a percentage with a pop-down arrow
// that opens the zoom menu. It changes no zoom itself: the buttons send commands
// with fixed ids and the menu's items go to the supervisors; the owner sets the
// zoom back. In a scroll bar's gap it takes the bar's thickness.
#include "framework/controls/drawn/CIconButton.h"
#include "framework/foundation/CFlags.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CMenu;
class CZoomPanel;

extern const CObjID kZoomPanel_DecButton;
extern const CObjID kZoomPanel_IncButton;

// Publishes kZoomPanel_DefaultWidth; unset sizes are the panel's defaults.
template <>
class CPaneBuilder<CZoomPanel> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void SetGlobals(CExpressView& ev) override;
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CZoomPanel : public CPane {
public:
    enum : unsigned int { kPressed = 0x2, kRollover = 0x4 };

    // From a layout: the pane's settings and "in_scroll_gap".
    CZoomPanel(CView& parent, CExpressView& layout);
    CZoomPanel(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, bool inScrollGap);
    ~CZoomPanel() override;

    static CPaneBuilder<CZoomPanel>* GetBuilder();

    virtual CIconButton* GetIncButton() const;
    virtual CIconButton* GetDecButton() const;
    virtual CRectL GetZoomFrame() const { return GetBounds(); }
    virtual CRectL GetZoomRect() const;
    virtual CRectL GetPopupRect() const;
    virtual CRectL GetButtonsRect() const;
    virtual double GetZoom() const { return zoom_; }
    virtual void SetZoom(double zoom);
    virtual CMenu* GetZoomPopup() const { return popup_; }
    virtual void SetZoomPopup(CMenu* menu);
    virtual void SetInProgress(bool on) { inProgress_ = on; }
    virtual bool GetInProgress() { return inProgress_; }
    virtual void GetPopupState(CFlags<unsigned int>& state) const { state = popupState_; }
    // Only the pressed and rollover bits are taken.
    virtual void SetPopupState(CFlags<unsigned int> state, bool redraw);
    // Never shows a rollover of the pop-down part.
    virtual void HandlePopupRollover(const CMouseState& m);

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    CBrush GetEraser(CPointL* offset) const override;
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseMove(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseMoveContextual(const CMouseState& m) override { HandlePopupRollover(m); }
    void MouseLeave() override;
    void Click(const CMouseClick& c) override;

    // The text the field shows: the template with the percentage, one decimal at most.
    CString ZoomString() const;
    bool InScrollGap() const { return inScrollGap_; }

    static int DefaultWidth(bool inScrollGap);
    static int DefaultHeight(bool inScrollGap);
    static void SetDefaultWidth(int width);

private:
    void Construct();
    CRectL TextArea() const;
    void InvalidateZoomField();

    double zoom_ = 1.0;
    CString zoomText_;
    CMenu* popup_ = nullptr;
    CFlags<unsigned int> popupState_;
    bool inScrollGap_ = false;
    bool inProgress_ = false;
};

} // namespace Kalvex
