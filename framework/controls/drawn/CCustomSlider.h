#pragma once
// The abstract slider the framework draws itself: value and position mapping, hit
// tests, the double-click default, the arrow keys and rollover. A subclass gives the
// track and indicator shapes and paints them.

#include "framework/controls/drawn/CSliderControl.h"
#include "framework/controls/drawn/SliderDrag.h"
#include "framework/controls/drawn/SliderGeometry.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CKeyboardMessage;
class CCustomSlider;

// The class is abstract: measures as a pane and builds nothing.
template <>
class CPaneBuilder<CCustomSlider> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    CView* Build(CView&, CExpressView&) override { return nullptr; }
};

class CCustomSlider : public CPane, public CSliderControl {
public:
    enum : unsigned int { kState_InTrack = 1, kState_Pressed = 2, kState_Rollover = 4, kState_Tracking = 8 };
    // Rewrites the offset (flag false, after value to position) or the value (flag true,
    // after position to value); span is last minus first position.
    using MapProc = void (*)(int& offset, CNumber& value, bool toValue, const CSliderControl& slider, int span,
                             void* data);
    using MultiClickProc = void (*)(const CMouseClick& click, unsigned int count, CCustomSlider& slider, void* data);

    CCustomSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                  CObjID id, EControlSize size, EControlOrient orientation, CNumber value, CNumber minimum,
                  CNumber maximum);
    // From a layout: the three numbers, "control_size", "control_orient" and the
    // double-click default "slider_default" when present. The numbers are not checked.
    CCustomSlider(CView& parent, CExpressView& layout);
    ~CCustomSlider() override;
    static CPaneBuilder<CCustomSlider>* GetBuilder();

    void Draw(const CViewState& s) override;
    void MouseEnter(const CMouseState& m) override;
    void MouseMove(const CMouseState& m) override;
    void MouseMoveContextual(const CMouseState& m) override;
    void MouseLeave() override;
    // Only active and able; a click off the indicator starts no double click.
    void Click(const CMouseClick& c) override;
    void ClickContextual(const CMouseClick& c) override { Click(c); }
    bool MultiClick(const CMouseClick& click, unsigned int count) override;
    bool HandleKeyboard(const CKeyboardMessage& message) override;
    // A click followed by a view tracker (the one that opened a popup slider, say)
    // drags the slider as its own click does.
    bool TrackBegin(CViewTracker& tracker) override;
    bool TrackChange(CViewTracker& tracker, bool moved, bool modifiersChanged) override;
    bool TrackIdle(CViewTracker& tracker, const CSystemTime& now) override;
    void TrackEnd(CViewTracker& tracker, bool cancelled) override;

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    virtual void SetMapProc(MapProc proc, void* data);
    virtual void SetMultiClickProc(MultiClickProc proc, void* data);
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual void SetDoubleClickDefault(CNumber value);
    virtual void ClearDoubleClickDefault() { hasDefault_ = false; }
    virtual void SetShiftDoubleClickDefault(CNumber value);
    virtual void ClearShiftDoubleClickDefault() { hasShiftDefault_ = false; }
    virtual bool IsHorizontal() const { return Kalvex::IsHorizontal(orientation_); }
    virtual bool IsVertical() const { return Kalvex::IsVertical(orientation_); }
    virtual bool IsFlipped() const { return Kalvex::IsFlipped(orientation_); }
    virtual EControlSize GetSize() const { return size_; }
    virtual bool InIndicator(const CPointD& point);
    virtual bool InTrack(const CPointD& point);
    virtual bool InDrag(const CPointD& point);
    virtual int CurrentPosition();
    virtual int PinPosition(int position);
    virtual int ValueToPosition(CNumber value);
    virtual CNumber PositionToValue(int position);
    virtual void GetState(CFlags<unsigned int>& state, CNumber& value, int& position);
    virtual void SetState(CFlags<unsigned int> state, CNumber value, int position, bool now);
    virtual void Increment(CNumber step);
    virtual void Decrement(CNumber step);
    virtual void GetPositionRange(int& first, int& last) = 0;
    virtual void GetTrackRegion(CRegion& region) = 0;
    virtual void GetIndicatorRegion(CRegion& region, int position) = 0;
    virtual void DrawIndicator(const CRegion& clip, const CRegion& indicator, int position) = 0;
    virtual void DrawTrack(const CRegion& clip, const CRegion& track) = 0;
    virtual void DrawBehind(const CViewState& s);

    EControlOrient GetOrientation() const { return orientation_; }
    CFlags<unsigned int> GetStateBits() const { return state_; }

protected:
    void SendNumber(int reason, CNumber value, CNumber oldValue, CNumber startValue);

private:
    void SetRollover(bool on);

    EControlSize size_;
    EControlOrient orientation_;
    CFlags<unsigned int> state_;
    int position_ = 0;
    MapProc mapProc_ = nullptr;
    void* mapData_ = nullptr;
    MultiClickProc multiClickProc_ = nullptr;
    void* multiClickData_ = nullptr;
    CNumber default_;
    bool hasDefault_ = false;
    CNumber shiftDefault_;
    bool hasShiftDefault_ = false;
    SliderDrag viewDrag_{*this};
};

} // namespace Kalvex
