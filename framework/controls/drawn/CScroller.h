#pragma once
// A frame pane that holds a scroll pane with a horizontal and a vertical scroll bar
// and a size box around its interior: it keeps the bars' numbers in step with the
// pane, optionally hides a bar with nothing to scroll and gives its room to the pane,
// and turns bar changes and the Page Up, Page Down, Home and End keys into scrolling.
// It keeps no pointers to its parts: it finds them among its children by id.
#include "framework/controls/drawn/CFramePane.h"
#include "framework/controls/drawn/ScrollbarGeometry.h"
#include "framework/ui/CScrollPane.h"

namespace Kalvex {

class CScrollbarControl;
class CSizeBox;
class CScroller;

enum : unsigned int {
    kScroller_NoControls = 0,
    kScroller_XBar = 1,
    kScroller_YBar = 2,
    kScroller_SizeBox = 4,
    kScroller_WellFrame = 8,
    kScroller_AutoHideScrollBars = 16,
    kScroller_AllControls = 7,
};

enum {
    kInterior_ScrollerPane = 0,
    kInterior_ScrollerGapLeft = 5,
    kInterior_ScrollerGapTop = 6,
    kInterior_ScrollerGapRight = 7,
    kInterior_ScrollerGapBottom = 8,
};

extern const CObjID kID_ScrollerXBar;
extern const CObjID kID_ScrollerYBar;
extern const CObjID kID_ScrollerSizeBox;

// An unset size from the frame, the bars and the gaps; unset margins keep children
// inside the frame and clear of the bars.
template <>
class CPaneBuilder<CScroller> : public CPaneBuilder<CFramePane> {
public:
    explicit CPaneBuilder(const char* className) : CPaneBuilder<CFramePane>(className) {}
    void Measure(CContext& context, CExpressView& ev) override;
    CView* Build(CView& parent, CExpressView& ev) override;
};

class CScroller : public CFramePane, public CScrollerLink {
public:
    // From a layout: frame, "frame_size", options, binding, id, "frame_style", the
    // scroller attributes, "scrollbar_style" and the gaps.
    CScroller(CView& parent, CExpressView& layout);
    CScroller(CView& parent, const CRectL& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
              const CRectL& gaps, CFlags<unsigned int> attributes, EFrameStyle style, EScrollbarStyle barStyle);
    ~CScroller() override;
    static CPaneBuilder<CScroller>* GetBuilder();

    void AdjustView(const CRectL& delta) override;
    void GetInterior(CRectL& r, unsigned int which) const override;
    bool HandleKeyboard(const CKeyboardMessage& k) override;
    bool HandleMouseWheel(const CMouseState& m, EScrollWheelAxis axis, int wheelDelta) override;
    bool HandleMouseScroll(const CMouseState& m, const CPointL& d) override;

    void SetScrollPaneID(CObjID id) override;
    virtual CScrollPane* GetScrollPane() const;
    virtual CScrollbarControl* GetScrollBarX() const;
    virtual CScrollbarControl* GetScrollBarY() const;
    virtual CSizeBox* GetSizeBox() const;
    void SynchronizeScrollBars() override;
    virtual void DoLineUp();
    virtual void DoLineDown();
    virtual void DoPageUp();
    virtual void DoPageDown();
    virtual void DoHome();
    virtual void DoEnd();
    bool HandleValue(const CValueMessage& m) override;
    bool HandleOther(const CMessage& m) override;

    CFlags<unsigned int> GetAttributes() const { return attributes_; }
    // 1 horizontal bar hidden, 2 vertical bar hidden; 4 and 8 while hiding them.
    unsigned int GetBarState() const { return barState_; }
    EScrollbarStyle GetBarStyle() const { return barStyle_; }
    const CRectL& GetGaps() const { return gaps_; }
    const CRectL& GetPaneInset() const { return paneInset_; }
    CObjID GetScrollPaneID() const { return paneID_; }

    static EFrameStyle ScrollerFrameStyle(EFrameStyle style, CFlags<unsigned int> attributes);
    static int DefaultBarThickness(EScrollbarStyle style);
    static int DefaultBarOverlap(EScrollbarStyle style);
    static int DefaultBarLength(EScrollbarStyle style);

private:
    void Construct();
    CRectL FrameInterior() const;
    // Scrolls the pane by (dx, dy) from where it is, reporting to the bars.
    void ScrollPaneBy(int dx, int dy);
    // One axis of the synchronisation, with the auto-hiding of its bar.
    void SyncAxis(bool horizontal, CScrollPane& pane, const CPointL& line, const CPointL& page);

    CFlags<unsigned int> attributes_;
    unsigned int barState_ = 0;
    EScrollbarStyle barStyle_;
    CRectL gaps_;
    CRectL paneInset_;
    CObjID paneID_;
};

} // namespace Kalvex
