#pragma once
// The stand-in's native scroll bar: an arrow box as long as the bar is thick at each
// end, the knob slot between them, and a knob whose length is its proportion of the
// slot (never shorter than the bar's thickness) placed by its position along the free
// slot. The bar answers which part lies under a point and where each part is; a
// partner draws the slot and the knob and takes the mouse through the hooks. Without
// a partner the knob and arrows go to the tracking entries, which step the knob once.
#include <functional>

#include "platform/ui/ControlView.h"

namespace Native {

class ScrollBar : public ControlView {
public:
    enum Part : int {
        kNoPart = 0,
        kDecrementPage = 1,
        kKnob = 2,
        kIncrementPage = 3,
        kDecrementLine = 4,
        kIncrementLine = 5,
        kKnobSlot = 6,
    };

    ScrollBar(const Rect& frame, bool vertical);
    ~ScrollBar() override;

    bool IsVertical() const { return vertical_; }
    // 0 at the top or left end to 1 at the other, clamped; not-a-number counts as 0.
    double KnobPosition() const { return position_; }
    void SetKnobPosition(double position);
    // The knob's share of the slot, clamped to [0, 1]; 1 shows no knob.
    double KnobProportion() const { return proportion_; }
    void SetKnobProportion(double proportion);
    int HitPart() const { return hitPart_; }
    void SetHitPart(int part) { hitPart_ = part; }
    bool IsHighlighted() const { return highlighted_; }
    void SetHighlighted(bool on);

    double Thickness() const;
    // A part's rectangle in the bar's bounds (y down); empty when the part is absent.
    Rect RectForPart(int part) const;
    // The part under a point of the bar's bounds.
    int TestPart(Point point) const;

    // Answer true to take the drawing of the slot or of the knob, or a mouse-down or
    // mouse-up, away from the bar.
    std::function<bool(GraphicsContext&, const Rect& slot, bool highlight)> drawSlotHook;
    std::function<bool(GraphicsContext&, const Rect& knob)> drawKnobHook;
    std::function<bool(const Event&)> mouseDownHook;
    std::function<bool(const Event&)> mouseUpHook;

    void Draw(GraphicsContext& context, const Rect& bounds) override;
    void MouseDown(const Event& event) override;
    void MouseUp(const Event& event) override;
    // What a press on the knob or on an arrow starts.
    virtual void TrackKnob(const Event& event);
    virtual void TrackScrollButtons(const Event& event);

private:
    void Changed();

    bool vertical_;
    double position_ = 0;
    double proportion_ = 1;
    int hitPart_ = kNoPart;
    bool highlighted_ = false;
};

} // namespace Native
