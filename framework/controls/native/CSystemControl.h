#pragma once
// A pane that hosts one native control view, its partner. The pane owns geometry,
// visibility, ability, activation, font and title and pushes every change to the
// partner; the partner only draws and edits, and reports back through its back
// pointer, inside one catch ladder. Without a partner it is an empty pane.

#include <functional>

#include "framework/drawing/CFont.h"
#include "framework/foundation/CString.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"
#include "framework/ui/CProcess.h"
#include "platform/system/Geometry.h"

namespace Native {
class ControlView;
class GraphicsContext;
struct Event;
} // namespace Native

namespace Kalvex {

class CSystemControl;

// What a partner reports through HandleAction; 3: the native control fired its action.
enum ETrackAction { kTrackAction_None = 0, kTrackAction_Action = 3 };
struct TTrackData {
    int value = 0;
};

class CSystemControl;

// Measures as a pane; builds with no outset.
template <>
class CPaneBuilder<CSystemControl> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CSystemControl : public CPane {
public:
    // From a layout: frame, options, binding, id and "control_font".
    CSystemControl(CView& parent, CExpressView& layout, const CRectL& outset);
    CSystemControl(CView& parent, CExpressView& layout, const CRectL& frame, const CRectL& outset,
                   CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, const CFont& font);
    static CPaneBuilder<CSystemControl>* GetBuilder();
    // The frame is grown by the outset (left and top minus, right and bottom plus).
    CSystemControl(CView& parent, const CRectL& frame, const CRectL& outset, CFlags<unsigned int> options,
                   CFlags<unsigned int> binding, CObjID id, const CFont& font);
    ~CSystemControl() override;

    void ScaleFactorChanged(double oldFactor, double newFactor) override;
    void AdjustView(const CRectL& delta) override;
    void GetEnclosureView(CRectL& r) const override;
    void InvalidateContent() override;
    void InvalidateContent(const CRegion& r) override;
    void UpdateContent() override;
    void Draw(const CViewState& s) override;
    void SetCursor(const CMouseState& m) override;
    void Click(const CMouseClick&) override {}
    void FixupSystemControls() override {}
    void DoShow() override;
    void DoHide() override;
    void DoEnable() override;
    void DoDisable() override;
    void DoActivate() override;
    void DoDeactivate() override;
    void DestructPane() override;

    virtual void SetFont(const CFont& font);
    virtual void SetTitle(const CString& title);
    // Extra space between the outset rectangle and the native view; none here.
    virtual void InsetToControl(CRectL& inset) const;
    // Clips a partner's drawing to the pane's visible part; partners call it first.
    virtual void ClipContextToVisible(Native::GraphicsContext* context);
    virtual void ClickControl(const CMouseClick& c);
    virtual void TrackControl(const CMouseClick&, void*) {}
    virtual void HandleAction(ETrackAction, TTrackData&, void*, short) {}

// clang-format off
#define KALVEX_CONTROL_HANDLERS(X)                                                                             \
  X(HandleControlHit) X(HandleControlSimulateHit) X(HandleControlHitTest)                                      \
  X(HandleControlApplyBackground) X(HandleControlApplyTextColor) X(HandleControlSetFocusPart)                 \
  X(HandleControlGetFocusPart) X(HandleControlActivate) X(HandleControlDeactivate) X(HandleControlSetCursor) \
  X(HandleControlContextualMenuClick) X(HandleControlClick) X(HandleControlTrack)                            \
  X(HandleControlGetScrollToHereStartPoint) X(HandleControlGetIndicatorDragConstraint)                        \
  X(HandleControlIndicatorMoved) X(HandleControlGhostingFinished) X(HandleControlGetActionProcPart)
// clang-format on
#define KALVEX_DECLARE_HANDLER(name) virtual int name(THandlerInfo& info);
    KALVEX_CONTROL_HANDLERS(KALVEX_DECLARE_HANDLER)
#undef KALVEX_DECLARE_HANDLER
    // Applies the eraser, answers the default and resets the window port's draw state.
    virtual int HandleControlDraw(THandlerInfo& info);
    virtual int HandleDefaultControlEvent(THandlerInfo&)
    {
        return CProcess::kEventNotHandled;
    }

    CString Title() const;
    void GetTitle(CString& title) const;
    const CFont& GetFont() const
    {
        return font_;
    }
    const CRectL& GetOutset() const
    {
        return outset_;
    }
    Native::ControlView* GetPartner() const
    {
        return partner_;
    }
    // The control rectangle in the window's content view, never of negative size.
    CRectL ControlRect() const;
    static Native::Rect ToNativeRect(const CRectL& r);

protected:
    // For a subclass's Construct(), right after it made its partner; the pane owns it.
    void SetPartner(Native::ControlView* partner)
    {
        partner_ = partner;
    }
    void InitializeControl();

private:
    Native::ControlView* partner_ = nullptr;
    CRectL outset_;
    CFont font_;
    CString title_;
};

// Runs a partner's call into the framework: open tips go first, and whatever it
// throws is reported and ends there, so nothing leaves the partner.
bool PartnerCall(const std::function<void()>& call);

} // namespace Kalvex
