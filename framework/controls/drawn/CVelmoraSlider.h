#pragma once
// The concrete drawn slider: the abstract slider's geometry in the Standard, Block
// and Solvane looks, an optional colour fill of the track from two colours (RGB, CMY
// or HSV, solid or as a gradient) or from a client function, and one optional tick.

#include <memory>

#include "framework/controls/drawn/CCustomSlider.h"
#include "framework/drawing/CColor.h"

namespace Kalvex {

class CMemoryPixmap;
class CVelmoraSlider;

// An unset length comes from the limits or "slider_positions", an unset thickness
// from the style and size.
template <>
class CPaneBuilder<CVelmoraSlider> : public CPaneBuilder<CPane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CPane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CVelmoraSlider : public CCustomSlider {
public:
    // t runs from 0 at the first position to 1 at the last.
    using FillFunction = void (*)(double t, unsigned char& r, unsigned char& g, unsigned char& b,
                                  const CVelmoraSlider& slider, void* data);

    CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, CNumber value, CNumber minimum, CNumber maximum);
    CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, EControlSize size, EControlOrient orientation, CNumber value, CNumber minimum,
                   CNumber maximum);
    CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, EControlSize size, EControlOrient orientation, ESliderTicks ticks, CNumber tickLocation,
                   CNumber value, CNumber minimum, CNumber maximum);
    CVelmoraSlider(CView& parent, const CRectL& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                   CObjID id, ESliderStyle style, EControlSize size, EControlOrient orientation, ESliderTicks ticks,
                   CNumber tickLocation, CNumber value, CNumber minimum, CNumber maximum);
    // From a layout: the abstract slider's settings, "slider_style", "slider_ticks",
    // "slider_tick_loc", "slider_fill" and the two colours.
    CVelmoraSlider(CView& parent, CExpressView& layout);
    ~CVelmoraSlider() override;
    static CPaneBuilder<CVelmoraSlider>* GetBuilder();
    // The default length for the layout's limits or "slider_positions".
    static int CalcDefaultLength(CExpressView& layout, ESliderStyle style, EControlSize size);

    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override;
    void Draw(const CViewState& s) override;
    bool InTrack(const CPointD& point) override;
    void GetPositionRange(int& first, int& last) override;
    void GetTrackRegion(CRegion& region) override;
    void GetIndicatorRegion(CRegion& region, int position) override;
    void DrawIndicator(const CRegion& clip, const CRegion& indicator, int position) override;
    void DrawTrack(const CRegion& clip, const CRegion& track) override;

    virtual void SetFill(ESliderFill fill, const CColor& color1, const CColor& color2, FillFunction function,
                         void* data, bool redraw);
    virtual void SetFillFunction(FillFunction function, void* data, bool redraw);
    virtual void RemoveFill(bool redraw);
    // The client's function now gives other colours.
    virtual void InvalidateFill(bool redraw);
    virtual void SetTickMarks(ESliderTicks ticks, CNumber location, bool redraw);
    virtual void GetTickRegion(CRegion& region, int position) const;
    virtual bool GetTrackFillRect(CRectL& rect) const;
    virtual bool GetIndicatorFillRect(CRectL& rect, int position) const;
    virtual void CalculateFillColor(double t, unsigned char& r, unsigned char& g, unsigned char& b);
    virtual void DrawTrackFill(const CRectL& rect);
    virtual void DrawTick(const CRegion& clip, const CRegion& tick, int position);

    static int DefaultThickness(ESliderStyle style, EControlSize size);
    static int DefaultLength(ESliderStyle style, EControlSize size);

    ESliderStyle GetStyle() const { return style_; }
    ESliderTicks GetTicks() const { return ticks_; }
    CNumber GetTickLocation() const { return tickLocation_; }
    ESliderFill GetFill() const { return fill_; }
    CColor GetColor1() const { return color1_; }
    CColor GetColor2() const { return color2_; }
    // The cached strip of fill colours, when one is made.
    const CMemoryPixmap* GetFillStrip() const { return strip_.get(); }
    bool FillValid() const { return fillValid_; }

private:
    SliderGeometry::Frame Frame() const;
    SliderGeometry::Metrics Metrics() const;
    CSystemPort* DrawingPort() const;

    ESliderStyle style_ = kSlider_Standard;
    ESliderTicks ticks_ = kTicks_None;
    CNumber tickLocation_;
    ESliderFill fill_ = kSliderFill_None;
    CColor color1_ = 0xFF000000;
    CColor color2_ = 0xFFFFFFFF;
    std::unique_ptr<CMemoryPixmap> strip_;
    FillFunction fillFunction_ = nullptr;
    void* fillData_ = nullptr;
    bool fillValid_ = false;
    // The port of the drawing in progress.
    CSystemPort* drawPort_ = nullptr;
};

} // namespace Kalvex
