#pragma once
// The scroll bar of the default look: a native control pane over the platform scroll
// bar, which gives only geometry and hit testing; the partner paints slot and knob
// in theme colours and runs the bar's own page, knob and arrow gestures, each change
// stored in the scroll-bar model and reported up the supervisor chain.
#include "framework/controls/drawn/CScrollbarControl.h"
#include "framework/controls/drawn/SliderGeometry.h"
#include "framework/controls/native/CSystemControl.h"

namespace Kalvex {

class CScrollBar;

// An unset width or height from "slider_orientation": thickness by 64 along the bar,
// thickness by thickness when automatic.
template <>
class CPaneBuilder<CScrollBar> : public CPaneBuilder<CSystemControl> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CSystemControl>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CScrollBar : public CSystemControl, public CScrollbarControl {
public:
    // From a layout: value, limits, "scroll_page", the increments, the frame and
    // "slider_orientation".
    CScrollBar(CView& parent, CExpressView& layout);
    // In the superview's control font; button increment 1, page increment 10.
    CScrollBar(CView& super, const CRectL& frame, CFlags<unsigned int> viewOptions, CFlags<unsigned int> bindings,
               CObjID id, ESliderOrient orientation, CNumber value, CNumber minimum, CNumber maximum, CNumber page);
    ~CScrollBar() override;
    static CPaneBuilder<CScrollBar>* GetBuilder();

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;
    void DoEnable() override;
    void DoActivate() override;
    void ClickControl(const CMouseClick& c) override;
    void HandleAction(ETrackAction action, TTrackData& data, void* values, short part) override;

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Nothing happens when all four are already stored; else the partner shows them.
    void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) override;

    bool IsVertical() const { return vertical_; }
    // Stores a value made by a gesture without presenting it again.
    void StoreValue(CNumber value) { value_ = value; }
    // Sends a gesture's value message with the dispatched event's modifiers and time.
    void Report(int reason, CNumber value, CNumber oldValue, CNumber startValue);

    static int ValueToScroll(double value, double minimum, double maximum);
    static double ScrollToValue(double position, double minimum, double maximum);
    static int ScrollMax(double minimum, double maximum);
    static int ScrollPage(double page, double minimum, double maximum);
    static int DefaultThickness();
    static int DefaultLength() { return 64; }
    static int DefaultOverlap();

private:
    void Construct(const CRectL& frame, ESliderOrient orientation);
    // Knob position, proportion and ability from the model.
    void Present();
    void SetPartnerEnabled(bool able);

    bool vertical_ = false;
};

} // namespace Kalvex
