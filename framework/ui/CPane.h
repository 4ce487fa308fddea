#pragma once
// A view inside another view. It inherits visibility, ability, activation and
// window-size states, fonts and the eraser from its parent, hands unhandled wheel,
// scroll and drop requests up to it, may own a border that widens its area beyond
// its view rectangle (the focus ring is one), and splits its area into the view
// region and the frame region for painting, clipping, hit testing and clicks.
#include <functional>

#include "framework/ui/CView.h"

namespace Kalvex {

class CBorder;
class CExpressView;
template <typename T>
class CPaneBuilder;

class CPane : public CView {
public:
    // From the current view of a layout: frame, options, binding, bounds size, id and tips.
    CPane(CView& parent, CExpressView& layout);
    CPane(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, CObjID id);
    CPane(CView& parent, CExpressView& layout, const CRectL& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    CPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id);
    CPane(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
          int boundsWidth, int boundsHeight, CObjID id);
    CPane(CView& parent, unsigned int index, const CRectL& frame, CFlags<unsigned int> options,
          CFlags<unsigned int> binding, int boundsWidth, int boundsHeight, CObjID id);
    ~CPane() override;
    static CPaneBuilder<CPane>* GetBuilder();

    // Parent and tree.
    virtual void SetParent(CView* view);
    virtual void VoidParent(CView* view);
    virtual unsigned int GetPaneIndex() const;

    // Regions, in local coordinates.
    virtual void GetPaneRegion(CRegion& r) const;
    virtual void GetFrameRegion(CRegion& r) const;
    virtual void GetVisiblePlane(CRegion& r) const;
    virtual void GetVisiblePane(CRegion& r) const;
    virtual void GetVisibleFrame(CRegion& r) const;

    // Hot keys.
    virtual bool HasHotKey() const { return hotKey_ != 0; }
    virtual unsigned int GetHotKey() const { return hotKey_; }
    virtual void SetHotKey(unsigned int key);
    virtual bool HandleHotKey(const CKeyboardMessage& k);

    // Scrubbing by a label that names the pane: begin 6, move 7, end 8.
    virtual bool CanScrub() const { return false; }
    virtual void Scrub(const CMouseState&, double, int) {}

    // Borders, orientation and clipping.
    virtual void GiveBorder(CBorder* border, bool update);
    virtual void OrientParent();
    virtual void ClipPane();
    virtual void ClipFrame();
    CBorder* GetBorder() const { return border_; }

    // Invalidation, update and immediate redraw; nothing while the pane is not visible.
    virtual void InvalidatePlane();
    virtual void InvalidatePlane(const CRegion& r);
    virtual void InvalidatePane();
    virtual void InvalidatePane(const CRegion& r);
    virtual void InvalidateFrame();
    virtual void InvalidateFrame(const CRegion& r);
    virtual void UpdatePlane();
    virtual void UpdatePane();
    virtual void UpdateFrame();
    virtual void RedrawPane(bool now);
    virtual void RedrawPane(const CRegion& r, bool now);
    virtual void RedrawFrame(bool now);
    virtual void RedrawFrame(const CRegion& r, bool now);

    // Painting.
    virtual void PaintPane(const CViewState& s);
    virtual void PaintFrame(const CViewState& s);
    virtual void EraseBehind(const CViewState& s);
    virtual void PaintBehind(const CViewState& s);
    virtual void PaintWindow(const CViewState& s);
    virtual void DrawPane(const CViewState& s);
    virtual void DrawFrame(const CViewState& s);
    virtual void DrawBorder(const CViewState& s) { EraseBehind(s); }

    // Mouse.
    virtual void MouseInPane(const CMouseState& m);
    virtual void MouseInFrame(const CMouseState& m);
    virtual void ClickPane(const CMouseClick& c);
    virtual void ClickFrame(const CMouseClick&) {}
    virtual void MouseUpPane(const CMouseClick& c);
    virtual void MouseUpFrame(const CMouseClick&) {}

    // Whether the pane region or the view region holds the point: without a border,
    // the view rectangle. A pane that makes regions of another shape answers these
    // from its regions too.
    virtual bool PaneRegionContains(const CPointL& p) const;
    virtual bool ViewRegionContains(const CPointL& p) const;

    virtual void DestructPane();
    virtual void MakeBorderRegion(CRegion& r) const { r.SetRectangle(GetView()); }
    virtual void MakeViewRegion(CRegion& r) const { r.SetRectangle(GetView()); }
    virtual void MakeFrameRegion(CRegion& r) const { r.SetEmpty(); }

    void Target_Activate() override;
    void Target_Deactivate() override;

    // Overrides of the view.
    CView* GetParent() const override { return parent_; }
    CPointL LocalToPortOffset() const override;
    void GetViewRegion(CRegion& r) const override;
    void GetVisibleView(CRegion& r) const override;
    CView* NextTabStop(CPane* from, bool forward) override;
    void GetEnclosureBounds(CRectL& r) const override;
    CBrush GetEraser(CPointL* offset) const override;
    CFont LabelFont() const override;
    CFont BoldLabelFont() const override;
    CFont ControlFont() const override;
    CFont PushButtonFont() const override;
    void InvalidateAll() override { InvalidatePane(); }
    void UpdateAll(bool) override { UpdatePane(); }
    void RedrawAll(bool now) override { RedrawPane(now); }
    void Draw(const CViewState& s) override { EraseBehind(s); }
    CView* FindViewByLocation(const CPointD& p) override;
    CView* DragTarget(CDrop& drop) override;
    bool ReceiveMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int delta) override;
    bool ReceiveMouseScroll(const CMouseState& m, const CPointL& delta) override;
    void DoActivate() override;
    void DoDeactivate() override;

    // Makes the focus ring a targeted pane with a target ring shows (the target-ring
    // frame look at first); without a maker no ring is given.
    static void SetTargetRingMaker(std::function<CBorder*()> maker);

private:
    void Attach(CView& parent, unsigned int index);
    void InvalidateVisible(CRegion& area);
    void UpdateVisible(CRegion& area);
    void RedrawArea(CRegion& area, bool frame);
    void GiveTargetRing();

    CView* parent_ = nullptr;
    CBorder* border_ = nullptr;
    unsigned int hotKey_ = 0;
};

} // namespace Kalvex
