#pragma once
// A pane whose content can be larger than what it shows: it scrolls by lines and
// pages with the wheel and trackpad scroll gestures, reports every scroll made for
// the bars up the messenger chain, and erases with the theme's content brush
// instead of any background colour of its own.
#include "framework/layout/CViewBuilder.h"
#include "framework/ui/CPane.h"

namespace Kalvex {

class CScrollPane;

// What a scroll pane asks of the scroller that holds it; the scroller itself is a
// frame pane of the controls.
class CScrollerLink {
public:
    virtual void SetScrollPaneID(CObjID id) = 0;
    virtual void SynchronizeScrollBars() = 0;

protected:
    ~CScrollerLink() = default;
};

template <>
class CPaneBuilder<CScrollPane> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CScrollPane : public CPane {
public:
    CScrollPane(CView& parent, CExpressView& layout);
    CScrollPane(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    CScrollPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                int boundsWidth, int boundsHeight, CObjID id);
    ~CScrollPane() override;
    static CPaneBuilder<CScrollPane>* GetBuilder();

    // The parent when it is a scroller, or with searchUp the nearest scroller above.
    virtual CScrollerLink* FindScroller(bool searchUp) const;
    // Tells the nearest scroller above this pane's id.
    virtual void AttachToScroller();
    // Callers preset line to (1, 1) and page to (10, 10), so an override that leaves
    // them alone yields those.
    virtual void GetScrollIncrements(CPointL& line, CPointL& page);
    // May change the distance and axis a wheel or gesture scrolls by; does nothing here.
    virtual void GetWheelScroll(CPointL& delta, EScrollWheelAxis& axis, int wheelDelta, const CKeyboardMod& modifiers);
    virtual void GetScrollHome(CPointL& p);
    virtual void GetScrollEnd(CPointL& p);

    // The bars follow every change of the view bounds.
    void SetViewBounds(const CRectL& bounds, const CPointL& anchor, double fx, double fy, double (*ease)(double),
                       bool redraw) override;
    void SetScrollBars(const CPointL& delta, const CPointL& position, const CPointL& maximum,
                       const CPointL& page) override;
    CBrush GetEraser(CPointL* offset) const override;
    void Draw(const CViewState& s) override;
    void DrawBounds(const CViewState& s) override;
    void DrawBackground(const CViewState& s) override;
    bool HandleMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int wheelDelta) override;
    bool HandleMouseScroll(const CMouseState& m, const CPointL& d) override;

private:
    void EraseState(const CViewState& s);
    // Scrolls by delta along the axis after the hook had its say.
    void ScrollBy(CPointL delta, EScrollWheelAxis axis, int wheelDelta, const CKeyboardMod& modifiers);
    CPointL Step(const CKeyboardMod& modifiers);
};

} // namespace Kalvex
