#pragma once
// The paint colour swatch of the options bar: a bevelled button showing the colour
// (as gray in a gray document) that opens the host's colour picker when clicked and
// sends a picked colour up its supervisors as a colour value message, reason 2.
#include "framework/drawing/CColor.h"
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Tavolin {
class CQNColorPane;
}

namespace Kalvex {

template <>
class CPaneBuilder<Tavolin::CQNColorPane> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    // An unset width or height is 32.
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

} // namespace Kalvex

namespace Tavolin {

class CQNColorPane : public Kalvex::CPane {
public:
    // The colour space is the host document's, read once from the filter (0 without one).
    CQNColorPane(Kalvex::CView& parent, Kalvex::CExpressView& layout);
    ~CQNColorPane() override;

    static Kalvex::CPaneBuilder<CQNColorPane>* GetBuilder();

    Kalvex::CColor GetColor() const { return color_; }
    void SetColor(const Kalvex::CColor& color, bool redraw);
    int GetColorSpace() const { return colorSpace_; }
    bool IsPicking() const { return picking_; }

    // The bevel's state for the look: 1 while picking, 3 unless active and able.
    int ButtonState() const;
    // What the interior shows: the colour, or its gray in a gray document.
    Kalvex::CColor ShownColor() const;
    // The gray of a colour, (R + G + B + 2) / 3.
    static unsigned int Gray(const Kalvex::CColor& color);

    void Draw(const Kalvex::CViewState& s) override;
    void Click(const Kalvex::CMouseClick& click) override;

private:
    Kalvex::CColor color_ = Kalvex::CColor(0xFF000000u);
    int colorSpace_ = 0;
    bool picking_ = false;
};

} // namespace Tavolin
