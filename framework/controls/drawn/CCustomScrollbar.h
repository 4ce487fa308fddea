#pragma once
// The scroll bar the framework draws itself: a pane with the scroll-bar model,
// four integer boxes (track, thumb and two arrows) from the model and the style, a
// hit test from points to parts, and rollover and pressed parts for the look.

#include "framework/controls/drawn/CScrollbarControl.h"
#include "framework/controls/drawn/ScrollbarGeometry.h"
#include "framework/controls/drawn/SliderGeometry.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CCustomScrollbar;

// An unset width or height comes from "scrollbar_style" and "slider_orientation":
// thickness by 64 along the bar, thickness by thickness when automatic.
template <>
class CPaneBuilder<CCustomScrollbar> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CCustomScrollbar : public CPane, public CScrollbarControl {
public:
    // From a layout: the model's numbers and increments, "scrollbar_style" and
    // "slider_orientation"; whole values.
    CCustomScrollbar(CView& parent, CExpressView& layout);
    // Button increment 1, page increment 10; automatic orientation is vertical exactly
    // when the frame is taller than wide.
    CCustomScrollbar(CView& super, const CRectL& frame, CFlags<unsigned int> viewOptions, CFlags<unsigned int> bindings,
                     CObjID id, EScrollbarStyle style, ESliderOrient orientation, CNumber value, CNumber minimum,
                     CNumber maximum, CNumber page, bool wholeValues);
    ~CCustomScrollbar() override;

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    void SetCursor(const CMouseState& m) override;
    void SetContextualCursor(const CMouseState& m) override;
    // A tracker follows the click while the range is valid and the pane active and able.
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }
    static CPaneBuilder<CCustomScrollbar>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    virtual bool IsHorizontal() const { return !vertical_; }
    virtual bool IsVertical() const { return vertical_; }
    virtual bool HasValidRange() const;
    // Stores and checks the four; a change redraws a visible bar. No message.
    void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) override;
    // The thumb's offset from the track's start when the bar shows the value.
    virtual int ValueToPosition(CNumber value) const;
    virtual CNumber PositionToValue(int position) const;
    virtual void CalcBoxes(CNumber value, CNumber minimum, CNumber maximum, CNumber page, CRectL* track, CRectL* thumb,
                           CRectL* decArrow, CRectL* incArrow) const;
    virtual void GetBoxes(CRectL* track, CRectL* thumb, CRectL* decArrow, CRectL* incArrow) const;
    virtual void GetPartBounds(EScrollbarPart part, CRectL& rect, bool toThumbCentre) const;
    virtual void SetRolloverPart(EScrollbarPart part, bool update);
    virtual void SetPressedPart(EScrollbarPart part, bool update);
    virtual void SetPartState(EScrollbarPart rollover, EScrollbarPart pressed, bool update);
    // Pins and stores the value without SetParameters or a message; redraws the track
    // when it moved.
    virtual void SetScrollbarState(CNumber value, EScrollbarPart rollover, EScrollbarPart pressed, bool update);
    virtual void RedrawPart(EScrollbarPart part, bool update);
    virtual EScrollbarPart PointToPart(const CPointL& point) const;
    CRectL PartBounds(EScrollbarPart part, bool toThumbCentre) const;

    EScrollbarStyle GetStyle() const { return style_; }
    EScrollbarPart GetRolloverPart() const { return rollover_; }
    EScrollbarPart GetPressedPart() const { return pressed_; }
    bool WholeValues() const { return wholeValues_; }

    // The style table; the default style measures as the native bar.
    static int DefaultThickness(EScrollbarStyle style);
    static int DefaultLength(EScrollbarStyle style);
    static int DefaultOverlap(EScrollbarStyle style);

private:
    void Construct(const CRectL& frame, ESliderOrient orientation);
    void TrackRollover(const CMouseState& m);
    // Changes the parts; answers whether either changed.
    bool ChangeParts(EScrollbarPart rollover, EScrollbarPart pressed);
    void FinishUpdate(bool changed, bool update);

    EScrollbarStyle style_;
    EScrollbarPart rollover_ = kScrollbarPart_None;
    EScrollbarPart pressed_ = kScrollbarPart_None;
    bool wholeValues_;
    bool vertical_ = false;
};

} // namespace Kalvex
